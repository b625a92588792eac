// RenderRegistry: the renderer's lists of what is switched on — mesh renderers, cameras, lights and
// particle systems register themselves while they are active and enabled, so the frame walks only
// these lists and never searches the scene.
#pragma once

#include <vector>

namespace ry {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;

class RenderRegistry {
public:
    // Room for a busy fight's renderers and effects at once, so switching them on mid-fight does
    // not grow the lists.
    RenderRegistry() {
        m_meshRenderers.reserve(1024);
        m_particleSystems.reserve(256);
    }

    void AddMeshRenderer(MeshRenderer& r);
    void RemoveMeshRenderer(MeshRenderer& r);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    void AddLight(Light& l);
    void RemoveLight(Light& l);
    void AddParticleSystem(ParticleSystem& p);
    void RemoveParticleSystem(ParticleSystem& p);

    const std::vector<MeshRenderer*>& MeshRenderers() const { return m_meshRenderers; }
    const std::vector<Camera*>& Cameras() const { return m_cameras; }  // in order of switching on
    const std::vector<Light*>& Lights() const { return m_lights; }     // in order of switching on
    const std::vector<ParticleSystem*>& ParticleSystems() const { return m_particleSystems; }

    // The main camera: the first enabled camera tagged "MainCamera", else the first enabled camera.
    Camera* MainCamera() const;
    // The light of the scene: the first enabled light.
    Light* MainLight() const;

private:
    std::vector<MeshRenderer*> m_meshRenderers;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::vector<ParticleSystem*> m_particleSystems;
};

}  // namespace ry
