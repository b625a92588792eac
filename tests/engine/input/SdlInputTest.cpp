// The SDL side: keyboard map, mouse and touch pointers, window events, gamepads (SDL's virtual
// joystick), all through real SDL events on the dummy video driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlVideoFixture.h"

using namespace ry;
using inputtest::SdlVideoFixture;

namespace {

// Pushes SDL events, or moves a virtual joystick, steps the runtime and reads the outcome through
// Input, the input system or the callbacks. SdlVideoFixture supplies the dummy video driver, the
// runtime and a 1000 by 500 screen; the aliases of it give the tests their suite names. Events
// wait in SDL's queue until Step, so whatever is pushed before one Step lands in the same frame.
// The recorder and watcher classes note each callback in order, which lets a test compare the
// whole sequence.
class WindowRecorder : public WindowEventListener {
public:
    std::vector<std::string> heard;
    void OnWindowQuit() override { heard.push_back("quit"); }
    void OnWindowResized(int w, int h) override {
        heard.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OnWindowFocusChanged(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnToggleFullscreen() override { heard.push_back("fullscreen"); }
};

class PauseWatcher : public Component {
public:
    // One entry per call, so a pause reported twice would show up as an extra true.
    std::vector<bool> calls;
    void OnPause(bool paused) override { calls.push_back(paused); }
};

}  // namespace

using SdlKeyboard = SdlVideoFixture;

TEST_F(SdlKeyboard, KeysMapToTheGamesCodes) {
    // The scancode is the key's place on the keyboard and sym is what the layout puts there; code
    // is expected to follow the place.
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int code;
    };
    // SDL numbers the digit scancodes 1 to 9 and then 0, so '0' does not sit at the same offset as
    // the other digits.
    const Case cases[] = {
        {SDL_SCANCODE_W, SDLK_w, 'w'},
        {SDL_SCANCODE_J, SDLK_j, 'j'},
        {SDL_SCANCODE_K, SDLK_k, 'k'},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
        {SDL_SCANCODE_1, SDLK_1, '1'},
        {SDL_SCANCODE_0, SDLK_0, '0'},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, '7'},
        {SDL_SCANCODE_UP, SDLK_UP, Key::UpArrow},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
        {SDL_SCANCODE_F11, SDLK_F11, Key::F11},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Return},
        // On a French keyboard the key where W sits says Z: the hero still walks with it.
        {SDL_SCANCODE_W, SDLK_z, 'w'},
        // ... and the keys at the ends of the letters and of the digits keep their places too.
        {SDL_SCANCODE_A, SDLK_q, 'a'},
        {SDL_SCANCODE_Z, SDLK_w, 'z'},
        {SDL_SCANCODE_9, SDLK_9, '9'},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, '9'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PushKey(c.scancode, c.sym, true);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.code));
        // Released in a frame of its own, so that GetKeyUp can be seen and the key is free again:
        // several rows share a code, such as 'w' and '9'.
        PushKey(c.scancode, c.sym, false);
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.code));
    }
}

TEST_F(SdlKeyboard, DirectionKeysAndArrowsDriveTheAxes) {
    struct Case {
        std::vector<std::pair<SDL_Scancode, SDL_Keycode>> keys;
        float horizontal;
        float vertical;
        const char* directionKeys;  // of W, A, S, D held
    };
    // Opposite keys cancel, so A with D gives 0 although both stay held. Diagonals are not
    // shortened: S with D gives 1 and -1. Arrows also report as the matching letter, so Up reads
    // as 'w'.
    const Case cases[] = {
        {{{SDL_SCANCODE_W, SDLK_w}}, 0.0f, 1.0f, "w"},
        {{{SDL_SCANCODE_A, SDLK_a}}, -1.0f, 0.0f, "a"},
        {{{SDL_SCANCODE_A, SDLK_a}, {SDL_SCANCODE_D, SDLK_d}}, 0.0f, 0.0f, "ad"},
        {{{SDL_SCANCODE_S, SDLK_s}, {SDL_SCANCODE_D, SDLK_d}}, 1.0f, -1.0f, "sd"},
        {{{SDL_SCANCODE_UP, SDLK_UP}}, 0.0f, 1.0f, "w"},
        {{{SDL_SCANCODE_LEFT, SDLK_LEFT}, {SDL_SCANCODE_W, SDLK_w}}, -1.0f, 1.0f, "wa"},
        {{{SDL_SCANCODE_RIGHT, SDLK_RIGHT}, {SDL_SCANCODE_DOWN, SDLK_DOWN}}, 1.0f, -1.0f, "sd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directionKeys);
        for (const auto& [sc, sym] : c.keys)
            PushKey(sc, sym, true);
        Step();
        EXPECT_EQ(c.horizontal, Input::GetAxis("Horizontal"));
        EXPECT_EQ(c.vertical, Input::GetAxis("Vertical"));
        std::string held;
        // Collects in the fixed order w, a, s, d, so Left pushed before W still reads "wa".
        for (char k : std::string("wasd"))
            if (Input::GetKey(k))
                held += k;
        EXPECT_EQ(c.directionKeys, held);
        for (const auto& [sc, sym] : c.keys)
            PushKey(sc, sym, false);
        Step();
        // Also makes sure that nothing stays held into the next case.
        EXPECT_EQ(0.0f, Input::GetAxis("Horizontal"));
        EXPECT_FALSE(Input::AnyKey());
    }
}

TEST_F(SdlKeyboard, AQuickTapBetweenFramesIsNotLost) {
    PushKey(SDL_SCANCODE_J, SDLK_j, true);
    PushKey(SDL_SCANCODE_J, SDLK_j, false);
    // Both events arrive in this one frame; the release is kept for the next, so that the press is
    // seen first.
    Step();
    EXPECT_TRUE(Input::GetKeyDown('j'));
    Step();
    EXPECT_TRUE(Input::GetKeyUp('j'));
}

TEST_F(SdlKeyboard, KeyRepeatIsNoNewPress) {
    PushKey(SDL_SCANCODE_K, SDLK_k, true);
    Step();
    // Built by hand because PushKey leaves key.repeat at 0, and that field is what tells a repeat
    // from a fresh press.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_K;
    repeat.key.keysym.sym = SDLK_k;
    Push(repeat);
    Step();
    EXPECT_TRUE(Input::GetKey('k'));
    EXPECT_FALSE(Input::GetKeyDown('k'));
}

using SdlWindow = SdlVideoFixture;

TEST_F(SdlWindow, FocusLossPausesAndLetsGoOfEveryKey) {
    WindowRecorder listener;
    input->AddWindowListener(&listener);
    PauseWatcher* watcher = rt->CreateGameObject("Watcher")->AddComponent<PauseWatcher>();
    PushKey(SDL_SCANCODE_W, SDLK_w, true);
    Step();
    ASSERT_TRUE(Input::GetKey('w'));

    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(rt->IsPaused());
    // No SDL_KEYUP was pushed: the input system makes the release itself, since the real one may
    // go to another window while focus is away.
    EXPECT_TRUE(Input::GetKeyUp('w')) << "a key held when focus went must not stay stuck";
    EXPECT_EQ(0.0f, Input::GetAxis(Axis::Vertical));

    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_FALSE(rt->IsPaused());
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<bool>{true, false}), watcher->calls);
    EXPECT_EQ((std::vector<std::string>{"blur", "focus"}), listener.heard);
    // The listener is a local, while the runtime lives on until TearDown, so it has to leave the
    // list before it goes out of scope.
    input->RemoveWindowListener(&listener);
}

TEST_F(SdlWindow, QuitResizeAndFullscreenReachTheListeners) {
    WindowRecorder listener;
    input->AddWindowListener(&listener);
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 900);
    PushKey(SDL_SCANCODE_F11, SDLK_F11, true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Step();
    // The callbacks come in the order in which the events were pushed, and F11 is passed on as a
    // fullscreen request.
    EXPECT_EQ((std::vector<std::string>{"resize 1600x900", "fullscreen", "quit"}), listener.heard);
    // The new size replaces the fixture's 1000 by 500 both here and in the touch controls, which
    // keep a screen size of their own.
    EXPECT_EQ(1600.0f, input->ScreenWidth());
    EXPECT_EQ(900.0f, input->Controls().ScreenHeight());
    EXPECT_TRUE(rt->QuitRequested());
    input->RemoveWindowListener(&listener);
}

namespace {
// Removes itself while being told about a resize.
class OneShotListener : public WindowEventListener {
public:
    // Must be set before the first resize arrives, as the callback uses it without a check.
    InputSystem* input = nullptr;
    int calls = 0;
    void OnWindowResized(int, int) override {
        ++calls;
        // Runs while the input system is going through its listeners, so that walk has to cope
        // with the list changing under it.
        input->RemoveWindowListener(this);
    }
};
}  // namespace

TEST_F(SdlWindow, AListenerMayLeaveDuringACall) {
    OneShotListener a;
    WindowRecorder b;
    a.input = input;
    // Registered ahead of b on purpose: if the removal shifted the list under the loop, b would
    // miss the first resize.
    input->AddWindowListener(&a);
    input->AddWindowListener(&b);
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    Step();
    EXPECT_EQ(1, a.calls);
    EXPECT_EQ((std::vector<std::string>{"resize 640x480", "resize 800x600"}), b.heard);
    // Only b is left to remove, since a took itself off the list.
    input->RemoveWindowListener(&b);
}

using SdlPointers = SdlVideoFixture;

TEST_F(SdlPointers, MouseAndFingersBecomePointersInWindowPixels) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 120;
    down.button.y = 40;
    Push(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.1f;
    Push(finger);
    SDL_Event synthetic = down;  // SDL's mouse copy of a touch: already seen as a finger
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Push(synthetic);
    Step();
    const auto& pointers = Input::Pointers();
    // Three presses were pushed, but the one marked SDL_TOUCH_MOUSEID adds no pointer.
    ASSERT_EQ(2u, pointers.size());
    EXPECT_EQ(Pointer::kMouseId, pointers[0].id);
    EXPECT_EQ(120.0f, pointers[0].x);
    EXPECT_EQ(PointerPhase::Began, pointers[0].phase);
    EXPECT_EQ(77, pointers[1].id);
    EXPECT_EQ(500.0f, pointers[1].x);  // 0.5 of the 1000 px wide window
    // 0.1 of the 500 px height.
    EXPECT_EQ(50.0f, pointers[1].y);

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    Step();
    EXPECT_EQ(PointerPhase::Ended, Input::Pointers()[0].phase);
    // The finger sent nothing in this frame, so it stays listed as held.
    EXPECT_EQ(PointerPhase::Stationary, Input::Pointers()[1].phase);
}

TEST_F(SdlPointers, TheMouseCountsAsAFingerOnTheControls) {
    // Asking the layout for the position keeps the test valid if the button moves. The casts below
    // drop the fraction, which shifts the point by less than a pixel.
    const Vector2 roll = input->Controls().ButtonPixels(TouchButton::Roll).centre;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = static_cast<Sint32>(roll.x);
    down.button.y = static_cast<Sint32>(roll.y);
    Push(down);
    Step();
    // The click reaches the game as a key: pressing the Roll button counts as pressing Space.
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
}

using SdlGamepad = SdlVideoFixture;

TEST_F(SdlGamepad, AHotPluggedPadDrivesAxesAndButtonsAndHidesTheTouchControls) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Offers the full set of controller axes and buttons, so the SDL_CONTROLLER constants below
    // can serve as raw joystick indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        GTEST_SKIP() << "SDL has no virtual joysticks here: " << SDL_GetError();
    // The input system notices the new pad and opens it during this step.
    // SDL_JoystickFromInstanceID finds only opened joysticks, so the lookup below has to come
    // after it.
    Step();
    ASSERT_EQ(1, input->GamepadCount());
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(nullptr, joystick);

    struct Case {
        Sint16 x;
        Sint16 y;  // SDL's sticks point down for positive y
        float horizontal;
        float vertical;
    };
    // 3000 of 32767 is about 0.09, below the dead zone. The rest is stretched to the full range,
    // so full deflection still gives (1 - 0.2) / 0.8 = 1.
    const Case cases[] = {
        {3000, 0, 0.0f, 0.0f},  // inside the dead zone (0.2 of full deflection)
        {32767, 0, 1.0f, 0.0f},
        {0, -32768, 0.0f, 1.0f},     // pushed up
        {-16384, 0, -0.375f, 0.0f},  // half way: (0.5 - 0.2) / 0.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Both axes are set each time, so no case inherits the deflection of the one before.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, c.x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, c.y);
        Step();
        // The tolerance leaves room for the uneven Sint16 range, where 16384 / 32767 is slightly
        // more than 0.5.
        EXPECT_NEAR(c.horizontal, Input::GetAxis(Axis::Horizontal), 1e-3f);
        EXPECT_NEAR(c.vertical, Input::GetAxis(Axis::Vertical), 1e-3f);
    }
    EXPECT_TRUE(input->IsGamepadInUse());
    EXPECT_FALSE(input->Controls().IsVisible());

    // Centres the stick first, so that the button is the only input left.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Step();
    EXPECT_TRUE(Input::GetKeyDown('j'));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    // A goes up and B goes down within one frame, so the two buttons have to be tracked
    // separately.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    Step();
    EXPECT_TRUE(Input::GetKeyUp('j'));
    EXPECT_TRUE(Input::GetKey('k'));

    // Pulled out while O is held: nothing stays stuck, and the touch controls come back.
    SDL_JoystickDetachVirtual(index);
    Step();
    EXPECT_EQ(0, input->GamepadCount());
    // B was never let go on the joystick, so this release comes from the input system dropping the
    // pad.
    EXPECT_FALSE(Input::GetKey('k'));
    EXPECT_TRUE(input->Controls().IsVisible());
}
