/*
 * Enters the render component types in ComponentRegistry, each under a string equal to its class
 * name. Nothing here runs by itself: the entries are made when RegisterRenderComponents is called.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace ry {

void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace ry
