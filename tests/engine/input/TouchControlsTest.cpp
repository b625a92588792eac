// On-screen controls: layout sizes, the stick and its dead zone, fingers tracked by id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"

using namespace ry;

namespace {

constexpr float kWidth = 1920.0f;
constexpr float kHeight = 1080.0f;

// Stands in for the touch screen: a list of pointers that each test edits and then hands to
// Update. One frame is Next, then Down, Move or Up, then Update, so that a phase set in one frame
// does not leak into the following one.
struct Fingers {
    std::vector<Pointer> list;
    void Down(int64_t id, Vector2 at) { list.push_back({id, at.x, at.y, PointerPhase::Began, false}); }
    // Overwrites the phase as well as the position, so a finger moved in the frame it went down
    // would lose its Began. Call Next in between. An id not in the list changes nothing.
    void Move(int64_t id, Vector2 at) {
        for (Pointer& p : list)
            if (p.id == id) {
                p.x = at.x;
                p.y = at.y;
                p.phase = PointerPhase::Moved;
            }
    }
    // Leaves the finger in the list as Ended, because Update has to see the lift once; the
    // following Next drops it.
    void Up(int64_t id) {
        for (Pointer& p : list)
            if (p.id == id)
                p.phase = PointerPhase::Ended;
    }
    // The next frame: ended fingers go, the others stand still.
    void Next() {
        std::vector<Pointer> kept;
        for (Pointer p : list)
            if (p.phase != PointerPhase::Ended) {
                p.phase = PointerPhase::Stationary;
                // Update sets this flag in the list it is given. Clearing it here means a later
                // check proves that the controls claimed the finger again this frame, not that an
                // old mark survived.
                p.capturedByControls = false;
                kept.push_back(p);
            }
        list = kept;
    }
    // The reference points into the list, so it does not outlive a following Down or Next. An
    // unknown id yields a shared default Pointer instead of a failure.
    const Pointer& Get(int64_t id) const {
        for (const Pointer& p : list)
            if (p.id == id)
                return p;
        static Pointer none;
        return none;
    }
};

TouchControls Controls() {
    TouchControls c;
    c.SetScreen(kWidth, kHeight, 400.0f);
    return c;
}

// Turns an offset in stick radii into screen pixels. Screen y grows downwards, so dy = -1 is the
// top of the rim, which reads as a full push up.
Vector2 StickAt(const TouchControls& c, float dx, float dy) {
    const auto s = c.StickPixels();
    return s.centre + Vector2{dx, dy} * s.radius;
}

Vector2 ButtonCentre(const TouchControls& c, TouchButton b) {
    return c.ButtonPixels(b).centre;
}

// Distance between the two rims, not the centres: zero when the circles touch and negative when
// they overlap, so one comparison covers both overlap and crowding.
float Gap(const TouchControls::PixelCircle& a, const TouchControls::PixelCircle& b) {
    const Vector2 d = a.centre - b.centre;
    return std::sqrt(d.x * d.x + d.y * d.y) - a.radius - b.radius;
}

}  // namespace

TEST(TouchControlsLayout, TargetsAreAtLeastTenMillimetresOnTheReferencePhone) {
    // A phone held landscape: 1080 px tall at 400 dpi is a 68.6 mm tall screen.
    TouchControls c = Controls();
    EXPECT_GE(c.TargetMillimetres(c.StickPixels(), 400.0f), 10.0f);
    for (int b = 0; b < kTouchButtonCount; ++b)
        EXPECT_GE(c.TargetMillimetres(c.ButtonPixels(static_cast<TouchButton>(b)), 400.0f), 10.0f) << "button " << b;
}

TEST(TouchControlsLayout, SmallScreensGrowTargetsToTenMillimetres) {
    TouchControls c;
    // 180 px at 400 dpi is only 11.4 mm of height, so a size taken as a share of the screen would
    // come out too small to hit. The 10 mm floor is about 157.5 px here, and X must sit on that
    // floor.
    c.SetScreen(320.0f, 180.0f, 400.0f);  // a tiny window on a dense display
    EXPECT_NEAR(10.0f, c.TargetMillimetres(c.ButtonPixels(TouchButton::X), 400.0f), 1e-3f);
    EXPECT_GE(c.TargetMillimetres(c.StickPixels(), 400.0f), 10.0f - 1e-3f);
}

TEST(TouchControlsLayout, TargetsStayWholeOnScreenAndApartOnEveryShape) {
    struct Screen {
        float width, height, dpi;
    };
    // Phones at 400 dpi: 4:3, 16:9, 21:9 landscape, 9:19.5 portrait and its landscape turn; desktop
    // windows at 96 dpi: a 1440p monitor and a 720p window.
    const Screen screens[] = {{1440, 1080, 400}, {1920, 1080, 400}, {2520, 1080, 400}, {1080, 2340, 400},
                              {2340, 1080, 400}, {2560, 1440, 96},  {1280, 720, 96}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        TouchControls c;
        c.SetScreen(screen.width, screen.height, screen.dpi);
        // The stick goes in first, so index 0 in a failure message is the stick and index i is
        // button i - 1.
        std::vector<TouchControls::PixelCircle> targets = {c.StickPixels()};
        for (int b = 0; b < kTouchButtonCount; ++b)
            targets.push_back(c.ButtonPixels(static_cast<TouchButton>(b)));
        // A safe margin to every edge: 4 % of the shorter side (rounded screen corners, notches).
        const float margin = 0.04f * std::min(screen.width, screen.height);
        for (size_t i = 0; i < targets.size(); ++i) {
            const auto& t = targets[i];
            EXPECT_GE(t.centre.x - t.radius, margin) << i;
            EXPECT_LE(t.centre.x + t.radius, screen.width - margin) << i;
            EXPECT_GE(t.centre.y - t.radius, margin) << i;
            EXPECT_LE(t.centre.y + t.radius, screen.height - margin) << i;
            // Starting at i + 1 checks each pair once and keeps a target from being compared with
            // itself, which would give a negative gap.
            for (size_t j = i + 1; j < targets.size(); ++j)
                EXPECT_GT(Gap(targets[i], targets[j]), margin) << i << "/" << j;
        }
        // The same physical size on both turns of one screen.
        TouchControls turned;
        // Swapping the sides keeps the shorter one the same, so a radius derived from the width
        // alone would fail here.
        turned.SetScreen(screen.height, screen.width, screen.dpi);
        EXPECT_FLOAT_EQ(turned.StickPixels().radius, c.StickPixels().radius);
        EXPECT_FLOAT_EQ(turned.ButtonPixels(TouchButton::X).radius, c.ButtonPixels(TouchButton::X).radius);
    }
}

TEST(TouchControlsStick, DeadZoneAndDirection) {
    struct Case {
        Vector2 offset;  // of the finger from the stick centre, in base radii, screen y down
        Vector2 axes;    // Horizontal, Vertical
        const char* keys;
    };
    // The expected axes fit a dead zone of 0.15 radii with the rest stretched to the full range: a
    // push of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. Without the stretch the axis would jump as
    // the finger leaves the dead zone. The diagonal has length 1, so it comes through unchanged
    // apart from the flipped y.
    const Case cases[] = {
        {{0.10f, 0.0f}, {0.0f, 0.0f}, ""},     // inside the dead zone
        {{0.0f, -0.575f}, {0.0f, 0.5f}, "w"},  // up on screen is +Vertical
        {{0.575f, 0.0f}, {0.5f, 0.0f}, "d"},  {{0.0f, 1.0f}, {0.0f, -1.0f}, "s"},
        {{-3.0f, 0.0f}, {-1.0f, 0.0f}, "a"},  // beyond the rim: full deflection
        {{0.6f, -0.8f}, {0.6f, 0.8f}, "wd"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << k.offset.x << ", " << k.offset.y);
        TouchControls c = Controls();
        Fingers f;
        // The finger has to land on the stick before it moves away. Put down directly at three
        // radii, it would begin outside the stick and not take it.
        f.Down(1, StickAt(c, 0.0f, 0.0f));
        c.Update(f.list);
        f.Next();
        f.Move(1, StickAt(c, k.offset.x, k.offset.y));
        c.Update(f.list);
        EXPECT_TRUE(c.IsStickHeld());
        EXPECT_NEAR(k.axes.x, c.StickAxes().x, 1e-4f);
        EXPECT_NEAR(k.axes.y, c.StickAxes().y, 1e-4f);
        // Matters for the offset of three radii: the finger is far outside, but the knob's offset,
        // also in base radii, is held to length 1.
        EXPECT_LE(std::hypot(c.KnobOffset().x, c.KnobOffset().y), 1.0f + 1e-5f) << "the knob stays in its base";
        KeySet keys;
        c.WriteKeys(keys);
        std::string got;
        // Both strings are built in the order of "wasd", so the comparison depends on which keys
        // are set and not on how the table spells them.
        for (char key : std::string("wasd"))
            if (keys.test(static_cast<size_t>(key)))
                got += key;
        std::string want;
        for (char key : std::string("wasd"))
            if (std::string(k.keys).find(key) != std::string::npos)
                want += key;
        EXPECT_EQ(want, got);
    }
}

TEST(TouchControlsFingers, EachFingerKeepsWhatItTookByItsId) {
    TouchControls c = Controls();
    Fingers f;
    f.Down(10, StickAt(c, 0.0f, -1.0f));  // thumb on the stick, pushed up
    f.Down(20, ButtonCentre(c, TouchButton::X));
    c.Update(f.list);
    EXPECT_TRUE(c.IsStickHeld());
    EXPECT_TRUE(c.IsPressed(TouchButton::X));
    EXPECT_TRUE(f.Get(10).capturedByControls);
    EXPECT_TRUE(f.Get(20).capturedByControls);

    // A third finger lands on the stick area: the stick stays with finger 10.
    f.Next();
    // Half a radius to the right of the centre. Had the stick followed this finger, the vertical
    // axis would fall to 0 instead of staying at 1.
    f.Down(30, StickAt(c, 0.5f, 0.0f));
    c.Update(f.list);
    EXPECT_FALSE(f.Get(30).capturedByControls);
    EXPECT_NEAR(1.0f, c.StickAxes().y, 1e-4f);

    // Finger 10 lifts: the stick lets go, X stays pressed by finger 20.
    f.Next();
    f.Up(10);
    c.Update(f.list);
    // Finger 30 is still resting on the stick area at this point. A freed stick does not pass to a
    // finger that is already down; only a new touch can take it.
    EXPECT_FALSE(c.IsStickHeld());
    EXPECT_EQ(0.0f, c.StickAxes().y);
    EXPECT_TRUE(c.IsPressed(TouchButton::X));

    // Finger 20 slides onto O: O is pressed, X no longer.
    f.Next();
    // A finger that began on a button may change to another by sliding, so X is released and O
    // pressed within the same Update.
    f.Move(20, ButtonCentre(c, TouchButton::O));
    c.Update(f.list);
    EXPECT_FALSE(c.IsPressed(TouchButton::X));
    EXPECT_TRUE(c.IsPressed(TouchButton::O));
}

TEST(TouchControlsFingers, AFingerThatBeganElsewhereBelongsToTheUi) {
    TouchControls c = Controls();
    Fingers f;
    f.Down(5, {kWidth * 0.5f, kHeight * 0.2f});  // top middle: a menu button, say
    c.Update(f.list);
    EXPECT_FALSE(f.Get(5).capturedByControls);
    f.Next();
    // The finger now rests right on Roll, yet ownership was settled when it went down, so dragging
    // out of a menu cannot trigger a roll.
    f.Move(5, ButtonCentre(c, TouchButton::Roll));
    c.Update(f.list);
    EXPECT_FALSE(c.IsPressed(TouchButton::Roll));
    EXPECT_FALSE(f.Get(5).capturedByControls);
}

TEST(TouchControlsFingers, SwitchedOffTheyTakeNothing) {
    TouchControls c = Controls();
    Fingers f;
    f.Down(1, ButtonCentre(c, TouchButton::X));
    c.Update(f.list);
    ASSERT_TRUE(c.IsPressed(TouchButton::X));
    c.SetEnabled(false);
    // Checked without another Update: switching off must release held buttons at once, or X would
    // stay pressed while the controls are hidden.
    EXPECT_FALSE(c.IsPressed(TouchButton::X));
    EXPECT_FALSE(c.IsVisible());
    f.Next();
    f.Down(2, ButtonCentre(c, TouchButton::O));
    c.Update(f.list);
    EXPECT_FALSE(c.IsPressed(TouchButton::O));
    EXPECT_FALSE(f.Get(2).capturedByControls);
}

TEST(TouchControlsFingers, HiddenWhileAGamepadIsInUse) {
    TouchControls c = Controls();
    EXPECT_TRUE(c.IsVisible());
    c.SetGamepadInUse(true);
    EXPECT_FALSE(c.IsVisible());
    c.SetGamepadInUse(false);
    EXPECT_TRUE(c.IsVisible());
}

// Runs the whole path from an injected pointer through the controls to the key state. Each case
// gets its own Runtime and follows a key through down, held and up; the mouse goes through the
// same path under its own pointer id.
TEST(TouchControlsInput, ButtonsAndMouseFeedTheHerosKeys) {
    struct Case {
        TouchButton button;
        int key;
        int64_t pointer;
    };
    const Case cases[] = {
        {TouchButton::X, 'j', 4}, {TouchButton::O, 'k', 5}, {TouchButton::Roll, Key::Space, Pointer::kMouseId}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        Runtime rt;
        InputSystem& input = rt.GetSubsystem<InputSystem>();
        // Must come before the button position is read, since the layout depends on the screen
        // size. An injected event also lists its phase before its position, unlike Pointer.
        input.SetScreenSize(kWidth, kHeight, 400.0f);
        const Vector2 at = input.Controls().ButtonPixels(k.button).centre;
        input.InjectPointer({k.pointer, PointerPhase::Began, at.x, at.y});
        rt.Step(1.0f / 60.0f);
        EXPECT_TRUE(Input::GetKeyDown(k.key));
        ASSERT_EQ(1u, Input::Pointers().size());
        EXPECT_TRUE(Input::Pointers()[0].capturedByControls);
        // No event is injected for this frame: a finger that stays put keeps its key held.
        rt.Step(1.0f / 60.0f);
        EXPECT_TRUE(Input::GetKey(k.key));
        input.InjectPointer({k.pointer, PointerPhase::Ended, at.x, at.y});
        rt.Step(1.0f / 60.0f);
        EXPECT_TRUE(Input::GetKeyUp(k.key));
    }
}

TEST(TouchControlsInput, ATapOnAButtonHoldsItsKeyForOneFrame) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    const Vector2 at = input.Controls().ButtonPixels(TouchButton::X).centre;
    input.InjectPointer({1, PointerPhase::Began, at.x, at.y});
    // Both events arrive before a single step. If the release were applied at once, the key would
    // never be seen as down, so it has to wait for the next step.
    input.InjectPointer({1, PointerPhase::Ended, at.x, at.y});
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown('j'));
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyUp('j'));
}

TEST(TouchControlsInput, TheStickDrivesTheAxesAndDirectionKeys) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    const auto stick = input.Controls().StickPixels();
    // Landing on the centre takes the stick without deflecting it, which is why the axis can be
    // compared with exactly 0.
    input.InjectPointer({1, PointerPhase::Began, stick.centre.x, stick.centre.y});
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0.0f, Input::GetAxis(Axis::Horizontal));
    input.InjectPointer({1, PointerPhase::Moved, stick.centre.x + stick.radius, stick.centre.y});
    rt.Step(1.0f / 60.0f);
    // One radius to the right is full deflection. The axis is read by name here and by enum
    // elsewhere, which covers both ways of asking.
    EXPECT_NEAR(1.0f, Input::GetAxis("Horizontal"), 1e-5f);
    EXPECT_EQ(0.0f, Input::GetAxis("Vertical"));
    EXPECT_TRUE(Input::GetKey('d'));
    input.InjectPointer({1, PointerPhase::Ended, stick.centre.x + stick.radius, stick.centre.y});
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0.0f, Input::GetAxis(Axis::Horizontal));
    EXPECT_TRUE(Input::GetKeyUp('d'));
}

TEST(TouchControlsInput, WithoutAButtonTableTheButtonsPressNothing) {
    // The table is shared by the whole program, so it is copied here and put back at the end. Keep
    // the checks in between non-fatal: a failing ASSERT would return early and leave later tests
    // with an empty table.
    const ry::ButtonMap installed = ry::ButtonMap::Current();
    ry::ButtonMap::Install(ry::ButtonMap());
    {
        // The inner scope ends this Runtime before the saved table is installed again.
        Runtime rt;
        InputSystem& input = rt.GetSubsystem<InputSystem>();
        const Vector2 at = input.Controls().ButtonPixels(TouchButton::X).centre;
        input.InjectPointer({1, PointerPhase::Began, at.x, at.y});
        rt.Step(1.0f / 60.0f);
        EXPECT_TRUE(input.Controls().IsPressed(TouchButton::X));  // the button is held ...
        EXPECT_FALSE(Input::AnyKey());                            // ... and means nothing
    }
    ry::ButtonMap::Install(installed);
}
