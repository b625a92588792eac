// Window: the game's window and its OpenGL 3.3 core context (SDL2, libepoxy). Runs on a desktop,
// under Xvfb, and with no X server at all through SDL's offscreen (EGL) video driver — chosen
// automatically when neither DISPLAY nor WAYLAND_DISPLAY is set, or by SDL_VIDEODRIVER=offscreen.
// Headless runs never open one; the renderer draws only while a window is open. In the browser the
// window is the page's canvas and the context WebGL2 (OpenGL ES 3.0); no driver is forced there.
//
//   std::string error;
//   std::unique_ptr<ry::Window> window = ry::Window::Open(config, error);
//   if (!window) { ...error names what failed... }
//
// One window at a time. The input system owns SDL's event pump and tells the window about resizes
// and F11 (WindowEventListener); focus changes pause the runtime there too.
#pragma once

#include <memory>
#include <string>

#include "engine/input/WindowEventListener.h"
#include "engine/render/WindowConfig.h"

struct SDL_Window;

namespace ry {

class GlDevice;

class Window : public WindowEventListener {
public:
    // Opens the window; null with a reason when SDL, the window or the GL context cannot be made.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
    // The open window, or null (headless).
    static Window* Current();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int Width() const { return m_width; }  // window pixels (what the UI and pointers use)
    int Height() const { return m_height; }
    int DrawableWidth() const { return m_drawableWidth; }  // GPU pixels
    int DrawableHeight() const { return m_drawableHeight; }
    // Re-reads the window and drawable sizes (the renderer does so every frame).
    void RefreshSize();

    bool IsFullscreen() const { return m_fullscreen; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
    bool HasVsync() const { return m_vsync; }  // false: the frame loop should pace itself
    // Asks for vsync on or off (HasVsync then says whether the system gave it).
    void SetVsync(bool vsync);
    bool WantsVsync() const { return m_vsyncWanted; }
    // Dots per inch of the display the window is on (0 when the system does not say).
    float Dpi() const;

    const std::string& VideoDriver() const { return m_videoDriver; }
    const std::string& GlVersion() const { return m_glVersion; }

    GlDevice& Device() { return *m_device; }
    // Shows the frame drawn into the back buffer.
    void Present();

    // Makes sure the current runtime's input system tells this window about its events and knows
    // its size (the renderer calls it every frame; cheap when nothing changed).
    void ConnectInput();

    // WindowEventListener.
    void OnWindowResized(int width, int height) override;
    void OnToggleFullscreen() override;

private:
    Window();
    void ApplyVsync(bool vsync);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;  // SDL_GLContext
    std::unique_ptr<GlDevice> m_device;
    int m_width = 0;
    int m_height = 0;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_vsyncWanted = true;
    std::string m_videoDriver;
    std::string m_glVersion;
};

}  // namespace ry
