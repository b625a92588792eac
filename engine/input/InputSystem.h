// InputSystem: the touch-input layer of the frame, an ry::Subsystem polled in frame step 1.
// Game code reads it through Input (Input.h); the program, the window code, the bot and the
// replay driver talk to it directly.
//
// Sources, combined once per frame:
//   keyboard  every key by its code (Key.h); WASD and the arrows also drive the axes, and the
//             arrows also hold W, A, S, D (the hero walks with those keys)
//   gamepad   SDL game controllers, hot-plugged: left stick (dead zone) and d-pad -> the axes and
//             the direction keys W, A, S, D; A -> 'j' (X), B -> 'k' (O), X and the right shoulder
//             -> space (roll), Start -> Escape
//   touch     the on-screen TouchControls, fed by fingers and the mouse
//   virtual   what a bot injects between frames (SetVirtualKey, SetVirtualAxis, InjectPointer)
//   script    a timed list of changes (tests); a replay is a script that replaces every other source
// A key is held when any source holds it; an axis reads the source with the largest deflection.
// GetKeyDown / GetKeyUp are true only in the frame the change arrived; anything a source does
// between two polls shows at the next poll, and a tap shorter than a frame still holds its key for
// one frame.
//
// It owns SDL's event pump once SDL video is initialised (by the window code); with no video
// (headless) it polls nothing from SDL. Window events go to WindowEventListeners; closing the
// window asks the runtime to quit; focus loss lets go of every key and pauses the runtime
// (Runtime::SetPaused), focus gain resumes it.
//
// Recording (--record) and replay (--replay): see InputRecorder and InputLog. A replayed run with
// the same seed is bit-identical when the driver steps each frame with NextFrameTime().
//
// Depends on SDL2 (in InputSystemSdl.cpp only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"
#include "engine/input/Axis.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/Key.h"
#include "engine/input/KeyLatch.h"
#include "engine/input/Pointer.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerTracker.h"
#include "engine/input/TouchControls.h"
#include "engine/input/WindowEventListener.h"

union SDL_Event;

namespace ry {

class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current runtime's input system, or null when none was created.
    static InputSystem* Active();

    void OnPollInput() override;
    void OnPause(bool paused) override;
    int Order() const override { return SubsystemOrder::Input; }

    // This frame's input.
    bool GetKey(int code) const { return Key::IsValid(code) && m_now.test(static_cast<size_t>(code)); }
    bool GetKeyDown(int code) const { return Key::IsValid(code) && m_down.test(static_cast<size_t>(code)); }
    bool GetKeyUp(int code) const { return Key::IsValid(code) && m_up.test(static_cast<size_t>(code)); }
    bool AnyKey() const { return m_now.any(); }
    bool AnyKeyDown() const { return m_down.any(); }
    float GetAxis(Axis axis) const { return m_axes[static_cast<int>(axis)]; }
    const KeySet& HeldKeys() const { return m_now; }
    // Fingers and the pressed mouse, for the UI's hit-testing (those the touch controls took are
    // marked capturedByControls).
    const std::vector<Pointer>& Pointers() const { return m_pointers.Pointers(); }

    TouchControls& Controls() { return m_controls; }
    const TouchControls& Controls() const { return m_controls; }

    // Injection (the bot): takes effect at the next poll and stays until changed.
    void SetVirtualKey(int code, bool down);
    void SetVirtualAxis(Axis axis, float value);  // clamped to -1 .. 1
    void InjectPointer(const PointerEvent& e);
    void ClearVirtual();  // lets go of every injected key and axis

    // Scripted source: mixes with the live sources; its frame 1 is the next poll.
    void PlayScript(InputScript script);
    // Replay: the script is the only source of keys, axes, pointers and focus pauses.
    void StartReplay(InputScript script);
    // Reads and validates a recorded input log; false with a reason (also logged) when it is broken.
    bool StartReplayFile(const std::string& path, std::string& error);
    void StopScript();  // lets go of everything the script held
    bool IsReplaying() const { return m_replay; }
    bool HasScript() const { return m_scriptActive; }
    int64_t ScriptFrame() const { return m_scriptFrame; }  // frames played so far
    // True once every frame of the script has been played.
    bool IsScriptFinished() const { return m_scriptActive && m_scriptFrame >= m_script.LastFrame(); }
    const InputScript& Script() const { return m_script; }
    // The replay driver steps the next frame with this frame time (the recorded one).
    float NextFrameTime(float fallback) const;

    // Recording of everything the sources produce, from the next poll on.
    bool StartRecording(const std::string& path, std::string& error);
    InputRecorder* Recorder() { return m_recorder.get(); }
    // Writes the end line and closes the log; false with a reason when anything failed to write.
    bool StopRecording(std::string& error);

    // Window.
    void AddWindowListener(WindowEventListener* listener);
    void RemoveWindowListener(WindowEventListener* listener);
    // The window code marks its SDL window with this (SDL_SetWindowData) while the window is open:
    // a closed window is only hidden and kept for the next one, and is no screen to lay out for.
    static constexpr const char* kOpenWindowData = "ryvane.window.open";
    // Window size in pixels (and the display's DPI when known); the window code sets it when it
    // opens the window, resize events keep it up to date.
    void SetScreenSize(float width, float height, float dpi = 0.0f);
    float ScreenWidth() const { return m_screenWidth; }
    float ScreenHeight() const { return m_screenHeight; }

    // Gamepads.
    int GamepadCount() const;
    bool IsGamepadInUse() const { return m_gamepadInUse; }
    float gamepadDeadZone = 0.2f;          // of full stick deflection
    bool arrowsPressDirectionKeys = true;  // the arrows also hold W, A, S, D

private:
    struct SdlState;
    struct SdlStateDeleter {
        void operator()(SdlState* s) const;  // InputSystemSdl.cpp
    };

    void AdvanceScript();
    void ApplyScriptEntry(const InputScript::Entry& e);
    void ReleaseLive();
    void SetFocusPaused(bool paused);
    void Combine();
    void NotifyQuit();
    void NotifyResized(int width, int height);
    void NotifyFocus(bool focused);
    void NotifyToggleFullscreen();
    // InputSystemSdl.cpp
    bool SdlVideoUp() const;
    void PumpSdl();
    void HandleSdlEvent(const SDL_Event& e);
    void ReadGamepads();
    void ReleaseGamepads();
    void CloseSdl();

    std::unique_ptr<SdlState, SdlStateDeleter> m_sdl;

    // Sources.
    KeyLatch m_keyboard;
    KeyLatch m_virtualKeys;
    KeyLatch m_scriptKeys;
    KeySet m_gamepadKeys;  // this frame
    Vector2 m_gamepadAxes{0.0f, 0.0f};
    float m_virtualAxes[kAxisCount] = {0.0f, 0.0f};
    float m_scriptAxes[kAxisCount] = {0.0f, 0.0f};
    std::vector<PointerEvent> m_virtualPointerEvents;
    PointerTracker m_pointers;
    TouchControls m_controls;

    InputScript m_script;
    size_t m_scriptCursor = 0;
    int64_t m_scriptFrame = 0;
    bool m_scriptActive = false;
    bool m_replay = false;

    std::unique_ptr<InputRecorder> m_recorder;
    std::vector<WindowEventListener*> m_listeners;
    int m_dispatching = 0;

    // This frame.
    KeySet m_now;
    KeySet m_prev;
    KeySet m_down;
    KeySet m_up;
    float m_axes[kAxisCount] = {0.0f, 0.0f};

    float m_screenWidth = 1280.0f;
    float m_screenHeight = 720.0f;
    float m_dpi = 0.0f;
    bool m_focusPaused = false;  // the pause this system applied for focus loss (recorded)
    bool m_gamepadInUse = false;
};

}  // namespace ry
