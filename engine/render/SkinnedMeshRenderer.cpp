/*
 * Walks the rig to have each marked part refresh its figure link, and counts parts by that link
 * rather than by the mark.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace ry {

void SkinnedMeshRenderer::OnEnable() {
    LinkParts();
}

void SkinnedMeshRenderer::LinkParts() {
    m_scratch.clear();
    GetGameObject().GetComponentsInChildren<MeshRenderer>(m_scratch, true);
    for (MeshRenderer* part : m_scratch)
        if (part->figurePart)
            part->RefreshFigure();
    // Drops pointers that could outlive their parts; the capacity stays for reuse.
    m_scratch.clear();
}

int SkinnedMeshRenderer::PartCount() {
    std::vector<MeshRenderer*> parts;
    GetGameObject().GetComponentsInChildren<MeshRenderer>(parts, true);
    int n = 0;
    for (MeshRenderer* part : parts)
        if (part->Figure() == this)
            ++n;
    return n;
}

}  // namespace ry
