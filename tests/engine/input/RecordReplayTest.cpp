// Record and replay: a run replayed from its input log with the same seed is the same run, bit
// for bit, even with uneven frame times, taps, pointers, focus pauses and a bot's injections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScratchDirectory.h"

using namespace ry;

namespace {

// Records a run of a small component to an input log, replays the log in a fresh Runtime and
// compares the two traces row by row. Mover turns input, frame time and random draws into one Row
// per update. TheScript supplies scripted events, RecordRun adds live injections on top, and
// ReplayRun takes its input from the log alone. Both seed Random with 7 first, so that equal
// presses draw equal numbers. The remaining tests check the text of a log and how broken,
// shortened or unwritable ones are reported.
struct Row {
    int64_t frame = 0;
    float deltaTime = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    int downs = 0;
    int ups = 0;
    int pointers = 0;
    int uiTouches = 0;
    bool paused = false;
};

// Floats are compared by their bytes, because == would take 0.0 and -0.0 as equal. The fields are
// compared one by one, since a memcmp over the whole Row would also read the padding after the
// bool.
bool SameBits(const Row& a, const Row& b) {
    return a.frame == b.frame && std::memcmp(&a.deltaTime, &b.deltaTime, sizeof(float)) == 0 &&
           std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.z, &b.z, sizeof(float)) == 0 &&
           std::memcmp(&a.horizontal, &b.horizontal, sizeof(float)) == 0 &&
           std::memcmp(&a.vertical, &b.vertical, sizeof(float)) == 0 && a.downs == b.downs && a.ups == b.ups &&
           a.pointers == b.pointers && a.uiTouches == b.uiTouches && a.paused == b.paused;
}

// Plays like a tiny game: moves with the axes, draws a random number on every press.
class Mover : public Component {
public:
    std::vector<Row> trace;
    // Carried over from update to update, so x, z and the counters are running totals and an early
    // difference carries on into later rows.
    Row state;
    void OnUpdate() override {
        state.frame = Time::FrameCount();
        state.deltaTime = Time::DeltaTime();
        state.horizontal = Input::GetAxis(Axis::Horizontal);
        state.vertical = Input::GetAxis("Vertical");
        state.x += state.horizontal * 5.0f * Time::DeltaTime();
        state.z += state.vertical * 5.0f * Time::DeltaTime();
        // Each press draws from Random in the order of this list, so a lost, extra or shifted
        // press changes what later draws return. The char literals become int because a braced
        // list in a range-for needs a single element type.
        for (int key : {int{'j'}, int{'k'}, Key::Space, int{'w'}, int{'a'}, int{'s'}, int{'d'}, int{'1'}}) {
            if (Input::GetKeyDown(key)) {
                ++state.downs;
                state.x += Random::Value();
            }
            if (Input::GetKeyUp(key))
                ++state.ups;
        }
        state.pointers = static_cast<int>(Input::Pointers().size());
        for (const Pointer& p : Input::Pointers())
            if (p.phase == PointerPhase::Began && !p.capturedByControls) {
                ++state.uiTouches;
                state.z += p.x * 0.001f + Random::Range(0.0f, 1.0f);
            }
        trace.push_back(state);
    }
    // Only stores the flag; the next OnUpdate puts it into a row. Updates go on during a pause, as
    // the test expects a row for all 150 frames.
    void OnPause(bool paused) override { state.paused = paused; }
};

constexpr int kFrames = 150;
const float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 0.0125f, 0.4f};  // 0.4 s gets clamped

// Reads the button and stick positions in pixels, so the screen size has to be set before this is
// called.
InputScript TheScript(const InputSystem& input) {
    const Vector2 x = input.Controls().ButtonPixels(TouchButton::X).centre;
    const auto stick = input.Controls().StickPixels();
    InputScript s;
    s.KeyDown(3, 'j').KeyUp(9, 'j').Tap(12, Key::Space).Tap(13, Key::Space).KeyDown(20, '1').KeyUp(21, '1');
    // No float holds these decimals exactly, so the log must keep enough digits to give back the
    // same bits.
    s.SetAxis(5, Axis::Horizontal, 0.123456789f).SetAxis(40, Axis::Horizontal, -0.987654321f);
    s.SetAxis(60, Axis::Horizontal, 0.0f);
    s.AddPointer(30, {3, PointerPhase::Began, x.x, x.y}).AddPointer(33, {3, PointerPhase::Ended, x.x, x.y});
    s.AddPointer(50, {4, PointerPhase::Began, stick.centre.x, stick.centre.y});
    // The finger goes 0.31 radii sideways and one radius up, about 1.05 radii from the centre, so
    // it ends just outside the stick's circle.
    s.AddPointer(52, {4, PointerPhase::Moved, stick.centre.x + stick.radius * 0.31f, stick.centre.y - stick.radius});
    s.AddPointer(70, {4, PointerPhase::Ended, stick.centre.x, stick.centre.y});
    // Down and up in one frame, away from the controls: this is the one touch that uiTouches
    // counts.
    s.AddPointer(80, {9, PointerPhase::Began, 640.5f, 100.25f})
        .AddPointer(80, {9, PointerPhase::Ended, 641.0f, 100.0f});
    s.Pause(90, true).Pause(95, false);
    return s;
}

std::vector<Row> RecordRun(const std::string& path) {
    Random::Seed(7);
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    input.SetScreenSize(1280.0f, 720.0f);
    Mover* mover = rt.CreateGameObject("Mover")->AddComponent<Mover>();
    input.PlayScript(TheScript(input));
    std::string error;
    // Starts before the first Step, so that frame 1 is in the log.
    EXPECT_TRUE(input.StartRecording(path, error)) << error;
    // K is held for i = 0 to 3, 17 to 20 and so on up to 136 to 139, which makes nine presses.
    for (int i = 0; i < kFrames; ++i) {
        // The bot presses K in bursts and leans on the stick.
        input.SetVirtualKey('k', i % 17 < 4);
        input.SetVirtualAxis(Axis::Vertical, i > 100 ? std::sin(static_cast<float>(i) * 0.37f) : 0.0f);
        // D goes down and up before the next Step, a tap that falls wholly between two frames.
        if (i == 110) {
            input.SetVirtualKey('d', true);
            input.SetVirtualKey('d', false);
        }
        rt.Step(kFrameTimes[i % 5]);
    }
    // The log has to be complete before ReplayRun opens it, and stopping by hand gives a result
    // that can be checked.
    EXPECT_TRUE(input.StopRecording(error)) << error;
    // The trace is copied into the return value before rt is torn down, so the caller does not
    // depend on mover.
    return mover->trace;
}

std::vector<Row> ReplayRun(const std::string& path) {
    Random::Seed(7);
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    input.SetScreenSize(800.0f, 600.0f);  // the log's own screen size wins
    Mover* mover = rt.CreateGameObject("Mover")->AddComponent<Mover>();
    std::string error;
    EXPECT_TRUE(input.StartReplayFile(path, error)) << error;
    int guard = 0;
    // The guard ends the loop after 1500 frames if the script never finishes; the size check in
    // the test then fails instead of the test hanging.
    while (!input.IsScriptFinished() && guard++ < 10 * kFrames) {
        input.SetVirtualKey('j', guard % 2 == 0);  // live input must not leak into a replay
        // The step must come from the log: with a fixed 1/60 the second row would already differ,
        // as that frame was recorded with 1/30.
        rt.Step(input.NextFrameTime(1.0f / 60.0f));
    }
    return mover->trace;
}

}  // namespace

TEST(InputReplay, AReplayedRunIsBitIdentical) {
    inputtest::ScratchDirectory dir;
    const std::string path = dir.File("run.log");
    const std::vector<Row> recorded = RecordRun(path);
    const std::vector<Row> replayed = ReplayRun(path);

    // The run did something worth replaying.
    ASSERT_EQ(static_cast<size_t>(kFrames), recorded.size());
    // The bot's K bursts account for nine presses, so the rest has to come from other input.
    EXPECT_GT(recorded.back().downs, 15);
    EXPECT_EQ(1, recorded.back().uiTouches);  // the others landed on the touch controls
    EXPECT_NE(0.0f, recorded.back().x);
    EXPECT_NE(0.0f, recorded.back().z);
    // Row i belongs to frame i + 1, so these are frames 93 and 97, inside and after the pause that
    // lasts from 90 to 95.
    EXPECT_TRUE(recorded[92].paused);
    EXPECT_FALSE(recorded[96].paused);

    // An ASSERT, because the loop below indexes both vectors by the recorded size.
    ASSERT_EQ(recorded.size(), replayed.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        ASSERT_TRUE(SameBits(recorded[i], replayed[i])) << "frame " << (i + 1);
}

TEST(InputReplay, TheLogHoldsOnlyChanges) {
    inputtest::ScratchDirectory dir;
    const std::string path = dir.File("quiet.log");
    {
        Runtime rt;
        InputSystem& input = rt.GetSubsystem<InputSystem>();
        input.PlayScript(InputScript().KeyDown(10, 'w').KeyUp(20, 'w'));
        std::string error;
        ASSERT_TRUE(input.StartRecording(path, error)) << error;
        ASSERT_TRUE(input.Recorder()->SetMeta("seed", "7"));
        rt.StepFrames(30);
    }  // the runtime going away finishes the log
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Frame time and screen size appear once, at frame 1, and are not repeated over the equal
    // frames that follow. 119 is the code of 'w'.
    EXPECT_EQ(
        "ryvane-input 1\n"
        "meta seed 7\n"
        "1 dt 0.016666668\n"
        "1 screen 1280 720\n"
        "10 key 119 down\n"
        "20 key 119 up\n"
        "30 end\n",
        text.str());
}

TEST(InputReplay, ABrokenLogIsRefusedWithItsReason) {
    inputtest::ScratchDirectory dir;
    const std::string path = dir.File("broken.log");
    std::ofstream(path) << "ryvane-input 1\n5 key 106 sideways\n";
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    LogCapture log;
    std::string error;
    EXPECT_FALSE(input.StartReplayFile(path, error));
    EXPECT_NE(std::string::npos, error.find("broken.log:2: a key is 'down' or 'up'")) << error;
    EXPECT_TRUE(log.Contains("broken.log:2"));
    EXPECT_FALSE(input.IsReplaying());
}

TEST(InputReplay, ALogCutShortByACrashStillReplays) {
    inputtest::ScratchDirectory dir;
    const std::string path = dir.File("crash.log");
    std::ofstream(path) << "ryvane-input 1\n1 dt 0.016666668\n4 key 106 down\n";
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    LogCapture log;
    std::string error;
    // StartReplayFile takes a log without an end line and only logs the fact, while
    // InputLog::ReadRecording refuses such a file.
    ASSERT_TRUE(input.StartReplayFile(path, error)) << error;
    EXPECT_TRUE(log.Contains("has no end line"));
    rt.StepFrames(4);
    EXPECT_TRUE(Input::GetKeyDown('j'));
    // With no end line, the script is finished once its last entry, at frame 4, has been played.
    EXPECT_TRUE(input.IsScriptFinished());
}

TEST(InputRecording, UnwritablePlacesAreReported) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    std::string error;
    EXPECT_FALSE(input.StartRecording("/nonexistent/dir/run.log", error));
    EXPECT_NE(std::string::npos, error.find("cannot write the input log '/nonexistent/dir/run.log'")) << error;
}

TEST(InputRecording, AFullDiskIsAFailureNotASuccess) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    input.PlayScript(InputScript().KeyDown(1, 'j'));
    std::string error;
    // On Linux /dev/full opens normally and fails each write as if the disk were full, so the
    // error can only surface after the start.
    ASSERT_TRUE(input.StartRecording("/dev/full", error)) << error;
    LogCapture log;
    rt.StepFrames(3);
    EXPECT_FALSE(input.StopRecording(error));
    EXPECT_NE(std::string::npos, error.find("cannot write the input log '/dev/full'")) << error;
    EXPECT_TRUE(log.Contains("cannot write the input log"));
}

TEST(InputRecording, MetaOnlyBeforeTheFirstFrame) {
    inputtest::ScratchDirectory dir;
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    std::string error;
    ASSERT_TRUE(input.StartRecording(dir.File("m.log"), error));
    LogCapture log;
    // No frame has run yet, so it is the value with a space that gets refused here, not the
    // moment.
    EXPECT_FALSE(input.Recorder()->SetMeta("scene", "two words"));
    rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.Recorder()->SetMeta("seed", "1"));
    EXPECT_EQ(2, log.ErrorCount());
}
