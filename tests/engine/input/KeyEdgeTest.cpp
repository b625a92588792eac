// Key edges: down and up only in the frame the change arrived, held in between, taps never lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace ry;

namespace {

// "HDU" per frame: H held, D went down, U went up; '-' where not.
std::string StateOf(int code) {
    // Each letter has a fixed place, so a mismatch shows at once which of the three reads was
    // wrong: "HD-" is a key that went down in this frame and is held.
    std::string s = "---";
    if (Input::GetKey(code))
        s[0] = 'H';
    if (Input::GetKeyDown(code))
        s[1] = 'D';
    if (Input::GetKeyUp(code))
        s[2] = 'U';
    return s;
}

struct EdgeCase {
    const char* name;
    InputScript script;
    // Also sets how many frames the test steps, so the list must run on past the last change to
    // show that nothing follows it.
    std::vector<std::string> frames;  // expected state of 'j' after frames 1, 2, ...
};

std::vector<EdgeCase> EdgeCases() {
    std::vector<EdgeCase> cases;
    cases.push_back(
        {"PressHoldRelease", InputScript().KeyDown(2, 'j').KeyUp(5, 'j'), {"---", "HD-", "H--", "H--", "--U", "---"}});
    // Down and up both arrive in frame 3, yet the key reads held for that frame and the release
    // moves to frame 4. Applied at once, the two would cancel out and a game polling once a frame
    // would miss the tap.
    cases.push_back({"TapWithinOneFrame", InputScript().Tap(3, 'j'), {"---", "---", "HD-", "--U", "---"}});
    // The second down finds the key held already, so frame 2 reads "H--" and not "HD-".
    cases.push_back({"RepeatedDownIsNoNewEdge",
                     InputScript().KeyDown(1, 'j').KeyDown(2, 'j').KeyUp(3, 'j'),
                     {"HD-", "H--", "--U", "---"}});
    // All three changes fall in frame 1 and the last leaves the key down, so they show as a single
    // press with no release until frame 3.
    cases.push_back({"PressReleasePressInOneFrameStaysHeld",
                     InputScript().KeyDown(1, 'j').KeyUp(1, 'j').KeyDown(1, 'j').KeyUp(3, 'j'),
                     {"HD-", "H--", "--U"}});
    cases.push_back({"ReleaseOfAnUpKeyIsNoEdge", InputScript().KeyUp(2, 'j'), {"---", "---", "---"}});
    // Each tap is its own press: the second one waits until the first has shown its release.
    cases.push_back({"TwoTapsInARow", InputScript().Tap(1, 'j').Tap(2, 'j'), {"HD-", "--U", "HD-", "--U", "---"}});
    // Frame 2 is taken up by the release of the tap, so the press made in it shows in frame 3. The
    // release in frame 5 is not delayed.
    cases.push_back({"PressRightAfterATap",
                     InputScript().Tap(1, 'j').KeyDown(2, 'j').KeyUp(5, 'j'),
                     {"HD-", "--U", "HD-", "H--", "--U"}});
    return cases;
}

}  // namespace

TEST(InputKeys, EdgesArriveInTheRightFrames) {
    // The range-for keeps the returned vector alive for the whole loop, so the references into it
    // stay valid.
    for (EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        // Script frames are counted by the Runtime's steps, so each case needs its own to begin at
        // frame 1.
        Runtime rt;
        InputSystem& input = rt.GetSubsystem<InputSystem>();
        input.PlayScript(c.script);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            rt.Step(1.0f / 60.0f);
            EXPECT_EQ(c.frames[f], StateOf('j')) << "frame " << (f + 1);
        }
    }
}

TEST(InputKeys, OtherKeysAreUntouched) {
    Runtime rt;
    rt.GetSubsystem<InputSystem>().PlayScript(InputScript().KeyDown(1, 'j').KeyDown(1, Key::UpArrow));
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKey('j'));
    EXPECT_TRUE(Input::GetKey(Key::UpArrow));
    EXPECT_FALSE(Input::GetKey('k'));
    EXPECT_FALSE(Input::GetKey('w'));  // only keyboard arrows stand for the direction keys
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_TRUE(Input::AnyKeyDown());
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::AnyKey());
    // The keys are still held, but their down edge belonged to the frame before.
    EXPECT_FALSE(Input::AnyKeyDown());
}

TEST(InputKeys, CodesOutsideTheTableReadUp) {
    Runtime rt;
    rt.GetSubsystem<InputSystem>().PlayScript(InputScript().KeyDown(1, 'j'));
    rt.Step(1.0f / 60.0f);
    // One below the range, the end value Key::kCount, and one far past it. With 'j' held the table
    // is not all up, so the answers do not come from an empty state.
    for (int code : {-1, Key::kCount, 100000}) {
        EXPECT_FALSE(Input::GetKey(code));
        EXPECT_FALSE(Input::GetKeyDown(code));
        EXPECT_FALSE(Input::GetKeyUp(code));
    }
}

TEST(InputKeys, WithoutAnInputSystemEverythingReadsUp) {
    Runtime rt;
    // No GetSubsystem<InputSystem>() call comes before this step, so the static Input functions
    // must answer by themselves with up, zero and an empty list.
    rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetKey('j'));
    EXPECT_FALSE(Input::AnyKey());
    EXPECT_EQ(0.0f, Input::GetAxis("Horizontal"));
    EXPECT_TRUE(Input::Pointers().empty());
}

namespace {

// Sees what the game sees: the button table polls keys in OnUpdate.
class KeyWatcher : public Component {
public:
    int downs = 0;
    int heldFrames = 0;
    // With the default of -1 the press is never sent, but the release still goes out in frame 2
    // (-1 + 3). Releasing a key that is already up makes no edge, so the counts stay right.
    int injectOnFrame = -1;
    std::vector<int64_t> downFrames;
    void OnUpdate() override {
        // The reads come before the injection below, so the counters show the state that was
        // polled for this frame.
        if (Input::GetKeyDown(Key::Space)) {
            ++downs;
            downFrames.push_back(Time::FrameCount());
        }
        if (Input::GetKey(Key::Space))
            ++heldFrames;
        if (Time::FrameCount() == injectOnFrame)
            Input::SetVirtualKey(Key::Space, true);
        if (Time::FrameCount() == injectOnFrame + 3)
            Input::SetVirtualKey(Key::Space, false);
    }
};

}  // namespace

TEST(InputKeys, InjectedKeysShowAtTheNextPoll) {
    Runtime rt;
    rt.GetSubsystem<InputSystem>();
    KeyWatcher* w = rt.CreateGameObject("Watcher")->AddComponent<KeyWatcher>();
    w->injectOnFrame = 2;  // injected during frame 2's update: frame 3 sees it
    rt.StepFrames(8);
    // Fatal, because the next line reads downFrames[0], which exists only if a press was seen.
    ASSERT_EQ(1, w->downs);
    EXPECT_EQ(3, w->downFrames[0]);
    EXPECT_EQ(3, w->heldFrames);  // frames 3, 4, 5; released during 5, up in 6
}

TEST(InputKeys, InjectedTapBetweenFramesHoldsForOneFrame) {
    Runtime rt;
    rt.GetSubsystem<InputSystem>();
    KeyWatcher* w = rt.CreateGameObject("Watcher")->AddComponent<KeyWatcher>();
    rt.Step(1.0f / 60.0f);
    // Both calls fall between two polls, so the key is up again before anything reads it. The tap
    // has to be remembered: held in frame 2, released in frame 3.
    Input::SetVirtualKey(Key::Space, true);
    Input::SetVirtualKey(Key::Space, false);
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(1, w->downs);
    EXPECT_EQ(1, w->heldFrames);
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_EQ(1, w->heldFrames);
}

TEST(InputKeys, ScriptAndBotKeysCombine) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    input.PlayScript(InputScript().KeyDown(1, 'j').KeyUp(3, 'j'));
    rt.Step(1.0f / 60.0f);
    input.SetVirtualKey('j', true);  // the bot holds it too
    // Runs frames 2 to 4. The script lets go in frame 3, but the bot still holds the key, so there
    // is no up edge until the bot lets go as well, before frame 5.
    rt.StepFrames(3);
    EXPECT_TRUE(Input::GetKey('j')) << "held while any source holds it";
    input.SetVirtualKey('j', false);
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyUp('j'));
}

TEST(InputKeys, BadVirtualKeyIsReportedAndIgnored) {
    Runtime rt;
    LogCapture log;
    // The code is checked and reported even though this test never asks for an InputSystem.
    Input::SetVirtualKey(600, true);
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("virtual key code 600 is out of range"));
    EXPECT_FALSE(Input::AnyKey());
}
