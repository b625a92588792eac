// MeshRenderer: draws one built-in mesh (see MeshKind) at its object's transform, moved by
// `offset` and turned by `rotation` (degrees) in the object's own axes, sized by `size`.
//
// Figure parts: the box parts of a character rig set `figurePart`; they then draw with the
// material of the SkinnedMeshRenderer on the nearest object above them (the figure's model root),
// tinted by their own colour, and vanish with it when it is switched off. Swapping the figure's
// material (fade-out, fade-in) changes every part at once. A part with no figure above it draws
// with its own material.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshKind.h"
#include "engine/render/RenderComponent.h"

namespace ry {

class SkinnedMeshRenderer;

class MeshRenderer : public RenderComponent {
public:
    MeshKind mesh = MeshKind::Box;
    Vector3 size{1.0f, 1.0f, 1.0f};
    Vector3 offset{0.0f, 0.0f, 0.0f};
    Vector3 rotation{0.0f, 0.0f, 0.0f};  // Euler degrees
    bool figurePart = false;

    template <class F>
    void Fields(F& f) {
        RenderComponent::Fields(f);
        f("mesh", mesh);
        f("size", size);
        f("offset", offset);
        f("rotation", rotation);
        f("figurePart", figurePart);
    }

    // The figure this part belongs to (null when it is not a figure part or has no figure). Looked up
    // when the part is switched on, or on first use after `figurePart` was set in code.
    SkinnedMeshRenderer* Figure();
    // Looks for the figure again (after the part was moved to another rig).
    void RefreshFigure();

    // The mesh to draw and its matrix in the object's space (offset x rotation x size); cached
    // until a field changes.
    const Mesh& DrawMesh(Matrix4& meshToObject);

    void OnEnable() override;
    void OnDisable() override;
    const char* TypeName() const override { return "MeshRenderer"; }

private:
    friend class RenderRegistry;
    friend class SkinnedMeshRenderer;

    Ref<SkinnedMeshRenderer> m_figure;
    bool m_figureLookedUp = false;
    int m_registryIndex = -1;
    // Cache of DrawMesh.
    const Mesh* m_cachedMesh = nullptr;
    MeshKind m_cachedKind = MeshKind::Box;
    Vector3 m_cachedSize{0.0f, 0.0f, 0.0f};
    Vector3 m_cachedOffset{0.0f, 0.0f, 0.0f};
    Vector3 m_cachedRotation{0.0f, 0.0f, 0.0f};
    Matrix4 m_cachedMatrix{1.0f};
};

}  // namespace ry
