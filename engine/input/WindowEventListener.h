// WindowEventListener: what the window code hears from the input system, which owns SDL's event
// pump. Register with InputSystem::AddWindowListener and remove yourself before you go away.
// Calls arrive on the main thread during the input poll (frame step 1).
#pragma once

namespace ry {

class WindowEventListener {
public:
    virtual ~WindowEventListener() = default;
    // The window was closed (the runtime has already been asked to quit after this frame).
    virtual void OnWindowQuit() {}
    // New window size in window pixels.
    virtual void OnWindowResized(int /*width*/, int /*height*/) {}
    // Focus lost or regained (the runtime is paused / resumed as well).
    virtual void OnWindowFocusChanged(bool /*focused*/) {}
    // F11 went down.
    virtual void OnToggleFullscreen() {}
};

}  // namespace ry
