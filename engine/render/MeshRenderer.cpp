/*
 * Registers the component with the renderer while it is enabled, and works out lazily which mesh,
 * matrix and figure it draws with. Both lookups are remembered: the figure until the next enable
 * or refresh, the mesh until a field differs from its cached copy.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace ry {

void MeshRenderer::OnEnable() {
    m_figureLookedUp = false;
    if (figurePart)
        RefreshFigure();
    Runtime::Current().GetSubsystem<Renderer>().Registry().AddMeshRenderer(*this);
}

void MeshRenderer::OnDisable() {
    if (Renderer* r = Runtime::Current().FindSubsystem<Renderer>())
        r->Registry().RemoveMeshRenderer(*this);
}

void MeshRenderer::RefreshFigure() {
    m_figure.Reset(figurePart ? GetGameObject().GetComponentInParent<SkinnedMeshRenderer>() : nullptr);
    // Records the search even when it found nothing, so Figure does not walk up the parents on
    // each call.
    m_figureLookedUp = figurePart;
}

SkinnedMeshRenderer* MeshRenderer::Figure() {
    if (!figurePart)
        return nullptr;
    if (!m_figureLookedUp)
        RefreshFigure();
    return m_figure.Get();
}

const Mesh& MeshRenderer::DrawMesh(Matrix4& meshToObject) {
    if (!m_cachedMesh || m_cachedKind != mesh || m_cachedSize != size || m_cachedOffset != offset ||
        m_cachedRotation != rotation) {
        Vector3 scale(1.0f);
        m_cachedMesh = &MeshLibrary::ForSize(mesh, size, scale);
        m_cachedKind = mesh;
        m_cachedSize = size;
        m_cachedOffset = offset;
        m_cachedRotation = rotation;
        // Applied right to left: scale, then rotation, then offset, so the offset is neither
        // turned nor stretched.
        m_cachedMatrix = glm::translate(Matrix4(1.0f), offset) * glm::mat4_cast(Math::Euler(rotation)) *
                         glm::scale(Matrix4(1.0f), scale);
    }
    meshToObject = m_cachedMatrix;
    return *m_cachedMesh;
}

}  // namespace ry
