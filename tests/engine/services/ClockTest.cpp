// The wall-clock seam: its text form, the frame-stepped readings of both providers, a lives-like
// countdown that catches up across a clock jump, and a replay of such a run.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputLog.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScratchDirectory.h"
#include "engine/services/ClockRecording.h"
#include "engine/services/FixedClock.h"
#include "engine/services/LocalClock.h"
#include "engine/services/Services.h"

using namespace ry;

namespace {

// DateTime counts microseconds from 1970-01-01T00:00:00Z, so a second is a million of them.
constexpr int64_t kSecond = 1000000;

// ---- text form ----

struct TextCase {
    int64_t microseconds;
    const char* text;
};

// Each case goes both ways, number to text and text to number. The values are whole seconds, since
// a fraction would not survive the trip.
TEST(ClockText, WritesAndReadsOneFixedForm) {
    const TextCase cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {951782400 * kSecond, "2000-02-29T00:00:00Z"},  // a leap day
        {1798761599 * kSecond, "2026-12-31T23:59:59Z"},
        {-1 * kSecond, "1969-12-31T23:59:59Z"},
        {4102444800 * kSecond, "2100-01-01T00:00:00Z"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Clock::ToText(DateTime{c.microseconds}), c.text);
        DateTime back;
        ASSERT_TRUE(Clock::Parse(c.text, back)) << c.text;
        EXPECT_EQ(back.microseconds, c.microseconds) << c.text;
    }
    // Sub-second parts are dropped: the text holds whole seconds.
    EXPECT_EQ(Clock::ToText(DateTime{5 * kSecond + 999999}), "1970-01-01T00:00:05Z");
    // One microsecond before 1970 belongs to the second before it. Cutting towards zero would give
    // 00:00:00 of the next day instead, so the rounding has to go towards the earlier second.
    EXPECT_EQ(Clock::ToText(DateTime{-1}), "1969-12-31T23:59:59Z");
}

// Besides other date styles, the list has near misses of the accepted form: a missing Z, an offset
// in its place, fields out of range, a day its month does not have, a sign or a letter among the
// digits, and a trailing space.
TEST(ClockText, RefusesEveryOtherForm) {
    const char* bad[] = {"",
                         "12/25/2026 13:08:40",
                         "25.12.2026 13:08:40",
                         "2026-12-25 13:08:40Z",
                         "2026-12-25T13:08:40",
                         "2026-12-25T13:08:40+01:00",
                         "2026-13-01T00:00:00Z",
                         "2026-02-30T00:00:00Z",
                         "2026-12-25T24:00:00Z",
                         "2026-12-25T13:60:00Z",
                         "2026-12-25T13:08:61Z",
                         "+026-12-25T13:08:40Z",
                         "2026-1a-25T13:08:40Z",
                         "2026-12-25T13:08:40Z "};
    for (const char* text : bad) {
        // 42 is a marker: a parser that stored its result before it had checked the whole text
        // would overwrite it.
        DateTime out{42};
        EXPECT_FALSE(Clock::Parse(text, out)) << text;
        EXPECT_EQ(out.microseconds, 42) << "left untouched: " << text;
    }
}

TEST(ClockText, SecondsBetweenTwoReadings) {
    const DateTime a{100 * kSecond};
    // The result is the second reading minus the first, so swapping the two turns the sign, as the
    // next check shows.
    EXPECT_DOUBLE_EQ(Clock::SecondsBetween(a, Clock::AddSeconds(a, 65.5)), 65.5);
    EXPECT_DOUBLE_EQ(Clock::SecondsBetween(Clock::AddSeconds(a, 700.0), a), -700.0);
}

// ---- providers ----

TEST(FixedClock, OneReadingPerFrameAdvancedByTheUnscaledFrameTime) {
    Runtime rt;
    Clock& clock = rt.ProvideService<Clock>(std::make_unique<FixedClock>());
    // Game code reads the time through Services::WallClock(), which must hand out the very object
    // given to the runtime.
    EXPECT_EQ(&Services::WallClock(), &clock);
    const DateTime start = clock.Now();
    EXPECT_EQ(start, FixedClock::kDefaultOrigin);
    rt.GetClock().timeScale = 0.25f;  // slow motion does not slow the wall clock
    // Both steps last 0.125 s, 0.25 s together. With timeScale applied the clock would have moved
    // only 0.0625 s. These fractions are exact in binary, so the sum can be compared tightly.
    rt.Step(0.5f * 0.25f);
    rt.Step(0.125f);
    const DateTime a = clock.Now();
    EXPECT_EQ(a, clock.Now()) << "every read of one frame gives the same value";
    EXPECT_DOUBLE_EQ(Clock::SecondsBetween(start, a), 0.25);
}

TEST(FixedClock, AJumpHoldsFromTheNextFrameAndIsReported) {
    Runtime rt;
    auto owned = std::make_unique<FixedClock>();
    // ProvideService returns a plain Clock, which is not enough for Jump and JumpListener, so the
    // concrete reference is taken before ownership moves. Moving the unique_ptr leaves the object
    // where it is.
    FixedClock& clock = *owned;
    rt.ProvideService<Clock>(std::move(owned));
    std::vector<std::pair<int64_t, DateTime>> jumps;
    clock.JumpListener = [&](int64_t frame, DateTime reading) { jumps.emplace_back(frame, reading); };
    rt.Step(0.25f);
    const DateTime before = clock.Now();
    clock.Jump(400.0);
    EXPECT_EQ(clock.Now(), before) << "the frame already read keeps its reading";
    rt.Step(0.25f);
    // The jump adds to the frame's own time: 400 + 0.25.
    EXPECT_DOUBLE_EQ(Clock::SecondsBetween(before, clock.Now()), 400.25);
    ASSERT_EQ(jumps.size(), 1u);
    // The jump was asked for after frame 1, so it shows up in frame 2, and the listener gets the
    // reading that already includes it.
    EXPECT_EQ(jumps[0].first, 2);
    EXPECT_EQ(jumps[0].second, clock.Now());
}

TEST(LocalClock, FollowsTheComputerWithinASecondAndJumpsBeyond) {
    DateTime real{1000 * kSecond};
    Runtime rt;
    // The time source is a lambda over the local variable, so the test moves the computer's time
    // by assigning to real.
    auto owned = std::make_unique<LocalClock>([&real] { return real; });
    LocalClock& clock = *owned;
    rt.ProvideService<Clock>(std::move(owned));
    std::vector<int64_t> jumpFrames;
    clock.JumpListener = [&](int64_t frame, DateTime) { jumpFrames.push_back(frame); };
    EXPECT_EQ(clock.Now(), real);
    // The computer runs a little fast: the reading keeps to the frames.
    real = Clock::AddSeconds(real, 0.85);
    // The computer has gained 0.85 s and the frame 0.25 s. The gap of 0.6 s is under a second, so
    // the reading moves by the frame time alone and no jump is reported.
    rt.Step(0.25f);
    EXPECT_DOUBLE_EQ(Clock::SecondsBetween(DateTime{1000 * kSecond}, clock.Now()), 0.25);
    EXPECT_TRUE(jumpFrames.empty());
    // The computer slept for an hour.
    real = Clock::AddSeconds(real, 3600.0);
    // Now the gap is about an hour, so the reading takes over the computer's time as it is, and
    // the listener hears of it in frame 2.
    rt.Step(0.1f);
    EXPECT_EQ(clock.Now(), real);
    ASSERT_EQ(jumpFrames.size(), 1u);
    EXPECT_EQ(jumpFrames[0], 2);
    // Someone set the computer's clock back a day.
    real = Clock::AddSeconds(real, -86400.0);
    rt.Step(0.1f);
    // A gap backwards is treated the same way: the reading may go down, so callers cannot count on
    // it only growing.
    EXPECT_EQ(clock.Now(), real);
    ASSERT_EQ(jumpFrames.size(), 2u);
    EXPECT_EQ(jumpFrames[1], 3);
}

// The probe looks for the clock from OnDestroy, which runs while the runtime is being torn down.
// The flag it writes to sits outside the inner block, so it can still be read when the runtime is
// gone.
TEST(RuntimeServices, AProviderOutlivesEveryObjectAndCanBeReplaced) {
    struct Probe : Component {
        bool* sawClock = nullptr;
        void OnDestroy() override { *sawClock = Runtime::Current().GetService<Clock>() != nullptr; }
    };
    bool sawClock = false;
    {
        Runtime rt;
        EXPECT_EQ(rt.GetService<Clock>(), nullptr);
        rt.ProvideService<Clock>(std::make_unique<FixedClock>(DateTime{kSecond}));
        // Providing a second clock replaces the first, so from here on only the newer reference is
        // used.
        Clock& second = rt.ProvideService<Clock>(std::make_unique<FixedClock>(DateTime{2 * kSecond}));
        EXPECT_EQ(rt.GetService<Clock>(), &second);
        EXPECT_EQ(second.Now().microseconds, 2 * kSecond);
        rt.CreateGameObject("Probe")->AddComponent<Probe>()->sawClock = &sawClock;
        rt.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(sawClock);
}

// ---- a lives-like countdown ----

// Five lives at most, one back every 300 s of wall-clock time; leaving the game remembers when,
// and coming back catches up with the time away, as the menu's lives do.
class LivesCountdown : public Component {
public:
    struct Row {
        int64_t frame = 0;
        int64_t now = 0;
        int lives = 0;
        double rest = 0.0;
        // The defaulted comparison takes rest as an exact double, so a replay has to repeat the
        // arithmetic to the last bit, not just come close.
        bool operator==(const Row&) const = default;
    };
    int lives = 3;
    // Seconds left until the next life; it stands at 300 while the lives are full.
    double rest = 300.0;
    DateTime leftAt;
    std::vector<Row> trace;

    void OnUpdate() override {
        const DateTime now = Services::WallClock().Now();
        if (lives < 5) {
            rest -= Time::UnscaledDeltaTime();
            if (rest <= 0.0) {
                ++lives;
                // Adding 300 rather than setting it keeps the overshoot: a rest of -0.01 becomes
                // 299.99, so long frames do not make the countdown drift.
                rest += 300.0;
            }
        }
        // The wall-clock reading goes into each row although the countdown itself does not use it,
        // so that a replay is also compared on the times it read.
        trace.push_back({Time::FrameCount(), now.microseconds, lives, rest});
    }
    void OnPause(bool paused) override {
        const DateTime now = Services::WallClock().Now();
        if (paused) {
            leftAt = now;
            return;
        }
        double away = Clock::SecondsBetween(leftAt, now);
        // The time needed to fill up is the rest of the current life plus 300 s for each further
        // one. With 3 lives and 299 s left that is 599 s, so 700 s away ends here, full and with a
        // fresh countdown.
        if (away > rest + 300.0 * (4 - lives)) {
            lives = 5;
            rest = 300.0;
            return;
        }
        // Spends the time away one life at a time. With 3 lives, 299 s left and 400 s away, the
        // first life uses 299 s, the remaining 101 s are less than the next 300, and the line
        // after the loop leaves a rest of 199 s.
        while (away >= rest && lives < 5) {
            away -= rest;
            rest = 300.0;
            ++lives;
        }
        rest -= away;
    }
};

TEST(ClockCountdown, CatchesUpWithTheTimeAwayOnTheFixedClock) {
    struct Case {
        double away;
        int lives;
        double rest;
    };
    // The 1.0 taken off is the second of play before leaving. With the lives full, the rest is
    // back at 300 whatever was played.
    const Case cases[] = {{100.0, 3, 200.0 - 1.0}, {400.0, 4, 200.0 - 1.0}, {700.0, 5, 300.0}};
    for (const Case& c : cases) {
        Runtime rt;
        auto owned = std::make_unique<FixedClock>();
        FixedClock& clock = *owned;
        rt.ProvideService<Clock>(std::move(owned));
        LivesCountdown* lives = rt.CreateGameObject("Lives")->AddComponent<LivesCountdown>();
        rt.StepFrames(60, 1.0f / 60.0f);  // one second of play
        rt.SetPaused(true);
        clock.Jump(c.away);
        // A jump holds only from the next frame, so one step has to come between it and the
        // return; without it the return would read the old time and find no time away. The step
        // adds a sixtieth of a second itself, which the tolerance below covers.
        rt.Step(1.0f / 60.0f);
        rt.SetPaused(false);
        EXPECT_EQ(lives->lives, c.lives) << c.away << " s away";
        EXPECT_NEAR(lives->rest, c.rest, 0.05) << c.away << " s away";
    }
}

// The clock jumps between frame `jumpAfter` and the next one.
std::vector<LivesCountdown::Row> RecordCountdown(const std::string& path, int jumpAfter) {
    Runtime rt;
    auto owned = std::make_unique<FixedClock>();
    FixedClock& clock = *owned;
    rt.ProvideService<Clock>(std::move(owned));
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    LivesCountdown* lives = rt.CreateGameObject("Lives")->AddComponent<LivesCountdown>();
    std::string error;
    // The recording is opened before the clock is attached to it, and both come before the first
    // step, so the log can begin with the clock's start.
    EXPECT_TRUE(input.StartRecording(path, error)) << error;
    ClockRecording::Record(clock, input);
    InputScript away;
    away.Pause(40, true).Pause(45, false);  // focus lost for a while
    input.PlayScript(std::move(away));
    // Uneven frame times on purpose: a replay that stepped at a steady rate instead of using the
    // logged times would end up with a different trace.
    const float frameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.05f};
    for (int i = 0; i < 90; ++i) {
        // i steps are already done at this point, so a jump at i = 42 is first seen in frame 43,
        // while the game is still paused.
        if (i == jumpAfter)
            clock.Jump(400.0);  // ... and the computer slept meanwhile
        rt.Step(frameTimes[i % 3]);
    }
    EXPECT_TRUE(input.StopRecording(error)) << error;
    // Returned as a copy, since the component goes away with the runtime at the end of this
    // function.
    return lives->trace;
}

std::vector<LivesCountdown::Row> ReplayCountdown(const std::string& path) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputLog::Read(path, script, error)) << error;
    Runtime rt;
    // The clock is built from the script first, because StartReplay below takes the script over by
    // move.
    rt.ProvideService<Clock>(ClockRecording::ReplayClock(script));
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    LivesCountdown* lives = rt.CreateGameObject("Lives")->AddComponent<LivesCountdown>();
    input.StartReplay(std::move(script));
    int guard = 0;
    // The count stops the loop after 1000 frames if the script never finishes, so a broken replay
    // fails on the trace size instead of hanging.
    while (!input.IsScriptFinished() && guard++ < 1000)
        rt.Step(input.NextFrameTime(1.0f / 60.0f));
    return lives->trace;
}

TEST(ClockReplay, AReplayAcrossAClockJumpReadsTheSameTimes) {
    // Both jumps fall between the pause in frame 40 and the return in frame 45, so each must count
    // as time away.
    const struct {
        int jumpAfter;
        const char* line;  // the jump's line in the log
    } cases[] = {
        {42, "43 clock "},  // first read by the frame's update
        {44, "45 clock "},  // first read on the return to the game, before the frame's input is logged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jumpAfter);
        inputtest::ScratchDirectory dir;
        const std::string path = dir.File("lives.log");
        const std::vector<LivesCountdown::Row> recorded = RecordCountdown(path, c.jumpAfter);
        ASSERT_EQ(recorded.size(), 90u);
        EXPECT_EQ(recorded.front().lives, 3);
        EXPECT_EQ(recorded.back().lives, 4) << "400 s away gave a life back";

        // The log holds the clock's start and its one jump.
        std::ifstream in(path);
        std::string line;
        std::vector<std::string> clockLines;
        while (std::getline(in, line))
            if (line.find(" clock ") != std::string::npos)
                clockLines.push_back(line);
        ASSERT_EQ(clockLines.size(), 2u);
        EXPECT_EQ(clockLines[0], "meta clock " + std::to_string(FixedClock::kDefaultOrigin.microseconds));
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        EXPECT_EQ(clockLines[1].rfind(c.line, 0), 0u) << clockLines[1];

        const std::vector<LivesCountdown::Row> replayed = ReplayCountdown(path);
        ASSERT_EQ(replayed.size(), recorded.size());
        // Stops at the first frame that differs, as the rows after it would most likely differ
        // too.
        for (size_t i = 0; i < recorded.size(); ++i)
            ASSERT_TRUE(replayed[i] == recorded[i]) << "frame " << recorded[i].frame;
    }
}

}  // namespace
