#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlDevice.h"

namespace ry {
namespace {

Window* g_current = nullptr;

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

Window::Window() = default;

Window* Window::Current() {
    return g_current;
}

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    if (g_current) {
        error = "a window is already open";
        return nullptr;
    }
    // With no display to talk to, SDL would try x11, wayland and KMSDRM in turn (and say so) before
    // failing; the offscreen driver draws through EGL with no display at all.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->m_videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen with their own depth

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = config.width > 0 ? config.width : 1280;
    const int height = config.height > 0 ? config.height : 720;
    w->m_window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->m_window) {
        error = "cannot open a window (video driver '" + w->m_videoDriver + "'): " + SDL_GetError();
        return nullptr;
    }
    w->m_fullscreen = config.fullscreen;
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->m_window, static_cast<SDL_GLContext>(w->m_context));
    const int version = epoxy_gl_version();
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->m_glVersion = versionText ? versionText : "";
    if (version < 33) {
        error = "OpenGL 3.3 or newer is needed, the driver offers '" + w->m_glVersion + "'";
        return nullptr;
    }

    if (config.vsync) {
        // Adaptive vsync first (late frames tear instead of waiting a whole refresh), then plain.
        w->m_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!w->m_vsync)
            Log::Info("RENDER: vsync is not available here; frames are not synchronised");
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    w->m_device = std::make_unique<GlDevice>();
    std::string deviceError;
    if (!w->m_device->Init(config.msaaSamples, deviceError)) {
        error = "cannot set up OpenGL: " + deviceError;
        w->m_device.reset();
        return nullptr;
    }
    w->RefreshSize();
    g_current = w.get();
    const char* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("RENDER: window " + std::to_string(w->m_width) + " x " + std::to_string(w->m_height) + " (drawable " +
              std::to_string(w->m_drawableWidth) + " x " + std::to_string(w->m_drawableHeight) + "), OpenGL " +
              w->m_glVersion + " on " + (rendererText ? rendererText : "?") + ", video driver " + w->m_videoDriver);
    return w;
}

Window::~Window() {
    if (g_current == this)
        g_current = nullptr;
    if (m_context && m_window)
        SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    m_device.reset();  // GPU objects go while their context still exists
    if (m_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
    if (!m_window)
        return;
    SDL_GetWindowSize(m_window, &m_width, &m_height);
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
}

void Window::SetFullscreen(bool fullscreen) {
    if (!m_window || fullscreen == m_fullscreen)
        return;
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("RENDER: cannot switch fullscreen ") + (fullscreen ? "on" : "off") + ": " +
                   SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
    RefreshSize();
    if (m_input && InputSystem::Active() == m_input)
        m_input->SetScreenSize(static_cast<float>(m_width), static_cast<float>(m_height), Dpi());
}

float Window::Dpi() const {
    if (!m_window)
        return 0.0f;
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0)
        return 0.0f;
    return diagonal;
}

void Window::Present() {
    if (m_window)
        SDL_GL_SwapWindow(m_window);
}

void Window::ConnectInput() {
    InputSystem* input = InputSystem::Active();
    if (input == m_input)
        return;
    m_input = input;
    if (!input)
        return;
    input->AddWindowListener(this);
    RefreshSize();
    input->SetScreenSize(static_cast<float>(m_width), static_cast<float>(m_height), Dpi());
}

void Window::OnWindowResized(int /*width*/, int /*height*/) {
    RefreshSize();
}

void Window::OnToggleFullscreen() {
    ToggleFullscreen();
}

}  // namespace ry
