// Render module: window, renderer, meshes, materials, camera, light, particles, screenshots.
//
//   Window              the SDL2 window and OpenGL 3.3 core context (engine/render/Window.h)
//   Renderer            this service: simulates particle systems every frame and, while a window
//                       is open, draws the main camera's view, then the UI overlay, at frame step 7
//   MeshRenderer,
//   SkinnedMeshRenderer what is drawn (boxes, spheres, capsules, cylinders, planes, quads; figures)
//   Material            "material:<name>" resources with "_Color" / "_TintColor"
//   Camera, Light       the eye and the sun
//   ParticleSystem      blood, sparks, spawn and vanish effects
//
// Depends on SDL2 and libepoxy (only in .cpp files), stb_image / stb_image_write, nlohmann::json
// (material files). Draw calls are batched by material and mesh with instancing; a frame allocates
// nothing once its arrays have grown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/OverlayBuilder.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderRegistry.h"

namespace ry {

struct UiDrawList;
class TouchControlsOverlay;

class Renderer : public Subsystem {
public:
    Renderer();
    ~Renderer() override;

    // The renderer of the current runtime (made on first use).
    static Renderer& Current();

    RenderRegistry& Registry() { return m_registry; }
    const RenderRegistry& Registry() const { return m_registry; }

    // Frame step 7: particles advance by the frame time; then, with a window open, the frame is
    // drawn and shown.
    void OnRender() override;
    // After the UI and every other service's render-step work.
    int Order() const override { return SubsystemOrder::Renderer; }

    // Advances every switched-on particle system (OnRender does this; tests may call it).
    void SimulateParticles(float dt);
    // Builds the main camera's frame for a picture of the given aspect, without the GPU.
    const RenderFrame& BuildFrame(float aspect);
    const RenderFrame& Frame() const { return m_frame; }

    // Over the scene each frame, bottom to top: the on-screen touch controls (from the input
    // system), the UI toolkit's draw list (from the UI system), then these extra lists (tools,
    // tests), which must stay alive while set; null removes one.
    void SetOverlay(int layer, const UiDrawList* list);
    static constexpr int kOverlayLayers = 4;
    // Builds the overlay's GPU input (OnRender does this; tests may call it).
    const OverlayBuilder& BuildOverlay();

    int FramesDrawn() const { return m_framesDrawn; }
    int DrawCallsLastFrame() const { return m_drawCalls; }

    // Writes the last frame shown in the window to a PNG file; false (and an error logged) without a
    // window, before the first frame, or when the file cannot be written.
    static bool SaveScreenshot(const std::string& path);
    // The last frame shown, rows top to bottom, RGBA; false without one.
    static bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);

private:
    void Draw();

    RenderRegistry m_registry;
    FrameBuilder m_builder;
    RenderFrame m_frame;
    OverlayBuilder m_overlay;
    const UiDrawList* m_overlays[kOverlayLayers] = {};
    std::unique_ptr<TouchControlsOverlay> m_touch;  // made on first use
    int m_framesDrawn = 0;
    int m_drawCalls = 0;
};

}  // namespace ry
