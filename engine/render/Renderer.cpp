/*
 * Runs the render step: particles are simulated first, then, if there is a window, the scene and
 * the overlay are built on the CPU and handed to the window's device. BuildFrame and BuildOverlay
 * refill the members m_frame and m_overlay and return references to them, so a result lasts only
 * until the next build. Screenshots go the other way, reading the last frame back from the device
 * and writing it as a PNG.
 */
#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TouchControlsOverlay.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace ry {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Renderer& Renderer::Current() {
    return Runtime::Current().GetSubsystem<Renderer>();
}

void Renderer::SimulateParticles(float dt) {
    // Index loop over a list that a system's own hooks cannot change during Simulate.
    const std::vector<ParticleSystem*>& systems = m_registry.ParticleSystems();
    for (size_t i = 0; i < systems.size(); ++i)
        systems[i]->Simulate(dt);
}

void Renderer::OnRender() {
    SimulateParticles(Time::DeltaTime());
    if (Window::Current())
        Draw();
}

const RenderFrame& Renderer::BuildFrame(float aspect) {
    Camera* camera = m_registry.MainCamera();
    if (camera)
        camera->SetAspect(aspect);
    // Build also runs when there is no camera, and is then passed null.
    m_builder.Build(m_registry, camera, aspect, m_frame);
    return m_frame;
}

void Renderer::SetOverlay(int layer, const UiDrawList* list) {
    // Valid layers are 0 to kOverlayLayers - 1, that is 0 to 3; any other number is logged and
    // leaves the stored lists as they were.
    if (layer < 0 || layer >= kOverlayLayers) {
        Log::Error("RENDER: no overlay layer " + std::to_string(layer));
        return;
    }
    m_overlays[layer] = list;
}

const OverlayBuilder& Renderer::BuildOverlay() {
    m_overlay.Clear();
    Runtime& rt = Runtime::Current();
    if (const UiSystem* ui = rt.FindSubsystem<UiSystem>())
        m_overlay.Add(ui->DrawList());
    // The on-screen controls go over the UI: the HUD's full-screen effects (the blood of a hit)
    // never hide what the thumbs are pressing.
    if (const InputSystem* input = rt.FindSubsystem<InputSystem>()) {
        if (!m_touch)
            m_touch = std::make_unique<TouchControlsOverlay>();
        m_overlay.Add(m_touch->Build(input->Controls()));
    }
    // Layers are added from index 0 upwards, and the empty ones are skipped.
    for (const UiDrawList* list : m_overlays)
        if (list)
            m_overlay.Add(*list);
    return m_overlay;
}

void Renderer::Draw() {
    Window& window = *Window::Current();
    window.RefreshSize();
    window.ConnectInput();
    const int dw = window.DrawableWidth();
    const int dh = window.DrawableHeight();
    // Leaving here also keeps the aspect division below from dividing by zero, and the frame is
    // not counted in m_framesDrawn.
    if (dw <= 0 || dh <= 0)
        return;  // minimised
    BuildFrame(static_cast<float>(dw) / static_cast<float>(dh));
    BuildOverlay();
    GlDevice& device = window.Device();
    const float clear[4] = {m_frame.clearColor.r, m_frame.clearColor.g, m_frame.clearColor.b, 1.0f};
    device.BeginFrame(dw, dh, clear);
    device.DrawScene(m_frame);
    // The overlay gets the window's own size, while the scene is drawn at the drawable size; the
    // two can differ on high-density displays.
    device.DrawOverlay(m_overlay, static_cast<float>(window.Width()), static_cast<float>(window.Height()));
    device.EndFrame();
    window.Present();
    m_drawCalls = device.DrawCallsLastFrame();
    ++m_framesDrawn;
}

bool Renderer::ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    Window* window = Window::Current();
    // Without a window the && stops before the device is touched, so the output arguments keep
    // their old values.
    return window && window->Device().ReadLastFrame(rgba, width, height);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    Window* window = Window::Current();
    if (!window) {
        Log::Error("RENDER: no screenshot '" + path + "': there is no window (headless runs draw nothing)");
        return false;
    }
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!window->Device().ReadLastFrame(rgba, width, height)) {
        Log::Error("RENDER: no screenshot '" + path + "': no frame has been drawn yet");
        return false;
    }
    // The picture is opaque; make sure no blended pixel leaves a hole in the file.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // The last argument is the length of a row in bytes: four per pixel with no padding, so 1280
    // pixels make 5120.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("RENDER: cannot write the screenshot '" + path + "'");
        return false;
    }
    Log::Info("RENDER: screenshot " + std::to_string(width) + " x " + std::to_string(height) + " written to " + path);
    return true;
}

}  // namespace ry
