/*
 * Merges keyboard, gamepad, touch controls, injected input and a script into one set of held keys
 * and two axes per poll. Changes gather between polls; a poll then keeps the old key set for edge
 * detection, takes in the window system's events, plays one script frame, updates pointers and
 * controls, combines the sources and passes the result to the recorder. The replay flag cuts the
 * live sources off, so that the script alone decides keys, axes, pointers and focus pauses. Window
 * notifications reach listeners through a dispatcher that allows listeners to be removed during a
 * call.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputLog.h"

namespace ry {
namespace {

InputSystem* g_active = nullptr;

bool Test(const KeySet& keys, int code) {
    return keys.test(static_cast<size_t>(code));
}

float Digital(bool negative, bool positive) {
    // Opposite directions held together cancel out to 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Keeps whichever value is deflected further; the earlier one wins a tie.
void TakeLarger(float& best, float candidate) {
    // A NaN candidate fails this comparison and leaves best as it was.
    if (std::fabs(candidate) > std::fabs(best))
        best = candidate;
}

}  // namespace

InputSystem::InputSystem() {
    m_virtualPointerEvents.reserve(16);
    m_listeners.reserve(4);
    g_active = this;
}

InputSystem::~InputSystem() {
    // A recording still running is finished here so that the log gets its end line; with no caller
    // to take the error, it can only be logged.
    if (m_recorder) {
        std::string error;
        if (!StopRecording(error))
            Log::Error("INPUT: " + error);
    }
    CloseSdl();
    // A newer instance may have taken the slot since, and must stay registered.
    if (g_active == this)
        g_active = nullptr;
}

InputSystem* InputSystem::Active() {
    return g_active;
}

// ---- the poll -------------------------------------------------------------------------------

void InputSystem::OnPollInput() {
    // Must come before Combine overwrites m_now, since the down and up edges are the difference
    // between the two sets.
    m_prev = m_now;
    m_pointers.BeginFrame();
    m_gamepadKeys.reset();
    m_gamepadAxes = {0.0f, 0.0f};

    if (SdlVideoUp())
        PumpSdl();
    // Runs before the pointers, controls and recorder are handled, so a script entry takes effect
    // in the very frame it names.
    if (m_scriptActive)
        AdvanceScript();
    if (!m_replay)
        for (const PointerEvent& e : m_virtualPointerEvents)
            m_pointers.Apply(e);
    // Cleared during a replay too, so that pointers injected meanwhile do not surface once it
    // ends.
    m_virtualPointerEvents.clear();

    if (m_pointers.AnyBeganThisFrame())
        m_gamepadInUse = false;  // a touch brings the controls back
    m_controls.SetGamepadInUse(m_gamepadInUse);
    m_controls.SetScreen(m_screenWidth, m_screenHeight, m_dpi);
    m_controls.Update(m_pointers.Pointers());

    Combine();

    if (m_recorder) {
        InputRecorder::Frame f;
        f.frameTime = Runtime::HasCurrent() ? Runtime::Current().GetClock().unscaledDeltaTime : 0.0f;
        f.screenWidth = m_screenWidth;
        f.screenHeight = m_screenHeight;
        f.keys = &m_now;
        f.axes[0] = m_axes[0];
        f.axes[1] = m_axes[1];
        f.pointers = &m_pointers.Pointers();
        // Already includes a focus change that arrived earlier in this same poll, from the window
        // or from the script.
        f.paused = m_focusPaused;
        m_recorder->RecordFrame(f);
    }
}

void InputSystem::Combine() {
    KeySet now;
    float axes[kAxisCount] = {0.0f, 0.0f};
    KeySet ignored;
    if (m_replay) {
        // The log already holds what every source produced; live input must not add to it.
        m_scriptKeys.Latch(now);
        axes[0] = m_scriptAxes[0];
        axes[1] = m_scriptAxes[1];
        // The live latches are still read during a replay, but into a set that nothing uses.
        m_keyboard.Latch(ignored);
        m_virtualKeys.Latch(ignored);
    } else {
        KeySet keyboard;
        m_keyboard.Latch(keyboard);
        // The axes are taken before the arrows are copied onto W, A, S and D; they test both key
        // groups themselves, so they work the same with arrowsPressDirectionKeys off.
        axes[0] = Digital(Test(keyboard, 'a') || Test(keyboard, Key::LeftArrow),
                          Test(keyboard, 'd') || Test(keyboard, Key::RightArrow));
        axes[1] = Digital(Test(keyboard, 's') || Test(keyboard, Key::DownArrow),
                          Test(keyboard, 'w') || Test(keyboard, Key::UpArrow));
        if (arrowsPressDirectionKeys) {
            if (Test(keyboard, Key::UpArrow))
                keyboard.set('w');
            if (Test(keyboard, Key::DownArrow))
                keyboard.set('s');
            if (Test(keyboard, Key::LeftArrow))
                keyboard.set('a');
            if (Test(keyboard, Key::RightArrow))
                keyboard.set('d');
        }
        now |= keyboard;
        now |= m_gamepadKeys;
        m_controls.WriteKeys(now);
        m_virtualKeys.Latch(now);
        m_scriptKeys.Latch(now);
        // The keyboard value is already in place, so it wins ties. With no key held, a gamepad at
        // 0.3 and a touch stick at -0.5 give -0.5; with D held the axis stays at 1.
        TakeLarger(axes[0], m_gamepadAxes.x);
        TakeLarger(axes[1], m_gamepadAxes.y);
        const Vector2 stick = m_controls.StickAxes();
        TakeLarger(axes[0], stick.x);
        TakeLarger(axes[1], stick.y);
        for (int a = 0; a < kAxisCount; ++a) {
            TakeLarger(axes[a], m_virtualAxes[a]);
            TakeLarger(axes[a], m_scriptAxes[a]);
        }
    }
    m_now = now;
    // Edges come from the combined set, not from single sources. If the gamepad already holds 'j'
    // and the keyboard presses it too, no new down edge appears, and the up edge waits until both
    // let go.
    m_down = m_now & ~m_prev;
    m_up = m_prev & ~m_now;
    m_axes[0] = std::clamp(axes[0], -1.0f, 1.0f);
    m_axes[1] = std::clamp(axes[1], -1.0f, 1.0f);
}

void InputSystem::OnPause(bool paused) {
    if (paused)
        ReleaseLive();
}

void InputSystem::ReleaseLive() {
    m_keyboard.ReleaseAll();
    ReleaseGamepads();
    // In a replay the tracked pointers belong to the script, so a pause must not cancel them.
    if (!m_replay)
        m_pointers.CancelAll();
}

// ---- injection ------------------------------------------------------------------------------

void InputSystem::SetVirtualKey(int code, bool down) {
    if (!Key::IsValid(code)) {
        Log::Error("INPUT: virtual key code " + std::to_string(code) + " is out of range (0 .. " +
                   std::to_string(Key::kCount - 1) + ")");
        return;
    }
    m_virtualKeys.Set(code, down);
}

void InputSystem::SetVirtualAxis(Axis axis, float value) {
    const int a = static_cast<int>(axis);
    if (a < 0 || a >= kAxisCount)
        return;
    if (!std::isfinite(value)) {
        Log::Error("INPUT: virtual axis value is not a number; the axis reads 0");
        value = 0.0f;
    }
    m_virtualAxes[a] = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::InjectPointer(const PointerEvent& e) {
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) {
        Log::Error("INPUT: injected pointer " + std::to_string(e.id) + " has no valid position; ignored");
        return;
    }
    // The queue empties at each poll, so the limit applies to the events between two polls;
    // further ones are dropped.
    if (m_virtualPointerEvents.size() >= 64)
        return;  // a runaway injector must not grow without end
    m_virtualPointerEvents.push_back(e);
}

void InputSystem::ClearVirtual() {
    m_virtualKeys.ReleaseAll();
    m_virtualAxes[0] = m_virtualAxes[1] = 0.0f;
    m_virtualPointerEvents.clear();
}

// ---- scripts and replay -----------------------------------------------------------------------

void InputSystem::PlayScript(InputScript script) {
    // Lets go of what the previous script held, which would otherwise stay pressed with no entry
    // left to release it.
    StopScript();
    m_script = std::move(script);
    m_scriptCursor = 0;
    // AdvanceScript counts up before it plays, so the next poll is frame 1.
    m_scriptFrame = 0;
    m_scriptActive = true;
    m_replay = false;
}

void InputSystem::StartReplay(InputScript script) {
    PlayScript(std::move(script));
    // Has to follow PlayScript, which clears the flag.
    m_replay = true;
    // Whatever the live sources hold now must not leak into the replayed run.
    m_keyboard.ReleaseAll();
    ClearVirtual();
    m_pointers.CancelAll();
}

bool InputSystem::StartReplayFile(const std::string& path, std::string& error) {
    InputScript script;
    // The log is read into a local script, so a failed read leaves any running script as it was.
    if (!InputLog::Read(path, script, error)) {
        Log::Error("INPUT: " + error);
        return false;
    }
    if (!script.HasEnd())
        Log::Info("INPUT: " + path + " has no end line (the recorded run did not finish cleanly); replaying its " +
                  std::to_string(script.LastFrame()) + " frames");
    StartReplay(std::move(script));
    return true;
}

void InputSystem::StopScript() {
    m_scriptKeys.ReleaseAll();
    m_scriptAxes[0] = m_scriptAxes[1] = 0.0f;
    // Checked before the flag is cleared below. Outside a replay the tracker also holds live
    // pointers, which must survive the end of a script.
    if (m_replay)
        m_pointers.CancelAll();
    m_scriptActive = false;
    m_replay = false;
    m_script = InputScript();
    m_scriptCursor = 0;
    m_scriptFrame = 0;
}

float InputSystem::NextFrameTime(float fallback) const {
    if (!m_scriptActive)
        return fallback;
    // Asked before the poll that plays the frame, hence the + 1: after four polls this returns the
    // time of frame 5.
    return m_script.FrameTimeAt(m_scriptFrame + 1, fallback);
}

void InputSystem::AdvanceScript() {
    ++m_scriptFrame;
    const auto& entries = m_script.Entries();
    // The cursor only moves forward, and <= also picks up entries with a frame below 1, which all
    // play at the first poll.
    while (m_scriptCursor < entries.size() && entries[m_scriptCursor].frame <= m_scriptFrame) {
        ApplyScriptEntry(entries[m_scriptCursor]);
        ++m_scriptCursor;
    }
}

void InputSystem::ApplyScriptEntry(const InputScript::Entry& e) {
    switch (e.kind) {
        case InputScript::Kind::Key:
            m_scriptKeys.Set(e.code, e.down);
            break;
        case InputScript::Kind::Axis:
            // Scripts may come from a file, so the value gets the same limits as SetVirtualAxis:
            // not finite becomes 0, the rest is clamped.
            if (e.code >= 0 && e.code < kAxisCount)
                m_scriptAxes[e.code] = std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
            break;
        case InputScript::Kind::Pointer:
            m_pointers.Apply(e.pointer);
            break;
        case InputScript::Kind::Pause:
            SetFocusPaused(e.down);
            break;
        case InputScript::Kind::Screen:
            // A Screen entry has no DPI, so the current one is passed on; leaving it out would
            // reset it to 0.
            SetScreenSize(e.width, e.height, m_dpi);
            break;
        case InputScript::Kind::FrameTime:
            break;  // read by the driver through NextFrameTime
        case InputScript::Kind::Clock:
            break;  // handed to the replay's clock by the driver
    }
}

void InputSystem::SetFocusPaused(bool paused) {
    // Kept apart from the runtime's own pause state because the recorder writes only this one.
    m_focusPaused = paused;
    if (Runtime::HasCurrent())
        Runtime::Current().SetPaused(paused);
}

// ---- recording ------------------------------------------------------------------------------

bool InputSystem::StartRecording(const std::string& path, std::string& error) {
    if (m_recorder) {
        error = "already recording to '" + m_recorder->Path() + "'";
        return false;
    }
    auto recorder = std::make_unique<InputRecorder>();
    if (!recorder->Open(path, error))
        return false;
    // Stored only after Open succeeded, so a failed start leaves no recorder behind and can be
    // tried again.
    m_recorder = std::move(recorder);
    return true;
}

bool InputSystem::StopRecording(std::string& error) {
    if (!m_recorder) {
        error.clear();
        return true;
    }
    const bool ok = m_recorder->Finish(error);
    // Dropped even when Finish failed, so a new recording can start either way.
    m_recorder.reset();
    return ok;
}

// ---- window ---------------------------------------------------------------------------------

void InputSystem::AddWindowListener(WindowEventListener* listener) {
    if (!listener)
        return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
}

void InputSystem::RemoveWindowListener(WindowEventListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return;
    // Erasing during a dispatch would shift the list under the running loop: if the first of A, B,
    // C removed itself, B would move to index 0 and the loop would go on with C.
    if (m_dispatching > 0)
        *it = nullptr;  // compacted after the dispatch
    else
        m_listeners.erase(it);
}

void InputSystem::SetScreenSize(float width, float height, float dpi) {
    // Width and height are checked separately; a bad value keeps the previous one, while a bad DPI
    // falls back to 0.
    if (std::isfinite(width) && width >= 1.0f)
        m_screenWidth = width;
    if (std::isfinite(height) && height >= 1.0f)
        m_screenHeight = height;
    m_dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f;
    m_controls.SetScreen(m_screenWidth, m_screenHeight, m_dpi);
}

namespace {
// Walks by index and rereads the size each time, so a listener may add another during its call;
// the new one still gets this event. The counter covers nested dispatches: only the outermost one
// removes the emptied slots, when no loop is using the indices any more.
template <class F>
void Dispatch(std::vector<WindowEventListener*>& listeners, int& dispatching, F call) {
    ++dispatching;
    for (size_t i = 0; i < listeners.size(); ++i)
        if (WindowEventListener* l = listeners[i])
            call(*l);
    if (--dispatching == 0)
        listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
}
}  // namespace

void InputSystem::NotifyQuit() {
    if (Runtime::HasCurrent())
        Runtime::Current().RequestQuit(0);
    Dispatch(m_listeners, m_dispatching, [](WindowEventListener& l) { l.OnWindowQuit(); });
}

void InputSystem::NotifyResized(int width, int height) {
    // In a replay the layout size comes from the recorded Screen entries; the listeners still hear
    // about the real window.
    if (!m_replay)
        SetScreenSize(static_cast<float>(width), static_cast<float>(height), m_dpi);
    Dispatch(m_listeners, m_dispatching, [&](WindowEventListener& l) { l.OnWindowResized(width, height); });
}

void InputSystem::NotifyFocus(bool focused) {
    // A real focus change during a replay neither pauses nor resumes the run, because the log has
    // its own Pause entries.
    if (!m_replay) {
        if (!focused)
            ReleaseLive();
        SetFocusPaused(!focused);
    }
    Dispatch(m_listeners, m_dispatching, [&](WindowEventListener& l) { l.OnWindowFocusChanged(focused); });
}

void InputSystem::NotifyToggleFullscreen() {
    Dispatch(m_listeners, m_dispatching, [](WindowEventListener& l) { l.OnToggleFullscreen(); });
}

}  // namespace ry
