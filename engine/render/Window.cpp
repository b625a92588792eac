#include "engine/render/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/LibraryLogs.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlDevice.h"

namespace ry {
namespace {

Window* g_current = nullptr;

// The first window's SDL window and GL context are kept for the rest of the run and given to later
// windows. Mesa's EGL and GLX drivers leave a little memory unreachable whenever a context is
// destroyed, which LeakSanitizer reports (./check runs the program and the offscreen tests under
// it); a kept context stays reachable, and tests that open many windows start faster. A closed
// window is only hidden.
SDL_Window* g_keptWindow = nullptr;
SDL_GLContext g_keptContext = nullptr;

[[maybe_unused]] bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Makes the SDL window and its OpenGL 3.3 core context, or readies the kept ones for a new window.
bool MakeNativeWindow(const WindowConfig& config, int width, int height, const std::string& driver,
                      std::string& error) {
    if (g_keptWindow) {
        SDL_SetWindowTitle(g_keptWindow, config.title.c_str());
        SDL_SetWindowFullscreen(g_keptWindow, 0);
        SDL_SetWindowSize(g_keptWindow, width, height);
        if (config.fullscreen)
            SDL_SetWindowFullscreen(g_keptWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (config.hidden)
            SDL_HideWindow(g_keptWindow);
        else
            SDL_ShowWindow(g_keptWindow);
        SDL_GL_MakeCurrent(g_keptWindow, g_keptContext);
        return true;
    }
    if (kGlesContext) {
        // The browser's WebGL2, which SDL asks for as OpenGL ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen with their own depth

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        error = "cannot open a window (video driver '" + driver + "'): " + SDL_GetError();
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string(kGlesContext ? "cannot create a WebGL2 context: "
                                         : "cannot create an OpenGL 3.3 core context: ") +
                SDL_GetError();
        SDL_DestroyWindow(window);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = std::string("OpenGL 3.3 or newer is needed, the driver offers '") + (text ? text : "?") + "'";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return false;
    }
#endif
    g_keptWindow = window;
    g_keptContext = context;
    return true;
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
    // failing. Drawing without a display (SDL's offscreen driver, through EGL) is a choice the caller
    // makes with SDL_VIDEODRIVER=offscreen, never a silent fallback: a player would wait for a window
    // that never shows.
    // In the browser the page's canvas is the display, whatever the environment says.
    if (!kGlesContext && !SDL_WasInit(SDL_INIT_VIDEO) && !EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") &&
        !EnvSet("WAYLAND_DISPLAY")) {
        error = "there is no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    RouteLibraryLogs();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->m_videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    const int width = config.width > 0 ? config.width : 1280;
    const int height = config.height > 0 ? config.height : 720;
    if (!MakeNativeWindow(config, width, height, w->m_videoDriver, error))
        return nullptr;
    w->m_window = g_keptWindow;
    w->m_context = g_keptContext;
    w->m_fullscreen = config.fullscreen;
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->m_glVersion = versionText ? versionText : "";

    w->ApplyVsync(config.vsync);

    w->m_device = std::make_unique<GlDevice>();
    std::string deviceError;
    if (!w->m_device->Init(config.msaaSamples, deviceError)) {
        error = "cannot set up OpenGL: " + deviceError;
        w->m_device.reset();
        return nullptr;
    }
    w->RefreshSize();
    g_current = w.get();
    SDL_SetWindowData(w->m_window, InputSystem::kOpenWindowData, w.get());
    // The input layer (and through it the UI and the on-screen controls) knows the window's size
    // before the first frame, so the HUD is laid out at its final scale from the first picture.
    // (An input system made later reads the size from SDL on its first poll.)
    w->ConnectInput();
    const char* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("RENDER: window " + std::to_string(w->m_width) + " x " + std::to_string(w->m_height) + " (drawable " +
              std::to_string(w->m_drawableWidth) + " x " + std::to_string(w->m_drawableHeight) + "), OpenGL " +
              w->m_glVersion + " on " + (rendererText ? rendererText : "?") + ", video driver " + w->m_videoDriver);
    return w;
}

Window::~Window() {
    if (g_current == this)
        g_current = nullptr;
    // The input system must not call a window that is gone (Active() is null once it went first).
    if (InputSystem* input = InputSystem::Active())
        input->RemoveWindowListener(this);
    if (!m_window)
        return;
    SDL_SetWindowData(m_window, InputSystem::kOpenWindowData, nullptr);
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    m_device.reset();  // GPU objects go while their context still exists
    // The SDL window and context stay for the next window (see g_keptWindow); closed, it is hidden.
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_HideWindow(m_window);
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
    if (InputSystem* input = InputSystem::Active())
        input->SetScreenSize(static_cast<float>(m_width), static_cast<float>(m_height), Dpi());
}

void Window::SetVsync(bool vsync) {
    if (m_window)
        ApplyVsync(vsync);
}

void Window::ApplyVsync(bool vsync) {
    m_vsyncWanted = vsync;
    if (kGlesContext) {
        // The browser runs each frame from its display refresh (requestAnimationFrame) either way.
        m_vsync = true;
        return;
    }
    if (vsync) {
        // Adaptive vsync first (late frames tear instead of waiting a whole refresh), then plain.
        m_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!m_vsync)
            Log::Info("RENDER: vsync is not available here; frames are not synchronised");
    } else {
        SDL_GL_SetSwapInterval(0);
        m_vsync = false;
    }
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
    if (!input)
        return;
    // Adding is idempotent, and doing it every frame also covers a new input system that happens to
    // live where an old one did.
    input->AddWindowListener(this);
    if (input->ScreenWidth() != static_cast<float>(m_width) || input->ScreenHeight() != static_cast<float>(m_height))
        input->SetScreenSize(static_cast<float>(m_width), static_cast<float>(m_height), Dpi());
}

void Window::OnWindowResized(int /*width*/, int /*height*/) {
    RefreshSize();
}

void Window::OnToggleFullscreen() {
    ToggleFullscreen();
}

}  // namespace ry
