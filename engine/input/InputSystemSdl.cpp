// The SDL side of the input system: the event pump, the keyboard map, gamepads, mouse and touch.
#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/ButtonMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/StickMath.h"

namespace ry {

// Turns SDL events and polled stick positions into the input system's key, pointer and gamepad
// state. PumpSdl creates this state on its first call, drains the event queue through
// HandleSdlEvent and then calls ReadGamepads, so a button press that just arrived is in its pad's
// latch before that is read. Keyboard and pad buttons go through KeyLatch objects, mouse and
// fingers through m_pointers. Deleting the state does not close the controllers it holds: CloseSdl
// has to do that first.
struct InputSystem::SdlState {
    struct Pad {
        SDL_GameController* controller = nullptr;
        // The instance id, as carried by button and removal events; an added event carries a
        // device index instead.
        SDL_JoystickID id = -1;
        // One latch per pad, so letting go of a button on one pad does not release the same key
        // held on another.
        KeyLatch keys;
    };
    bool triedGamepads = false;
    // True only once the subsystem has started; CloseSdl then owes one SDL_QuitSubSystem, since
    // SDL counts the starts.
    bool gamepadsUp = false;
    std::vector<Pad> pads;
};

// Lives here because deleting needs the complete SdlState type defined above.
void InputSystem::SdlStateDeleter::operator()(SdlState* s) const {
    delete s;
}

namespace {

// Letters and digits by their place on the keyboard (WASD stays WASD on any layout); the rest by
// the key's meaning.
int KeyFromSdl(const SDL_Keysym& ks) {
    const SDL_Scancode sc = ks.scancode;
    // SDL numbers the letter scancodes without gaps, so an offset is enough: SDL_SCANCODE_D is A +
    // 3 and gives 'd'. On a French keyboard the key labelled Z sits at SDL_SCANCODE_W and reads
    // 'w'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 'a' + (sc - SDL_SCANCODE_A);
    // SDL puts 0 after 9, not before 1, so 0 needs its own test: '1' + 9 would be ':'.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0)
        return '0';
    // The keypad digits share the codes of the top row, so the game cannot tell the two apart.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return '1' + (sc - SDL_SCANCODE_KP_1);
    if (sc == SDL_SCANCODE_KP_0)
        return '0';
    switch (ks.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            break;
    }
    // Both number ranges run without gaps: F11 gives 265 + 10 = 275, which is Key::F11.
    if (ks.sym >= SDLK_F1 && ks.sym <= SDLK_F12)
        return Key::F1 + (ks.sym - SDLK_F1);
    // Space and Delete lie just outside this range and have returned above. Capitals fold to lower
    // case because letter codes are lower case.
    if (ks.sym > 32 && ks.sym < 127) {  // other printable keys by their character
        const int c = static_cast<int>(ks.sym);
        return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
    }
    // No code for this key; the key events drop negative codes.
    return -1;
}

// KeyFromPadButton casts SDL's button number straight to PadButton, so both enums must keep the
// same order. These checks stop the build if one of the sampled entries shifts.
static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadButton::RightShoulder) == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
static_assert(static_cast<int>(PadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(kPadButtonCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);

// The key the game's button table gives an SDL controller button (-1: none).
int KeyFromPadButton(Uint8 button) {
    // SDL can report buttons past the d-pad, such as paddles; they have no PadButton to cast to.
    if (button >= kPadButtonCount)
        return -1;
    return ButtonMap::Current().PadKey(static_cast<PadButton>(button));
}

// Opposite directions held together cancel out: 1 - 1 = 0.
float Digital(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// A Sint16 runs from -32768 to 32767, so each side has its own divisor: both ends reach exactly -1
// and 1, and 0 stays 0.
float StickValue(Sint16 raw) {
    return raw >= 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f;
}

}  // namespace

bool InputSystem::SdlVideoUp() const {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void InputSystem::PumpSdl() {
    if (!m_sdl) {
        m_sdl.reset(new SdlState());
        // A window opened before this input system: its size is known from the first frame on, so
        // the UI and the on-screen controls are laid out for it before anything is drawn.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        // Only a window that carries the kOpenWindowData entry counts, and during a replay the
        // real window's size is not applied.
        if (window && !m_replay && SDL_GetWindowData(window, kOpenWindowData)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            if (width > 0 && height > 0)
                SetScreenSize(static_cast<float>(width), static_cast<float>(height), m_dpi);
        }
    }
    SdlState& s = *m_sdl;
    if (!s.triedGamepads) {
        // Set before the attempt, so a failure is logged once and not again every frame; keyboard,
        // mouse and touch work without gamepads.
        s.triedGamepads = true;
        s.pads.reserve(8);
        // Pads already plugged in arrive as SDL_CONTROLLERDEVICEADDED events.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            s.gamepadsUp = true;
        else
            Log::Error(std::string("INPUT: gamepads are not available: ") + SDL_GetError());
    }
    SDL_Event e;
    // Empties the whole queue, so one key may go down and up several times within a call; the
    // latches and the pointer tracker are built for that.
    while (SDL_PollEvent(&e))
        HandleSdlEvent(e);
    // Sticks are polled, not followed by events. SDL refreshes their values while it pumps events,
    // so this comes after the loop.
    ReadGamepads();
}

// Needs m_sdl, which PumpSdl creates before its event loop.
void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    SdlState& s = *m_sdl;
    switch (e.type) {
        case SDL_QUIT:
            NotifyQuit();
            break;

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL sends this one for size changes made by the program as well as by the user.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    NotifyResized(e.window.data1, e.window.data2);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    NotifyFocus(true);
                    break;
                default:
                    break;
            }
            break;

        case SDL_KEYDOWN: {
            const int code = KeyFromSdl(e.key.keysym);
            if (code < 0)
                break;
            // A repeat is ignored, unless it is the first sign of a key held through a focus change.
            if (e.key.repeat && m_keyboard.IsHeld(code))
                break;
            // The test above lets a repeat through when the key does not read as held, as after a
            // focus change. This second test keeps such a repeat from toggling the window again.
            if (code == Key::F11 && !e.key.repeat)
                NotifyToggleFullscreen();
            m_keyboard.Press(code);
            break;
        }
        case SDL_KEYUP: {
            const int code = KeyFromSdl(e.key.keysym);
            if (code >= 0)
                m_keyboard.Release(code);
            break;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also come as synthetic mouse events; they are handled as fingers below.
            if (m_replay || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            // The mouse has one fixed id, so its press, drag and release all reach the same
            // pointer.
            m_pointers.Apply({Pointer::kMouseId,
                              e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended,
                              static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Only drags matter: while the left button is up there is no mouse pointer to move.
            if (m_replay || e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                break;
            m_pointers.Apply({Pointer::kMouseId, PointerPhase::Moved, static_cast<float>(e.motion.x),
                              static_cast<float>(e.motion.y)});
            break;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL can also turn mouse clicks into touches; the mouse cases above already deliver
            // those.
            if (m_replay || e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                break;
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                                       : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                                : PointerPhase::Moved;
            // SDL gives finger positions as fractions of the window, while pointers use pixels: x
            // 0.5 on a screen 1280 wide becomes 640.
            m_pointers.Apply({static_cast<int64_t>(e.tfinger.fingerId), phase, e.tfinger.x * m_screenWidth,
                              e.tfinger.y * m_screenHeight});
            break;
        }

        case SDL_CONTROLLERDEVICEADDED: {
            if (!s.gamepadsUp)
                break;
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Error(std::string("INPUT: cannot open gamepad: ") + SDL_GetError());
                break;
            }
            // The device index in this event can change as pads come and go, so the pad is
            // remembered by its instance id.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            bool known = false;
            for (const SdlState::Pad& p : s.pads)
                known = known || p.id == id;
            if (known) {
                SDL_GameControllerClose(c);  // the open above took a second reference
                break;
            }
            SdlState::Pad pad;
            pad.controller = c;
            pad.id = id;
            s.pads.push_back(pad);
            const char* name = SDL_GameControllerName(c);
            Log::Info(std::string("INPUT: gamepad connected: ") + (name ? name : "unnamed"));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is the instance id. Erasing the pad drops its latch too, so none of its
            // keys stays down. The loop ends right after the erase, before the shifted positions
            // matter.
            for (size_t i = 0; i < s.pads.size(); ++i) {
                if (s.pads[i].id != e.cdevice.which)
                    continue;
                SDL_GameControllerClose(s.pads[i].controller);
                s.pads.erase(s.pads.begin() + static_cast<std::ptrdiff_t>(i));
                Log::Info("INPUT: gamepad disconnected");
                break;
            }
            // While another pad is still connected, the flag stays as it is.
            if (s.pads.empty())
                m_gamepadInUse = false;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int code = KeyFromPadButton(e.cbutton.button);
            for (SdlState::Pad& p : s.pads) {
                if (p.id != e.cbutton.which)
                    continue;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    // A button without a key in the table still marks the gamepad as in use.
                    m_gamepadInUse = true;
                    if (code >= 0)
                        p.keys.Press(code);
                } else if (code >= 0) {
                    p.keys.Release(code);
                }
            }
            break;
        }
        default:
            break;
    }
}

// Empties each pad's latch and merges all pads into one result: keys are united, and each axis
// takes the strongest deflection. Two pads at x 0.3 and -0.8 give -0.8. Since it consumes the
// latches, it should run once per frame.
void InputSystem::ReadGamepads() {
    if (!m_sdl)
        return;
    for (SdlState::Pad& p : m_sdl->pads) {
        // Latch adds to the set it is given. A fresh set per pad keeps the d-pad test below from
        // seeing another pad's keys.
        KeySet keys;
        p.keys.Latch(keys);
        // SDL's y axis grows downwards, so it is negated to make up positive, as AddDirectionKeys
        // expects.
        const Vector2 raw{StickValue(SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTX)),
                          -StickValue(SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTY))};
        const Vector2 stick = StickMath::ApplyRadialDeadZone(raw, gamepadDeadZone);
        // The dead zone returns exact zeros, so a stick that merely drifts inside it does not mark
        // the gamepad as in use.
        if (stick.x != 0.0f || stick.y != 0.0f)
            m_gamepadInUse = true;
        // The d-pad is digital: full deflection along its directions (read before the stick adds
        // its own direction keys, which must not turn a half push into a full one).
        const float padX = Digital(keys.test('a'), keys.test('d'));
        const float padY = Digital(keys.test('s'), keys.test('w'));
        StickMath::AddDirectionKeys(stick, keys);
        Vector2 axes = stick;
        // The stronger source wins on each axis by itself: stick (0.4, 0.2) with d-pad right gives
        // (1, 0.2). On a tie the stick's value stays.
        if (std::fabs(padX) > std::fabs(axes.x))
            axes.x = padX;
        if (std::fabs(padY) > std::fabs(axes.y))
            axes.y = padY;
        // Within this loop a value can only grow in strength, so m_gamepadAxes has to start each
        // frame at zero or an old push would win over a weaker new one.
        if (std::fabs(axes.x) > std::fabs(m_gamepadAxes.x))
            m_gamepadAxes.x = axes.x;
        if (std::fabs(axes.y) > std::fabs(m_gamepadAxes.y))
            m_gamepadAxes.y = axes.y;
        m_gamepadKeys |= keys;
    }
}

// Taps made before the release still show in the next ReadGamepads, because the latch keeps them.
// The sticks need nothing here, as they are read afresh each time.
void InputSystem::ReleaseGamepads() {
    if (!m_sdl)
        return;
    for (SdlState::Pad& p : m_sdl->pads)
        p.keys.ReleaseAll();
}

// Zero before the first pump and after CloseSdl.
int InputSystem::GamepadCount() const {
    return m_sdl ? static_cast<int>(m_sdl->pads.size()) : 0;
}

// A second call finds no state and does nothing. A later PumpSdl would build a new state and try
// the gamepads again.
void InputSystem::CloseSdl() {
    if (!m_sdl)
        return;
    // Controllers are closed before the subsystem stops, since their handles are only good while
    // it runs.
    for (SdlState::Pad& p : m_sdl->pads)
        SDL_GameControllerClose(p.controller);
    m_sdl->pads.clear();
    if (m_sdl->gamepadsUp)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_sdl.reset();
}

}  // namespace ry
