// The first-run screen: a new install shows the dialog and writes the starting values; Yes fades
// into the next scene and is remembered; No goes on at once and shows the dialog again next time.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/Transition.h"
#include "tests/game/progress/ProgressFixture.h"

using namespace progresstest;
using game::SavedProgress;
using game::SplashScreen;

namespace {

// Starts the splash component in a small world and checks which way it goes on and what it leaves
// in the saved progress. FirstRun adds nothing to its base and only gives the tests their suite
// name. SplashWorld wires the component and plants old progress before any frame runs, so a test
// that wants a later run must set the first-time flag before building it. The tests then step the
// first frame and answer the dialog by calling Yes or No by name.
class FirstRun : public ProgressTest {};

struct SplashWorld : ProgressWorld {
    SplashScreen* splash = nullptr;
    ry::GameObject* dialog = nullptr;
    SplashWorld() {
        dialog = MakePanel("Dialog", false);
        splash = rt->CreateGameObject("Splash")->AddComponent<SplashScreen>();
        splash->NextScreen = "Empty";
        splash->dialog = ry::Ref<ry::GameObject>(dialog);
        // Neither value is zero, so the first-run test can see both reset to 0 and the later-run
        // test can see the quest level kept at 2.
        SavedProgress::SetInt(SavedProgress::Menu, 1);
        SavedProgress::SetInt(SavedProgress::QuestLevel(3), 2);
    }
    // The first frame; the dialog as it stands after it (false once it is hidden or gone).
    bool FirstFrameShowsTheDialog() {
        // On a later run the next scene loads within this frame and takes the dialog with it. The
        // Ref then turns false, where the plain pointer would be left dangling.
        const ry::Ref<ry::GameObject> shown(dialog);
        Frames(1);
        return shown && shown->ActiveSelf();
    }
};

TEST_F(FirstRun, ANewInstallShowsTheDialogAndWritesTheStartingValues) {
    SplashWorld w;
    EXPECT_TRUE(w.FirstFrameShowsTheDialog());
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::RyvaneDamageLevel), 4);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::RyvaneHeathLevel), 3);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::RyvaneCriticalLevel), 2);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Lifes), 5);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(SavedProgress::GetInt(SavedProgress::QuestLevel(n)), 0) << n;
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::Menu), 0);

    w.splash->CallByName("Yes");
    // The fade has only begun, so the old scene and its dialog still exist and can be read.
    EXPECT_FALSE(w.dialog->ActiveSelf());
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::IsFirsttime), 1);
    EXPECT_TRUE(game::Transition::IsFading()) << "Yes fades";
    EXPECT_EQ(game::Transition::FadingTo(), "Empty");
    w.rt->StepFrames(90, kFrame);
    EXPECT_EQ(w.rt->ActiveScene().Name(), "Empty");
}

TEST_F(FirstRun, NoGoesOnWithoutAFadeAndAsksAgainNextTime) {
    {
        // The block ends this world before the next one is built, so that only the saved progress
        // carries over.
        SplashWorld w;
        ASSERT_TRUE(w.FirstFrameShowsTheDialog());
        w.splash->CallByName("No");
        EXPECT_FALSE(w.dialog->ActiveSelf());
        EXPECT_FALSE(game::Transition::IsFading());
        // The scene is replaced only at the end of this frame, which is why the dialog could still
        // be read above.
        w.Frames(1);
        EXPECT_EQ(w.rt->ActiveScene().Name(), "Empty") << "loaded at the end of the frame";
        EXPECT_EQ(SavedProgress::GetInt(SavedProgress::IsFirsttime), 0);
    }
    SplashWorld again;
    EXPECT_TRUE(again.FirstFrameShowsTheDialog()) << "the dialog shows again";
}

TEST_F(FirstRun, ALaterRunSkipsTheDialogAndKeepsTheProgress) {
    SavedProgress::SetInt(SavedProgress::IsFirsttime, 1);
    // 7 differs from the starting value of 4, so a rewrite on a later run would show.
    SavedProgress::SetInt(SavedProgress::RyvaneDamageLevel, 7);
    SplashWorld w;
    EXPECT_FALSE(w.FirstFrameShowsTheDialog());
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::RyvaneDamageLevel), 7);
    EXPECT_EQ(SavedProgress::GetInt(SavedProgress::QuestLevel(3)), 2);
    EXPECT_EQ(w.rt->ActiveScene().Name(), "Empty") << "straight on, no fade";
    EXPECT_FALSE(game::Transition::IsFading());
}

}  // namespace
