// RenderComponent: what MeshRenderer and SkinnedMeshRenderer share — a material, a tint colour and
// the material-instance rule:
//
//   SharedMaterial()   the material set by content or SetMaterial (shared with other renderers)
//   GetMaterial()      this renderer's own instance, copied from the shared material on the first
//                      call after it was set; changing it changes only this renderer
//   SetMaterial(m)     draws with m from now on (an instance made earlier is dropped; the next
//                      GetMaterial copies m again into the same instance storage, so pointers the
//                      game keeps stay valid for the renderer's life)
//
// Animation clips drive colours through MaterialColorTarget, which writes the instance.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MaterialColorTarget.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace ry {

class RenderComponent : public Component, public MaterialColorTarget {
public:
    RenderComponent();
    ~RenderComponent() override;

    Color color = Color::White();  // multiplies the material's colours

    template <class F>
    void Fields(F& f) {
        f("material", m_material);
        f("color", color);
        bool enabled = IsEnabled();
        f("enabled", enabled);
        SetEnabled(enabled);
    }

    const Material* SharedMaterial() const { return m_material; }
    void SetMaterial(const Material* material);
    Material* GetMaterial();
    bool HasMaterialInstance() const { return m_instanceLive; }
    // What this renderer draws with: its instance, else its shared material, else the default.
    const Material& DrawMaterial() const;

    // Drawn when enabled and its object is active (the same with or without a window, so the game
    // behaves alike headless).
    bool IsVisible() const { return IsActiveAndEnabled(); }

    void SetAnimatedColor(std::string_view property, const Color& value) override;
    bool GetAnimatedColor(std::string_view property, Color& value) const override;

private:
    const Material* m_material = nullptr;
    std::unique_ptr<Material> m_instance;
    bool m_instanceLive = false;
};

}  // namespace ry
