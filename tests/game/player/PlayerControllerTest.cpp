// The clip-test controller of a bare hero model: idle and walk under the stick, and J / K playing
// a strike framed by drawing and sheathing the sword, back to idle once the clips are over.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "game/player/playerController.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;
using Status = playerController::Player_Status;

namespace {

class PlayerControllerTest : public testing::Test {
protected:
    void SetUp() override {
        model = ry::Instantiate(ry::Resources::Load("Prefabs/Figures/Hero"));
        ASSERT_NE(model, nullptr);
        auto* controller = model->AddComponent<ry::CharacterController>();
        controller->SetCenter(ry::Vector3(0.0f, 0.9f, 0.0f));
        anim = model->GetComponent<ry::Animation>();
        test = model->AddComponent<playerController>();
        scene.Frame();
    }
    void TearDown() override { ry::Input::System().ClearVirtual(); }

    HeroScene scene;
    ry::GameObject* model = nullptr;
    ry::Animation* anim = nullptr;
    playerController* test = nullptr;
};

TEST_F(PlayerControllerTest, IdlesAndWalksUnderTheStick) {
    EXPECT_EQ(playerController::Instance(), test);
    EXPECT_EQ(test->status, Status::PS_Idle);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    ry::Input::System().SetVirtualAxis(ry::Axis::Vertical, 1.0f);
    scene.Frames(30);
    EXPECT_EQ(test->status, Status::PS_Walk);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_GT(model->GetTransform().Position().z, 0.5f);  // 3 units a second along its facing
    ry::Input::System().SetVirtualAxis(ry::Axis::Vertical, 0.0f);
    ry::Input::System().SetVirtualAxis(ry::Axis::Horizontal, 1.0f);
    scene.Frames(18);  // 5 degrees a frame
    EXPECT_NEAR(model->GetTransform().EulerAngles().y, 90.0f, 0.5f);
    EXPECT_EQ(test->status, Status::PS_Idle);
}

TEST_F(PlayerControllerTest, JStrikesFramedBySwordClipsAndReturnsToIdle) {
    ry::LogCapture log;
    scene.Tap('j');
    EXPECT_TRUE(log.Contains("左键攻击"));
    EXPECT_EQ(test->status, Status::PS_AttackX);
    EXPECT_TRUE(test->IsCounting());
    bool struck = false;
    for (int i = 0; i < 600 && test->status != Status::PS_Idle; ++i) {
        struck = struck || anim->IsPlaying("attackX");
        scene.Frame();
    }
    EXPECT_TRUE(struck);
    EXPECT_EQ(test->status, Status::PS_Idle);
    EXPECT_FALSE(test->IsCounting());
}

TEST_F(PlayerControllerTest, OnceNothingPlaysIdleComesBackExactlyAtTheJudgeTime) {
    // Frames of an eighth of a second add up exactly to the quarter-second judge time.
    constexpr float kEighth = 0.125f;
    test->judgeTime = 0.25f;
    scene.Hold('j');
    scene.Frame(kEighth);  // the strike starts; the count starts with the next frame
    scene.Release('j');
    anim->Stop();  // the clips are cut short: only the judge time holds the strike
    scene.Frame(kEighth);
    EXPECT_EQ(test->status, Status::PS_AttackX);
    scene.Frame(kEighth);
    EXPECT_EQ(test->status, Status::PS_Idle) << "a quarter second has passed";
    EXPECT_FALSE(test->IsCounting());
}

TEST_F(PlayerControllerTest, KStrikesWithOAndKeysDuringAStrikeAreIgnored) {
    ry::LogCapture log;
    scene.Tap('k');
    EXPECT_TRUE(log.Contains("右键攻击"));
    EXPECT_EQ(test->status, Status::PS_AttackO);
    scene.Frames(20);  // "idle" has faded out under "showSword"
    scene.Tap('j');    // not idling: ignored
    EXPECT_FALSE(log.Contains("左键攻击"));
    EXPECT_EQ(test->status, Status::PS_AttackO);
}

}  // namespace
