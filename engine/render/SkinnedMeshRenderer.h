// SkinnedMeshRenderer: the renderer of a whole figure, on the model root of a character rig. The
// rig's bones are child objects that the animation player moves; its box parts are MeshRenderers
// on those bones with `figurePart` set, and they draw with this renderer's material (tinted by
// their own colours and by this renderer's `color`). The game swaps this renderer's material for
// fades and reads its visibility; switching it off hides every part.
#pragma once

#include <vector>

#include "engine/render/RenderComponent.h"

namespace ry {

class MeshRenderer;

class SkinnedMeshRenderer : public RenderComponent {
public:
    template <class F>
    void Fields(F& f) {
        RenderComponent::Fields(f);
    }

    // Number of parts that draw with this figure's material (for checks and tools; walks the rig).
    int PartCount();
    // Links every figure part below this renderer to it (done when it is switched on; call it again
    // after parts were added to the rig while it was on).
    void LinkParts();

    void OnEnable() override;
    const char* TypeName() const override { return "SkinnedMeshRenderer"; }

private:
    std::vector<MeshRenderer*> m_scratch;
};

}  // namespace ry
