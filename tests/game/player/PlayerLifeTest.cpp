// The hero's life around the fight: healing to full health, death and the way back to the menu,
// the stopped mode of a teleport, and lever use when the hero walks into a lever's trigger.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerObject.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;
using player_test::kFrame;
using OrderType = AgentOrder::E_OrderType;

namespace {

TEST(PlayerHealing, RaisesFortyToAHundredInAboutOnePointEightFiveSecondsAfterTheWait) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.Frame();
    BlackBoard& bb = scene.agent->BlackBoard;
    // The expected times below are worked out for a maximum of 100, so a different one ends the
    // test here.
    ASSERT_EQ(bb.MaxHealth, 100);
    bb.Health = 40.0f;
    scene.player->HealToFullHealth();

    int frames = 0;
    // Both hold frame numbers counted from 1, and -1 means that the event has not been seen yet.
    int firstRise = -1;
    int full = -1;
    float highest = 0.0f;
    // Gives up after 600 frames, or 10 s, so a hero who never heals fails at the assert below and
    // does not hang the test.
    while (frames < 600 && full < 0) {
        scene.Frame();
        ++frames;
        highest = std::max(highest, bb.Health);
        if (firstRise < 0 && bb.Health > 40.0f)
            firstRise = frames;
        if (bb.Health >= 100.0f)
            full = frames;
    }
    ASSERT_GT(full, 0);
    // The wait is 90 frames. The tolerance of two and a half frames, about 0.04 s, covers the
    // frames lost to starting the routine.
    EXPECT_NEAR(firstRise * kFrame, 1.5f, 2.5f * kFrame);
    // 61 points (the missing 60 and one more) at 33 per second.
    EXPECT_NEAR((full - firstRise + 1) * kFrame, 61.0f / 33.0f, 2.5f * kFrame);
    // Half a second more lets the routine finish. Health may pass 100 by up to one point on the
    // way but must end at exactly 100.
    scene.Frames(30);
    EXPECT_LE(highest, 101.0f);
    EXPECT_EQ(bb.Health, 100.0f);
    EXPECT_EQ(scene.player->RunningRoutineCount(), 0);
}

TEST(PlayerHealing, ADeadHeroIsNotHealed) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.Frame();
    scene.player->HealToFullHealth();
    // The healing is started while the hero lives, and he dies during its 1.5 s wait. The routine
    // must therefore look at his health after the wait, not just at the start.
    scene.agent->BlackBoard.Health = 0.0f;
    ry::LogCapture log;
    // 200 frames are 3.3 s: long enough for a heal to show, and still short of the 4 s after which
    // death leads to the menu.
    scene.Frames(200);
    EXPECT_EQ(scene.agent->BlackBoard.Health, 0.0f);
}

TEST(PlayerDeath, GameOverIsLoggedOnceAndTheMenuLoadsFourSecondsLater) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.Frame();
    ry::LogCapture log;
    scene.agent->BlackBoard.Health = 0.0f;
    scene.Frames(234);  // 3.9 s
    // The hero has been dead for all 234 frames, so a count of 1 shows that death is handled once
    // and not on each frame.
    EXPECT_EQ(log.Count("Game Over"), 1);
    EXPECT_NE(scene.rt.ActiveScene().Name(), "MainMenu");
    EXPECT_FALSE(scene.rt.QuitRequested());
    // 234 and 12 frames make 246, or 4.1 s, just past the 4 s delay.
    scene.Frames(12);  // 4.1 s
    // The menu scene loads or, in a build without it, the run ends cleanly (not as a failure) and
    // says why.
    const bool loaded = scene.rt.ActiveScene().Name() == "MainMenu";
    if (!loaded) {
        EXPECT_FALSE(ry::SceneManager::SceneExists("MainMenu"));
        EXPECT_TRUE(scene.rt.QuitRequested());
        EXPECT_EQ(scene.rt.ExitCode(), 0);
        EXPECT_EQ(log.Count("no scene 'MainMenu' to go back to"), 1);
    }
}

TEST(PlayerStop, ATeleportStopsTheHeroAndIgnoresItsButtons) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.Frame();
    // One strike before the teleport puts an input into the progress, so there is something for
    // the stop to empty.
    scene.Tap('j');
    scene.FreeSlot();
    ASSERT_EQ(scene.player->ComboProgress().size(), 1u);
    Teleport* teleport = scene.rt.CreateGameObject("Teleport")->AddComponent<Teleport>();
    scene.player->Teleport(teleport);
    EXPECT_TRUE(scene.agent->BlackBoard.Stop());
    EXPECT_EQ(scene.agent->BlackBoard.TeleportDestination.Get(), teleport);
    EXPECT_TRUE(scene.agent->WorldState.GetWSProperty(E_PropKey::E_TELEPORT)->GetBool());
    EXPECT_TRUE(scene.player->Control().enableInput);  // the controls were reset after the stop

    // Input is enabled again at this point, so what holds the keys back has to be the stop itself.
    scene.Hold('j');
    scene.Hold('w');
    scene.Frames(5);
    EXPECT_TRUE(scene.player->ComboProgress().empty());
    EXPECT_EQ(scene.Order(), OrderType::E_STOPMOVE);
    const auto& strikes = scene.player->StrikesIssued();
    // The one entry above zero is entry 0 with a count of 1, from the tap before the teleport. The
    // held J has added nothing.
    EXPECT_EQ(std::count_if(strikes.begin(), strikes.end(), [](int n) { return n > 0; }), 1);  // only the first
    EXPECT_EQ(strikes[0], 1);
}

TEST(PlayerStop, StoppingThroughTheBlackboardSwitchesTheButtonsOff) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.Frame();
    scene.agent->BlackBoard.SetStop(true);
    // Checked without a frame in between: setting the stop must reach the player's controls within
    // the call.
    EXPECT_FALSE(scene.player->Control().enableInput);
    scene.agent->BlackBoard.SetStop(false);
    // Clearing the stop is therefore not enough to give the controls back. They have to be reset
    // separately, as Teleport does in the test above.
    EXPECT_FALSE(scene.player->Control().enableInput);  // false does not switch them back on
}

class PlayerLever : public testing::Test {
protected:
    void SetUp() override {
        scene.MakeBareHero();
        scene.Frame();
        lever = scene.rt.CreateGameObject("Lever");
        lever->GetTransform().SetPosition(ry::Vector3(3.0f, 0.0f, 3.0f));
        trigger = lever->AddComponent<ry::SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(1.0f);
        // The entry point is left unset here. Tests that need it set it themselves, and the last
        // test depends on its absence.
        use = lever->AddComponent<TriggerObject>();
        entry = scene.rt.CreateGameObject("Entry", &lever->GetTransform());
        // This is a world position although the entry is a child of the lever. Taken as an offset
        // from the lever it would land at (6, 0, 5), and the hero would not end up at (3, 0, 2).
        entry->GetTransform().SetPosition(ry::Vector3(3.0f, 0.0f, 2.0f));
        entry->GetTransform().SetRotation(ry::Math::Euler(0.0f, 90.0f, 0.0f));
    }
    HeroScene scene;
    ry::GameObject* lever = nullptr;
    ry::SphereCollider* trigger = nullptr;
    TriggerObject* use = nullptr;
    ry::GameObject* entry = nullptr;
};

TEST_F(PlayerLever, WalkingIntoALeverStartsItsUseAtTheEntryPoint) {
    use->entryTransform = ry::Ref<ry::Transform>(&entry->GetTransform());
    // Called directly, without physics or a frame, so the move to the entry point, the turn and
    // the order must all be done when it returns.
    scene.player->OnTriggerEnter(*trigger);
    EXPECT_FALSE(scene.player->useMode);
    EXPECT_NEAR(ry::Math::Distance(scene.agent->Position(), ry::Vector3(3.0f, 0.0f, 2.0f)), 0.0f, 1e-5f);
    // DeltaAngle compares around the circle, so 90 and -270 degrees count as the same facing.
    EXPECT_NEAR(ry::Math::DeltaAngle(scene.player->GetTransform().EulerAngles().y, 90.0f), 0.0f, 0.01f);
    EXPECT_EQ(scene.Order(), OrderType::E_USE);
    EXPECT_EQ(scene.agent->BlackBoard.InteractionObject.Get(), use);
    EXPECT_EQ(scene.agent->BlackBoard.Interaction, E_InteractionType::On);

    // Until the lever gives the controls back, presses only empty the combo.
    scene.Hold('j');
    scene.Frames(3);
    EXPECT_TRUE(scene.player->ComboProgress().empty());
    EXPECT_EQ(scene.Order(), OrderType::E_USE);
}

TEST_F(PlayerLever, TheControllerEnteringTheTriggerVolumeUsesTheLever) {
    use->entryTransform = ry::Ref<ry::Transform>(&entry->GetTransform());
    // The hero stands at the centre of the trigger and the frames must raise the event by
    // themselves, which tests the path through physics that the direct call above leaves out.
    scene.player->GetTransform().SetPosition(ry::Vector3(3.0f, 0.0f, 3.0f));
    scene.Frames(3);
    EXPECT_FALSE(scene.player->useMode);
    EXPECT_EQ(scene.Order(), OrderType::E_USE);
}

TEST_F(PlayerLever, ALeverWithoutEntryPointOrAnyOtherColliderIsIgnored) {
    // useMode is true in normal play and goes false when a lever takes over, so true at the end
    // means that neither collider started a use.
    scene.player->OnTriggerEnter(*trigger);  // no entry point
    ry::GameObject* wall = scene.rt.CreateGameObject("Wall");
    // The box belongs to an object without a TriggerObject, so there is nothing to use.
    auto* box = wall->AddComponent<ry::BoxCollider>();
    scene.player->OnTriggerEnter(*box);
    EXPECT_TRUE(scene.player->useMode);
    EXPECT_NE(scene.Order(), OrderType::E_USE);
}

}  // namespace
