// Level buttons: the open and done markers by the saved progress of the world, and a start that
// spends a life, records the level played and fades into it — or, with no life left, does not.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GlobalValue.h"
#include "game/level/MainMenu_Level.h"
#include "game/progress/InitScript.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/Transition.h"

using game::SavedProgress;

namespace {

// One step is 1/60 s, so the 90 frames run after a start are 1.5 s and the 30 after a refused one
// are half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Saved values are reached through static calls and belong to no Runtime, so a test clears them on
// entry and again on exit. A key that a new case writes has to join this list, or its value
// carries over into the next case.
void ClearKeys() {
    for (const char* key : {"1", "2", "WorldReached", "Lifes", "CheckQuest10", "RestLifeTimer", "DateOfExit"})
        ry::Prefs::DeleteKey(key);
}

struct LevelButton {
    game::MainMenu_Level* button = nullptr;
    ry::GameObject* locked = nullptr;
    ry::GameObject* finished = nullptr;
};

// The marker's starting state is set before the button gets its first step. Row one of the table
// relies on this: a finish marker that starts on must still be on for a level above the reached
// one.
LevelButton MakeButton(ry::Runtime& rt, int world, int level, bool finishedOn) {
    LevelButton b;
    ry::GameObject* o = rt.CreateGameObject("Level" + std::to_string(level));
    b.locked = rt.CreateGameObject("Locked", &o->GetTransform());
    // Starting grey at 0.4 makes white detectable: a red channel of 1.0 can then only come from
    // the button.
    b.locked->AddComponent<ry::Image>()->SetColor({0.4f, 0.4f, 0.4f, 1.0f});
    b.finished = rt.CreateGameObject("FinishObj", &o->GetTransform());
    b.finished->SetActive(finishedOn);
    b.button = o->AddComponent<game::MainMenu_Level>();
    b.button->worldNumber = world;
    b.button->levelNumber = level;
    b.button->loadscene = "Level" + std::to_string(level);
    b.button->Locked = ry::Ref<ry::GameObject>(b.locked);
    b.button->FinishObj = ry::Ref<ry::GameObject>(b.finished);
    return b;
}

}  // namespace

TEST(LevelButton, ShowsWhichLevelsAreOpenAndWhichAreDone) {
    struct Case {
        const char* name;
        int world;
        int level;
        // A value of -1 here or in the next field means that the key is not written at all, which
        // is different from a saved 0.
        int reachedInWorld;  // saved under the world's number
        int worldReached;
        bool finishedBefore;
        bool locked;  // `Locked` marker on: the level is open
        bool finished;
        bool white;
    };
    // Row one: level 3 is above the saved 2, so the open marker goes off and its image turns
    // white. Row four: world 2 has 5 saved under its own number, yet its level 1 stays closed
    // because the world reached is 1, and the image stays grey.
    const Case cases[] = {
        {"above the reached level", 1, 3, 2, 1, true, false, true, false},
        {"the newest unlocked level", 1, 2, 2, 1, false, true, false, false},
        {"an earlier level", 1, 1, 2, 1, false, true, true, true},
        {"a level of a world not reached", 2, 1, 5, 1, false, false, false, false},
        {"nothing saved: level 1 is open", 1, 1, -1, -1, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearKeys();
        if (c.reachedInWorld >= 0)
            SavedProgress::SetInt(SavedProgress::WorldLevel(c.world), c.reachedInWorld);
        if (c.worldReached >= 0)
            SavedProgress::SetInt(SavedProgress::WorldReached, c.worldReached);
        // The progress is saved before the button is made, because the markers are read after a
        // single step.
        ry::Runtime rt;
        LevelButton b = MakeButton(rt, c.world, c.level, c.finishedBefore);
        rt.Step(kFrame);
        EXPECT_EQ(c.locked, b.locked->ActiveSelf());
        EXPECT_EQ(c.finished, b.finished->ActiveSelf());
        EXPECT_EQ(c.white, b.locked->GetComponent<ry::Image>()->GetColor().r == 1.0f);
    }
    ClearKeys();
}

TEST(LevelButton, AStartSpendsALifeRecordsTheLevelAndFadesIntoIt) {
    ClearKeys();
    ry::Runtime rt;
    rt.CreateGameObject("Lives")->AddComponent<game::InitScript>();
    game::InitScript::Lifes = 2;
    LevelButton b = MakeButton(rt, 1, 2, false);
    rt.Step(kFrame);
    // Zeroing both values first proves that the 1 and 2 checked below were written by the start.
    game::GlobalValue::worldPlaying = 0;
    game::GlobalValue::levelPlaying = 0;
    // Starting by name ties this test to the string as well as to the method; the test below calls
    // the method directly.
    EXPECT_TRUE(b.button->CallByName("LoadScene"));
    EXPECT_EQ(1, game::InitScript::GetLife());
    EXPECT_EQ(1, SavedProgress::GetInt(SavedProgress::Lifes)) << "the life is spent in the saved progress too";
    EXPECT_EQ(1, game::GlobalValue::worldPlaying);
    EXPECT_EQ(2, game::GlobalValue::levelPlaying);
    EXPECT_TRUE(game::Transition::IsFading());
    EXPECT_EQ("Level2", game::Transition::FadingTo());
    ry::LogCapture quiet;  // "Level2" is not a scene of this test
    rt.StepFrames(90, kFrame);
    ClearKeys();
}

TEST(LevelButton, WithNoLifeLeftAStartNeitherSpendsNorLoads) {
    ClearKeys();
    ry::Runtime rt;
    rt.CreateGameObject("Lives")->AddComponent<game::InitScript>();
    game::InitScript::Lifes = 0;
    LevelButton b = MakeButton(rt, 1, 1, false);
    rt.Step(kFrame);
    // The 7 is a marker value that no button here carries, so finding it unchanged shows that the
    // refused start recorded nothing.
    game::GlobalValue::levelPlaying = 7;
    b.button->LoadScene();
    EXPECT_EQ(0, game::InitScript::GetLife());
    EXPECT_EQ(7, game::GlobalValue::levelPlaying);
    EXPECT_FALSE(game::Transition::IsFading());
    rt.StepFrames(30, kFrame);
    EXPECT_FALSE(rt.QuitRequested());
    ClearKeys();
}
