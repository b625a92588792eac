// What a scene needs before it plays is made with the load, not in its first frame: the hero's
// animation machine has its states, the HUD its spare combo icons, the effects their disappear
// copies for the scene's enemies; the first frame then makes no objects at all.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/effects/CombatEffectsManager.h"
#include "game/player/MainPanelCtrl.h"
#include "game/player/Player.h"

using namespace game;

namespace {

class SceneFirstFrame : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneFirstFrame, TheLoadMakesWhatTheSceneNeedsAndTheFirstFrameMakesNoObjects) {
    ry::Runtime rt;
    ry::LogCapture log;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow(GetParam(), error)) << error;

    const Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    const AnimComponent* anim = player->GetComponent<AnimComponent>();
    ASSERT_TRUE(anim && anim->FSM);
    EXPECT_EQ(anim->FSM->StateCount(), AnimFSMPlayer::kStateCount) << "the hero's states are built";
    ASSERT_NE(MainPanelCtrl::Instance(), nullptr);
    const CombatEffectsManager* fx = CombatEffectsManager::Instance();
    ASSERT_NE(fx, nullptr);
    const int disappear = fx->Disappear.MadeCount();
    EXPECT_GT(disappear, CombatEffectsManager::kDisappearCount) << "grown for the scene's enemies";

    const int objects = ry::Object::LiveCount();
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(ry::Object::LiveCount(), objects) << "the first frame made or lost objects";
    EXPECT_EQ(fx->Disappear.MadeCount(), disappear);
    rt.StepFrames(2);
    EXPECT_EQ(MainPanelCtrl::Instance()->ProgressIconCount(), 0) << "the spare icons are parked, not shown";
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneFirstFrame, ::testing::Values("Sandbox", "TestLevel"));

}  // namespace
