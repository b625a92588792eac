// Lives: spending, adding and restoring them with the store flushed, the countdown that catches
// up with the time away on the wall clock, its "mm:ss" / "FULL" text, and the saved exit time.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Clock.h"
#include "tests/game/progress/ProgressFixture.h"

using namespace progresstest;
using game::InitScript;
using game::SavedProgress;

namespace {

class Lives : public ProgressTest {};

// The menu's lives: the manager, and the counter with its text.
struct LivesWorld : ProgressWorld {
    InitScript* lives = nullptr;
    game::LIFESAddCounter* counter = nullptr;
    ry::Text* text = nullptr;

    void Build() {
        lives = rt->CreateGameObject("Lives")->AddComponent<InitScript>();
        text = MakeText("LivesText");
        counter = rt->CreateGameObject("Counter")->AddComponent<game::LIFESAddCounter>();
        counter->text = ry::Ref<ry::Text>(text);
    }
    // Left the game `seconds` ago with `lifes` lives.
    void LeftAgo(double seconds, int lifes) {
        SavedProgress::SetInt(SavedProgress::Lifes, lifes);
        SavedProgress::SetString(SavedProgress::DateOfExit,
                                 ry::Clock::ToText(ry::Clock::AddSeconds(clock->Now(), -seconds)));
    }
};

TEST_F(Lives, TimeAwayCatchesUpOneLifeOrAllOfThem) {
    struct Case {
        double away;
        int lives;
        bool counting;
        float rest;  // seconds to the next life after the first frame
    };
    const Case cases[] = {
        {700.0, 5, false, 0.0f},                   // 700 > 300 x 2: all back, the countdown stays stopped
        {400.0, 4, true, 300.0f - kFrame},         // one life back (300 - 400 <= 1), the countdown restarts at 300
        {100.0, 3, true, 200.0f - 2.0f * kFrame},  // not enough for a life: 200 s to go (less the first frame, twice)
    };
    for (const Case& c : cases) {
        ResetLives();
        ry::Prefs::DeleteAll();
        LivesWorld w;
        w.LeftAgo(c.away, 3);
        w.Build();
        w.Frames(1);
        EXPECT_EQ(InitScript::Lifes, c.lives) << c.away << " s away";
        EXPECT_EQ(w.counter->startTimer, c.counting) << c.away << " s away";
        EXPECT_NEAR(InitScript::RestLifeTimer, c.rest, 1e-3f) << c.away << " s away";
        EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Lifes), c.lives) << "stored at once";
    }
}

TEST_F(Lives, TheTextShowsMinutesAndSecondsOrFull) {
    LivesWorld w;
    w.LeftAgo(0.0, 5);
    w.Build();
    w.Frames(1);
    EXPECT_EQ(w.text->GetText(), "FULL");
    EXPECT_FALSE(w.counter->startTimer) << "full lives do not count";

    InitScript::Lifes = 4;
    InitScript::RestLifeTimer = 65.5f + kFrame;
    w.counter->startTimer = true;
    w.Frames(1);
    EXPECT_EQ(w.text->GetText(), "01:05");
    EXPECT_EQ(InitScript::timeForReps, "01:05");
    w.rt->StepFrames(60 * 66, kFrame);
    EXPECT_EQ(InitScript::Lifes, 5) << "the countdown gave the life back";
    EXPECT_EQ(w.text->GetText(), "FULL");
}

// Away for more than one life's time but less than all: one life back, and the countdown
// restarts (a single catch-up gives at most one life unless it covers them all).
TEST_F(Lives, ACountdownAcrossAPauseCatchesUpWithTheTimeAway) {
    LivesWorld w;
    w.LeftAgo(0.0, 2);
    w.Build();
    w.Frames(60);
    EXPECT_TRUE(w.counter->startTimer);
    w.rt->SetPaused(true);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Lifes), 2);
    ry::DateTime saved;
    ASSERT_TRUE(ry::Clock::Parse(SavedProgress::GetString(SavedProgress::DateOfExit), saved));
    w.clock->Jump(650.0);  // the phone slept for almost eleven minutes
    w.Frames(1);
    w.rt->SetPaused(false);
    w.Frames(1);
    EXPECT_EQ(InitScript::Lifes, 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 300.0f - kFrame, 1e-3f);
    w.clock->Jump(1000.0);
    w.rt->SetPaused(true);
    w.Frames(1);
    w.rt->SetPaused(false);
    w.Frames(1);
    EXPECT_EQ(InitScript::Lifes, 5) << "away long enough for every missing life";
}

TEST_F(Lives, SpendingNeverLeavesANegativeCountAndCountsForQuestTen) {
    LivesWorld w;
    w.LeftAgo(0.0, 2);
    w.Build();
    w.lives->SpendLife(1);
    EXPECT_EQ(InitScript::Lifes, 1);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(10)), 1);
    w.lives->SpendLife(3);
    EXPECT_EQ(InitScript::Lifes, 0) << "a count above the lives left spends what is left";
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Lifes), 0);
    w.lives->SpendLife(1);
    EXPECT_EQ(InitScript::Lifes, 0);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::CheckQuest(10)), 2) << "no life, no start counted";

    InitScript::AddLife(9);
    EXPECT_EQ(InitScript::Lifes, 5) << "never above the cap";
    InitScript::AddLife(1);
    EXPECT_EQ(InitScript::Lifes, 5) << "not even one over it";
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Lifes), 5);
    InitScript::Lifes = 8;
    EXPECT_EQ(InitScript::GetLife(), 5);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Lifes), 5);
}

TEST_F(Lives, LeavingWritesTheExitTimeInTheOneFixedForm) {
    {
        LivesWorld w;
        w.LeftAgo(0.0, 3);
        w.Build();
        w.Frames(30);
        w.rt->SetPaused(true);
        const std::string text = SavedProgress::GetString(SavedProgress::DateOfExit);
        EXPECT_EQ(text, ry::Clock::ToText(w.clock->Now()));
        EXPECT_EQ(text.back(), 'Z');
        w.rt->SetPaused(false);
    }
    // The runtime's end switched the manager off: lives and exit time are stored.
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Lifes), 3);
    ry::DateTime parsed;
    EXPECT_TRUE(ry::Clock::Parse(SavedProgress::GetString(SavedProgress::DateOfExit), parsed));
}

TEST_F(Lives, AnExitTimeThatDoesNotReadCountsAsNowAndIsLogged) {
    ry::LogCapture log;
    LivesWorld w;
    SavedProgress::SetInt(SavedProgress::Lifes, 3);
    SavedProgress::SetString(SavedProgress::DateOfExit, "25/12/2026 13:08:40");
    w.Build();
    w.Frames(1);
    EXPECT_EQ(InitScript::Lifes, 3) << "no time counted for an unreadable date";
    EXPECT_TRUE(w.counter->startTimer);
    EXPECT_NEAR(InitScript::RestLifeTimer, 300.0f - kFrame, 1e-3f);
    EXPECT_TRUE(log.Contains("the saved exit time \"25/12/2026 13:08:40\" is not a date; counting from now"));
}

TEST_F(Lives, AClockSetBackMakesNoTimePass) {
    LivesWorld w;
    w.LeftAgo(-3600.0, 3);  // "left" an hour in the future
    w.Build();
    w.Frames(1);
    EXPECT_EQ(InitScript::Lifes, 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 300.0f - kFrame, 1e-3f) << "the countdown never grows past a life";
}

}  // namespace
