// The simple pause component (freeze, resume, back to the menu through the fade) and the
// step-by-step tutorial (first step at the start, one step at a time, the fade at the end).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/StopPanel.h"
#include "game/ui/Transition.h"
#include "game/ui/Tutorials.h"

namespace {
// Exercises the pause component and the tutorial component on bare objects whose public fields are
// filled in before the first frame. The outcome is read from the objects' active states, the time
// scale, the saved menu value and the scene fade. Both tests are one continuous sequence, so each
// call starts from the state the previous one left.
constexpr float kFrame = 1.0f / 60.0f;
}

TEST(StopPanel, OpenFreezesTheGameResumeLetsItRunAndBackMenuFadesToTheMenuOnItsMainPanel) {
    ry::Runtime rt;
    // Removes any earlier value, so the 1 found at the end must have come from BackMenu.
    ry::Prefs::DeleteKey("Menu");
    ry::GameObject* panel = rt.CreateGameObject("PausePanel");
    panel->SetActive(false);
    auto* stop = rt.CreateGameObject("Pause")->AddComponent<game::StopPanel>();
    stop->StopPanels = ry::Ref<ry::GameObject>(panel);
    rt.Step(kFrame);

    stop->OpenStopPanel();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(0.0f, ry::Time::TimeScale());
    // Taken after the freeze: thirty running frames would add half a second, and at time scale 0
    // they must add nothing.
    const float levelTime = ry::Time::TimeSinceLevelLoad();
    rt.StepFrames(30, kFrame);
    EXPECT_FLOAT_EQ(levelTime, ry::Time::TimeSinceLevelLoad());
    stop->ResumeGame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());

    // Pauses again so that BackMenu starts from a frozen game and has to set the time scale back
    // to 1 itself.
    stop->OpenStopPanel();
    EXPECT_TRUE(stop->CallByName("BackMenu"));
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());
    EXPECT_EQ(1, game::SavedProgress::GetInt(game::SavedProgress::Menu));
    EXPECT_TRUE(game::Transition::IsFading());
    EXPECT_EQ("MainMenu", game::Transition::FadingTo());
    ry::Prefs::DeleteKey("Menu");
}

TEST(Tutorial, StartsOnItsFirstStepShowsOneStepAtATimeAndFadesOutAtTheEnd) {
    ry::Runtime rt;
    auto* tutorial = rt.CreateGameObject("Tutorial")->AddComponent<game::Tutorials>();
    ry::GameObject* steps[3];
    // The order of adding is the step's number, counted from 0. No step is switched off here, so
    // the first frame has to hide the second and third.
    for (int i = 0; i < 3; ++i) {
        steps[i] = rt.CreateGameObject("Step" + std::to_string(i));
        tutorial->step.emplace_back(steps[i]);
    }
    tutorial->loadscene = "MainMenu";
    rt.Step(kFrame);
    EXPECT_TRUE(steps[0]->ActiveSelf());
    EXPECT_FALSE(steps[1]->ActiveSelf());
    EXPECT_FALSE(steps[2]->ActiveSelf());

    // Jumps past the middle step, and the next call goes back to it, so steps can be shown in any
    // order.
    tutorial->Next(2);
    EXPECT_FALSE(steps[0]->ActiveSelf());
    EXPECT_TRUE(steps[2]->ActiveSelf());
    EXPECT_TRUE(tutorial->CallByName("Next1"));
    EXPECT_TRUE(steps[1]->ActiveSelf());
    EXPECT_FALSE(steps[2]->ActiveSelf());
    {
        ry::LogCapture log;
        // The valid numbers are 0 to 2; step 1 is showing and must stay.
        tutorial->Next(7);
        EXPECT_TRUE(log.Contains("has no step 7"));
        EXPECT_TRUE(steps[1]->ActiveSelf()) << "a step that does not exist changes nothing";
    }
    // Moves on from the step now showing, 1 to 2, which also shows that the refused call did not
    // shift the position.
    EXPECT_TRUE(tutorial->CallByName("NextStep"));
    EXPECT_TRUE(steps[2]->ActiveSelf());

    EXPECT_TRUE(tutorial->CallByName("Finish"));
    EXPECT_TRUE(game::Transition::IsFading());
    EXPECT_EQ("MainMenu", game::Transition::FadingTo());
    ry::LogCapture quiet;  // "MainMenu" is not among this test's scenes
    rt.StepFrames(90, kFrame);
}
