// Image: draws a sprite (or a plain colour when it has none) tinted by its colour.
//
//   { "type": "Image", "sprite": "sprite:hud_health_fill", "color": [1, 0.2, 0.2, 1],
//     "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.75 }
//
// Filled images show fillAmount (0..1) of the sprite; a radial fill is drawn as thin horizontal strips
// of the wedge, one window pixel high, so the draw list stays plain rectangles.
#pragma once

#include <memory>

#include "engine/ui/FillMethod.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageType.h"
#include "engine/ui/Sprite.h"

namespace ry {

class Image : public Graphic {
public:
    void OnCreate() override;
    const char* TypeName() const override { return "Image"; }

    const Sprite* GetSprite() const { return m_sprite; }
    void SetSprite(const Sprite* sprite);
    // Shows a run-time sprite and keeps it alive as long as the image shows it.
    void SetOwnedSprite(std::shared_ptr<const Sprite> sprite);

    ImageType Type() const { return m_imageType; }
    void SetType(ImageType type) { UiChanges::Set(m_imageType, type); }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { UiChanges::Set(m_fillMethod, method); }
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { UiChanges::Set(m_fillClockwise, clockwise); }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    // Sizes the element to the sprite's pixels (one canvas unit per pixel).
    void SetNativeSize();
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on) { UiChanges::Set(m_preserveAspect, on); }

    void BuildQuads(const UiGeometry& geometry, UiDrawList& out) override;

    template <class F>
    void Fields(F& f) {
        Graphic::Fields(f);
        f("sprite", m_sprite);
        f("imageType", m_imageType);
        f("fillMethod", m_fillMethod);
        f("fillOrigin", m_fillOrigin);
        f("fillClockwise", m_fillClockwise);
        f("fillAmount", m_fillAmount);
        f("preserveAspect", m_preserveAspect);
    }

private:
    void BuildSliced(const UiGeometry& g, float x0, float y0, float x1, float y1, const Color& color,
                     UiDrawList& out) const;
    void BuildFilled(const UiGeometry& g, float x0, float y0, float x1, float y1, const Color& color,
                     UiDrawList& out) const;
    void BuildRadial(const UiGeometry& g, float x0, float y0, float x1, float y1, const Color& color,
                     UiDrawList& out) const;

    const Sprite* m_sprite = nullptr;
    std::shared_ptr<const Sprite> m_ownedSprite;  // run-time sprites only
    ImageType m_imageType = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
    bool m_preserveAspect = false;
};

}  // namespace ry
