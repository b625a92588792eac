// Footsteps: after all frame updates the hero plays a step sound every 0.40 to 0.43 s while
// walking, every 0.25 to 0.28 s while running, and none in any other motion.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;

namespace {

struct StepCase {
    const char* name;
    E_MotionType motion;
    int minSteps;
    int maxSteps;  // over 2 s
};

class PlayerFootsteps : public testing::TestWithParam<StepCase> {};

TEST_P(PlayerFootsteps, FollowTheMotionOfTheFrame) {
    const StepCase& c = GetParam();
    ry::Random::Seed(5);
    HeroScene scene;
    // The agent finds its audio source when it is created, so the source comes first.
    ry::GameObject* hero = ry::Instantiate(ry::Resources::Load("Prefabs/Figures/Hero"));
    ry::AudioSource* audio = hero->AddComponent<ry::AudioSource>();
    hero->AddComponent<AnimSetPlayer>();
    Agent* agent = hero->AddComponent<Agent>();
    agent->StepSounds = {ry::AudioClip::Load("step")};
    ASSERT_NE(agent->StepSounds[0], nullptr);
    {
        ry::LogCapture quiet;
        hero->AddComponent<Player>();
    }
    int steps = 0;
    int playing = 0;
    for (int frame = 0; frame < 120; ++frame) {
        agent->BlackBoard.MotionType = c.motion;  // what a movement state writes each frame
        scene.Frame();
        const int now = audio->OneShotsPlaying();
        if (now > playing)
            steps += now - playing;
        playing = now;
    }
    EXPECT_GE(steps, c.minSteps);
    EXPECT_LE(steps, c.maxSteps);
}

// A step is shorter than the gap to the next, so each one is seen starting.
INSTANTIATE_TEST_SUITE_P(Motions, PlayerFootsteps,
                         testing::Values(StepCase{"Walk", E_MotionType::Walk, 5, 5},
                                         StepCase{"Run", E_MotionType::Run, 7, 8},
                                         StepCase{"Attack", E_MotionType::Attack, 0, 0},
                                         StepCase{"Still", E_MotionType::None, 0, 0}),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
