// Reactions to being hurt: the injury's push (10 x Impuls, fading over half the clip) and turn (an
// enemy towards a named attacker, never the hero), a repeated injury; the death's slide and turn,
// its refusal of everything after it; the knockdown's phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AnimStateScene.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "game/agent/ActionDeath.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/ActionKnockdown.h"
#include "game/anim/AnimFSMEnemyPeasant.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimStateDeath.h"
#include "game/anim/AnimStateInjury.h"
#include "game/anim/AnimStateKnockdown.h"
#include "support/CaseName.h"

using namespace anim_state_test;
using game::ActionFactory;
using game::ActionHandle;
using game::Agent;

namespace {

// Hero and peasant run different state machines with their own enums, so the same reaction has a
// separate index in each. Comparing a hero with kInjury or a peasant with kHeroInjury would test
// an unrelated number.
constexpr int kHeroInjury = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_INJURY);
constexpr int kHeroDeath = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_DEATH);
constexpr int kInjury = static_cast<int>(game::AnimFSMEnemyPeasant::E_MyAnimState::injury);
constexpr int kDeath = static_cast<int>(game::AnimFSMEnemyPeasant::E_MyAnimState::death);
constexpr int kKnockdown = static_cast<int>(game::AnimFSMEnemyPeasant::E_MyAnimState::knockdown);

// The returned handle keeps the action in use for as long as a test holds it. A test that later
// counts ActionsInUse must drop its copies first. A null attacker stands for an injury with no
// known source.
ActionHandle<game::ActionInjury> Injury(const ry::Vector3& impuls, Agent* attacker = nullptr) {
    ActionHandle<game::ActionInjury> injury = ActionFactory::Create<game::ActionInjury>();
    injury->Impuls = impuls;
    injury->Attacker = ry::Ref<Agent>(attacker);
    return injury;
}

ActionHandle<game::ActionDeath> Death(const ry::Vector3& impuls, Agent* attacker = nullptr) {
    ActionHandle<game::ActionDeath> death = ActionFactory::Create<game::ActionDeath>();
    death->Impuls = impuls;
    death->Attacker = ry::Ref<Agent>(attacker);
    return death;
}

// Expected times are derived from the clip the figure really has, so they follow a change of the
// asset. The clip must exist on the figure, because the state is dereferenced directly.
float ClipLength(Agent& agent, const char* clip) {
    return agent.GetComponent<ry::Animation>()->GetState(clip)->Length();
}

// ---- injury ----

struct PushCase {
    const char* what;
    ry::Vector3 impuls;
};

class InjuryPush : public testing::TestWithParam<PushCase> {};

TEST_P(InjuryPush, PushesTenTimesTheImpulsFadingToNothingOverHalfTheClip) {
    const PushCase& c = GetParam();
    StateScene s;
    // The hero starts at yaw 0 on the origin, and the start position is read back instead of
    // assumed, so the later difference holds just the movement caused by the injury.
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    const ry::Vector3 start = hero->Position();
    StateScene::Give(*hero, Injury(c.impuls));
    ASSERT_EQ(StateScene::Current(*hero), kHeroInjury);
    // The clip is the hero's front injury (Katana, Front); the push lasts half of it.
    const float length = ClipLength(*hero, "injuryFrontSword");
    const float pushTime = 0.5f * length;
    // Repeats the push as a sum over frames: the speed starts at 10 and falls linearly to 0 at
    // pushTime. The first sample is taken one frame in, and the clamp makes the sample past the
    // end add 0 where it would otherwise subtract.
    float expected = 0.0f;
    for (float t = kFrame; t < pushTime + kFrame; t += kFrame)
        expected += 10.0f * (1.0f - std::min(t, pushTime) / pushTime) * kFrame;
    // Three spare frames let the push run out completely before the distance is measured. Extra
    // time does no harm, since the speed has reached zero by then.
    s.RunUntil(StateScene::Now() + pushTime + 3.0f * kFrame);
    const ry::Vector3 moved = hero->Position() - start;
    // The vertical part is removed so that settling on the ground does not count as push. The
    // distance scales with the length of Impuls: half an impulse must give half of the expected
    // sum.
    EXPECT_NEAR(ry::Math::Magnitude(ry::Math::ProjectOnPlane(moved, ry::Math::Up())),
                expected * ry::Math::Magnitude(c.impuls), 0.03f)
        << c.what;
    // About 2.5 x the clip length for a unit push.
    if (ry::Math::Magnitude(c.impuls) == 1.0f) {
        // The integral of the fading speed is 10 x pushTime / 2, which is 2.5 x length. Sampling
        // at the end of each frame falls short of it by at most 5 x 1/60 = 0.083, and the
        // tolerance of 0.1 covers that.
        EXPECT_NEAR(expected, 2.5f * length, 0.1f);
    }
}

// GoogleTest accepts neither spaces nor duplicates in parameter names, so the description goes
// through testcase::Name and must differ from case to case.
INSTANTIATE_TEST_SUITE_P(Cases, InjuryPush,
                         testing::Values(PushCase{"no impulse", {0.0f, 0.0f, 0.0f}},
                                         PushCase{"a unit impulse back", {0.0f, 0.0f, -1.0f}},
                                         PushCase{"a unit impulse to the side", {1.0f, 0.0f, 0.0f}},
                                         PushCase{"half an impulse", {0.0f, 0.0f, 0.5f}}),
                         [](const auto& info) { return testcase::Name(info.param.what); });

TEST(Injury, TheHeroNeverTurnsAndAnEnemyTurnsTowardsANamedAttacker) {
    StateScene s;
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(5.0f, 0.0f, 0.0f));
    Agent* attacker = s.Make(Kind::Swordsman, "Attacker", ry::Vector3(2.5f, 0.0f, -3.0f));
    // Both figures get the same attacker and a zero impulse, so a difference in yaw can come just
    // from how hero and enemy treat the attacker.
    StateScene::Give(*hero, Injury(ry::Math::Zero(), attacker));
    StateScene::Give(*peasant, Injury(ry::Math::Zero(), attacker));
    ASSERT_EQ(StateScene::Current(*peasant), kInjury);
    // 40 frames are about 0.67 s, which leaves some margin after the half second the turn takes.
    s.Frames(40);
    EXPECT_NEAR(YawOf(*hero), 0.0f, 1e-3f);
    // The peasant faces the attacker (down and to the left of it): RotationSmooth 2 turns it there in 0.5 s.
    const ry::Vector3 toAttacker = ry::Math::Normalized(attacker->Position() - peasant->Position());
    // The offset to the attacker is (-2.5, 0, -3), a yaw of about -140 degrees. That is far from
    // the starting yaw of 0, so a peasant that did not turn fails, and far enough from 180 that
    // the sign cannot flip.
    EXPECT_NEAR(YawOf(*peasant), ry::Math::Yaw(toAttacker), 0.5f);
}

TEST(Injury, EndsAfterExactlyOneClipAndASecondInjuryRestartsIt) {
    StateScene s;
    Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f));
    StateScene::Give(*peasant, Injury(ry::Math::Zero()));
    // The state object is reused for the repeated injury, so this one reference shows the action
    // and end time of the first injury now and those of the second later.
    auto& injury = StateScene::State<game::AnimStateInjury>(*peasant, kInjury);
    // The first injury leaves MotionType at None, a repeated one at Injury.
    EXPECT_EQ(peasant->BlackBoard.MotionType, game::E_MotionType::None);
    // This extra handle keeps the first action readable after the state has replaced it. It is
    // released further down, before the count of actions in use.
    ActionHandle<game::ActionInjury> first = injury.Action;
    const float firstEnd = injury.EndOfStateTime;
    s.Frames(10);
    StateScene::Give(*peasant, Injury(ry::Math::Zero()));
    // The replaced injury ends as a success, not as a failure: the second one takes over instead
    // of being refused.
    EXPECT_TRUE(first->IsSuccess());
    EXPECT_EQ(peasant->BlackBoard.MotionType, game::E_MotionType::Injury);
    EXPECT_GT(injury.EndOfStateTime, firstEnd);
    const float end = injury.EndOfStateTime;
    first = nullptr;
    // The loop stops one second after the expected end, so a state that fails to finish gives a
    // failed check below and not an endless test.
    while (StateScene::Current(*peasant) == kInjury && StateScene::Now() < end + 1.0f)
        s.Frames(1);
    EXPECT_GE(StateScene::Now(), end);
    // The state notices its end on a frame boundary, so it may leave a little late. Two frames is
    // the limit, and the check before it rules out leaving early.
    EXPECT_LT(StateScene::Now(), end + 2.0f * kFrame);
    EXPECT_EQ(peasant->BlackBoard.MotionType, game::E_MotionType::None);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

// ---- death ----

TEST(Death, WithAnAttackerTheBodySlidesAlongItsFacingAndTurnsToFaceIt) {
    StateScene s;
    Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f));
    Agent* attacker = s.Make(Kind::Hero, "Attacker", ry::Vector3(-1.5f, 0.0f, 0.0f), 90.0f);  // faces +X
    // Impuls points along Z while the attacker faces X. The two position checks can therefore tell
    // which of them drove the slide: 1 in x from the facing, or 5 in z from the impulse.
    StateScene::Give(*peasant, Death(ry::Vector3(0.0f, 0.0f, 5.0f), attacker));
    ASSERT_EQ(StateScene::Current(*peasant), kDeath);
    s.Frames(120);
    EXPECT_NEAR(peasant->Position().x, 1.0f, 0.05f);  // one unit along the attacker's facing
    EXPECT_NEAR(peasant->Position().z, 0.0f, 0.02f);  // Impuls is not used with an attacker
    EXPECT_NEAR(YawOf(*peasant), -90.0f, 0.5f);       // facing it
    EXPECT_FALSE(peasant->Controller->GetDetectCollisions());
}

TEST(Death, WithoutAnAttackerTheBodySlidesByImpulsAndKeepsItsFacing) {
    struct Row {
        ry::Vector3 impuls;
        bool blocksWhileSliding;  // a body that does not slide stops blocking others at once
    };
    // The first row has no slide and the second slides 0.8 units, which is the value of Impuls
    // taken as a distance. An injury, by contrast, uses Impuls as a factor on its speed.
    const Row rows[] = {{{0.0f, 0.0f, 0.0f}, false}, {{0.8f, 0.0f, 0.0f}, true}};
    for (const Row& r : rows) {
        StateScene s;
        Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f), 30.0f);
        StateScene::Give(*peasant, Death(r.impuls));
        // Read before a single frame has run, so this shows what entering the state does to the
        // collisions. The check after 120 frames shows that the sliding body stops blocking too.
        EXPECT_EQ(peasant->Controller->GetDetectCollisions(), r.blocksWhileSliding) << r.impuls.x;
        s.Frames(120);
        EXPECT_NEAR(peasant->Position().x, r.impuls.x, 0.05f);
        EXPECT_NEAR(YawOf(*peasant), 30.0f, 1e-3f);
        EXPECT_FALSE(peasant->Controller->GetDetectCollisions());
        EXPECT_EQ(StateScene::Current(*peasant), kDeath);
    }
}

TEST(Death, NeverFinishesAndRefusesASecondDeathAndEveryOtherAction) {
    StateScene s;
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    StateScene::Give(*hero, Death(ry::Math::Zero()));
    ASSERT_EQ(StateScene::Current(*hero), kHeroDeath);
    auto& death = StateScene::State<game::AnimStateDeath>(*hero, kHeroDeath);
    ActionHandle<game::ActionDeath> first = death.Action;

    // The impulse of 3 along x is a marker: if the refused death still had an effect, the position
    // check after the wait would see the body move.
    ActionHandle<game::ActionDeath> second = Death(ry::Vector3(3.0f, 0.0f, 0.0f));
    StateScene::Give(*hero, second);
    EXPECT_TRUE(second->IsFailed());
    // The refusal must also leave the running action in place. Swapping it would lose the death
    // that the state is holding.
    EXPECT_EQ(death.Action, first);
    ActionHandle<game::ActionInjury> arrow = Injury(ry::Vector3(0.0f, 0.0f, 1.0f));
    StateScene::Give(*hero, arrow);
    EXPECT_TRUE(arrow->IsFailed());
    StateScene::Give(*hero, ActionFactory::Create(ActionFactory::E_Type::E_ROLL));
    // Five seconds give a wrongly accepted roll or an expiring death state time to show.
    s.Frames(300);
    EXPECT_EQ(StateScene::Current(*hero), kHeroDeath);
    EXPECT_FALSE(death.IsFinished());
    EXPECT_NEAR(hero->Position().x, 0.0f, 1e-3f);
    // The test drops its own handles so that the count below sees just what the state machine
    // still holds.
    second = nullptr;
    arrow = nullptr;
    first = nullptr;
    EXPECT_EQ(s.ActionsInUse(), 1);  // the death the body lies in
}

// ---- knockdown ----

TEST(Knockdown, FallsLiesForItsTimeWithoutCollisionsAndGetsUp) {
    StateScene s;
    Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f));
    ActionHandle<game::ActionKnockdown> knockdown = ActionFactory::Create<game::ActionKnockdown>();
    knockdown->Time = 1.0f;
    knockdown->Impuls = ry::Vector3(0.0f, 0.0f, -1.0f);
    StateScene::Give(*peasant, knockdown);
    ASSERT_EQ(StateScene::Current(*peasant), kKnockdown);
    auto& state = StateScene::State<game::AnimStateKnockdown>(*peasant, kKnockdown);
    EXPECT_EQ(peasant->BlackBoard.MotionType, game::E_MotionType::Knockdown);
    // The fall phase ends at 0.9 of the clip, and the time on the ground is counted from there.
    // With Time = 1 the peasant starts to get up at start + fall + 1.
    const float fall = 0.9f * ClipLength(*peasant, "knockdown");
    const float start = StateScene::Now();
    // The extra 1.5 frames step safely over the phase change, which takes place on a frame
    // boundary.
    s.RunUntil(start + fall + 1.5f * kFrame);
    EXPECT_EQ(state.State, game::AnimStateKnockdown::E_State::Loop);
    EXPECT_FALSE(peasant->Controller->GetDetectCollisions());
    // The slide happens during the fall and covers Impuls as a distance, one unit backwards, so it
    // is complete once the loop phase has begun.
    EXPECT_NEAR(peasant->Position().z, -1.0f, 0.05f);
    s.RunUntil(start + fall + 1.0f + 1.5f * kFrame);
    EXPECT_EQ(state.State, game::AnimStateKnockdown::E_State::End);
    // Collisions come back when getting up begins, not when the state ends.
    EXPECT_TRUE(peasant->Controller->GetDetectCollisions());
    // The length of the last phase is not computed here; the loop waits for it, but for no more
    // than 200 frames, about 3.3 s. Index 0 is the state the machine falls back to.
    for (int i = 0; i < 200 && StateScene::Current(*peasant) == kKnockdown; ++i)
        s.Frames(1);
    EXPECT_EQ(StateScene::Current(*peasant), 0);
    EXPECT_TRUE(knockdown->IsSuccess());
    knockdown = nullptr;
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST(Knockdown, AFigureWithoutItsClipsIsKnockedDownWhereItStands) {
    ry::LogCapture log;  // the missing clips are reported
    StateScene s;
    // The override has to be set before Make, which builds the figure from it.
    s.figureOverride = "Prefabs/Figures/Hero";  // no knockdown clips
    Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f));
    ActionHandle<game::ActionKnockdown> knockdown = ActionFactory::Create<game::ActionKnockdown>();
    knockdown->Time = 0.5f;
    knockdown->Impuls = ry::Vector3(0.0f, 0.0f, -1.0f);
    StateScene::Give(*peasant, knockdown);
    ASSERT_EQ(StateScene::Current(*peasant), kKnockdown);
    for (int i = 0; i < 30; ++i) {
        s.Frames(1);
        // Checked after each frame and with ASSERT, so the failure names the first frame in which
        // the position broke. Without a clip the fall has no length, and an interpolation over it
        // could divide by zero.
        ASSERT_TRUE(std::isfinite(peasant->Position().x) && std::isfinite(peasant->Position().z)) << "frame " << i;
    }
    // Impuls asks for one unit backwards, yet the peasant must stay: with no fall phase there is
    // no time to slide in.
    EXPECT_NEAR(peasant->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(peasant->Position().z, 0.0f, 1e-3f);
    EXPECT_FALSE(log.Contains("non-finite")) << "no slide over a zero time was tried";
    knockdown = nullptr;
}

TEST(Knockdown, ASecondKnockdownIsRefusedAndADeathWhileDownIsFinal) {
    ry::LogCapture log;
    StateScene s;
    Agent* peasant = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f));
    ActionHandle<game::ActionKnockdown> first = ActionFactory::Create<game::ActionKnockdown>();
    first->Time = 2.0f;
    StateScene::Give(*peasant, first);
    ActionHandle<game::ActionKnockdown> second = ActionFactory::Create<game::ActionKnockdown>();
    StateScene::Give(*peasant, second);
    EXPECT_TRUE(log.Contains("obsolete AgentActionBlock arrived"));
    EXPECT_TRUE(second->IsFailed());
    auto& state = StateScene::State<game::AnimStateKnockdown>(*peasant, kKnockdown);
    StateScene::Give(*peasant, Death(ry::Math::Zero()));
    // The knockdown state handles the death itself by switching to its own Death phase. The
    // machine does not change to kDeath, which is why the index checked at the end is still
    // kKnockdown.
    EXPECT_EQ(state.State, game::AnimStateKnockdown::E_State::Death);
    EXPECT_EQ(peasant->BlackBoard.MotionType, game::E_MotionType::Death);
    EXPECT_FALSE(peasant->Controller->GetDetectCollisions());
    ActionHandle<game::ActionInjury> injury = Injury(ry::Math::Zero());
    StateScene::Give(*peasant, injury);
    EXPECT_TRUE(injury->IsFailed());
    // 300 frames are 5 s, well past the 2 s of the first knockdown, so a body that still followed
    // the old timer would have got up by now.
    s.Frames(300);
    EXPECT_EQ(StateScene::Current(*peasant), kKnockdown);
    EXPECT_EQ(state.State, game::AnimStateKnockdown::E_State::Death);
}

}  // namespace
