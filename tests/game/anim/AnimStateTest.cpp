// The animation state base: ground-following moves through the character controller, ground
// probes, cross-fades that restart a playing clip, blends, and the sword-trail and dust routines.
// A probe subclass opens the protected helpers; it carries no behaviour of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimState.h"

namespace {

// Three fixtures each build a runtime with one character carrying an Animation and an Agent, and
// call the state's helpers directly on a probe, with no state machine in between. The move tests
// compare positions before and after a call on a floor of boxes. The fade tests read how far a
// clip has run from the x of a moving bone. The trail tests start ShowTrail as a routine on the
// agent, step frames, and watch the tint alpha and the active flags. Level time moves on only when
// a test steps the runtime, so durations are counted in frames of 1/60 s.
constexpr float kFrame = 1.0f / 60.0f;

// The public using-declarations only change the access of the protected members, so a test call
// runs the base code itself with no wrapper in between.
class HelperProbe : public game::AnimState {
public:
    using AnimState::AnimState;
    using AnimState::Blend;
    using AnimState::CrossFade;
    using AnimState::IsGroundThere;
    using AnimState::Move;
    using AnimState::MoveEx;
    using AnimState::MoveTo;
    using AnimState::ShowTrail;
    // Hands out a copy of the pointer, so a test can compare the transform found but cannot
    // replace it.
    ry::Transform* Root() const { return RootPlacement; }
};

// Ground (layer 10) x, z in [-3, 3] with its top at 0; a wall across z 1.8..2.2; a ground floor 2.5
// below on the -X side, one 4.5 below on the +X side; a box of another layer on the -Z side.
class AnimStateMoveTest : public testing::Test {
protected:
    // Builds the floor first and the character last. A box's top is its centre plus half its
    // height: Ground -0.5 + 0.5 = 0, ShallowFloor -3 + 0.5 = -2.5, DeepFloor -5 + 0.5 = -4.5.
    // NotGround has its top at 0 like Ground and differs in its layer, so it separates tests of
    // contact from tests of layer.
    void SetUp() override {
        Box("Ground", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f}, 10);
        Box("Wall", {0.0f, 1.5f, 2.0f}, {6.0f, 3.0f, 0.4f}, 0);
        Box("ShallowFloor", {-5.0f, -3.0f, 0.0f}, {4.0f, 1.0f, 6.0f}, 10);
        Box("DeepFloor", {5.0f, -5.0f, 0.0f}, {4.0f, 1.0f, 6.0f}, 10);
        Box("NotGround", {0.0f, -0.5f, -5.0f}, {6.0f, 1.0f, 4.0f}, 0);

        body = rt.CreateGameObject("Hero");
        auto* controller = body->AddComponent<ry::CharacterController>();
        // A centre at 0.9 with a height of 1.8 puts the bottom of the capsule at 0.9 - 0.9 = 0, so
        // the object's position is the point at its feet.
        controller->SetCenter({0.0f, 0.9f, 0.0f});
        controller->SetRadius(0.35f);
        controller->SetHeight(1.8f);
        anim = body->AddComponent<ry::Animation>();
        agent = body->AddComponent<game::Agent>();
        // The probe takes references to both components, so they have to be added first.
        probe = std::make_unique<HelperProbe>(*anim, *agent);
        rt.Step(kFrame);
    }
    // The position is the centre and the size the full extent: the wall at z 2.0 with size 0.4
    // covers 1.8 to 2.2.
    void Box(const char* name, ry::Vector3 position, ry::Vector3 size, int layer) {
        ry::GameObject* o = rt.CreateGameObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->AddComponent<ry::BoxCollider>()->SetSize(size);
    }
    // Writes the transform directly, without a controller move, so no wall or floor limits where a
    // case starts.
    void Place(ry::Vector3 p) { body->GetTransform().SetPosition(p); }
    ry::Vector3 Where() const { return body->GetTransform().Position(); }

    // Declared first and so destroyed last: the probe goes before the objects it refers to.
    ry::Runtime rt;
    ry::GameObject* body = nullptr;
    ry::Animation* anim = nullptr;
    game::Agent* agent = nullptr;
    std::unique_ptr<HelperProbe> probe;
};

// One table row for both move tests. The slide flag matters to Move alone; the MoveEx test does
// not pass it on.
struct MoveCase {
    const char* what;
    ry::Vector3 start;
    ry::Vector3 displacement;
    bool slide;
    bool accepted;
};

TEST_F(AnimStateMoveTest, MoveAcceptsOnlyGroundAndWallsWhenSliding) {
    // The numbers clear the capsule's 0.35 radius. At z 1.2 its front is at 1.55, so only 0.25 of
    // the 0.6 asked for is free before the wall. Off the edge it ends at x 3.5 and covers 3.15 to
    // 3.85, wholly past the ground's end at 3. The last row ends at z -3.5 on the box of layer 0
    // and is still accepted, so Move goes by contact below and not by layer.
    const MoveCase cases[] = {
        {"open ground", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.1f}, false, true},
        {"open ground, slide", {0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, true, true},
        {"into the wall", {0.0f, 0.0f, 1.2f}, {0.0f, 0.0f, 0.6f}, false, false},
        {"into the wall, slide", {0.0f, 0.0f, 1.2f}, {0.0f, 0.0f, 0.6f}, true, true},
        {"along the wall, slide", {0.0f, 0.0f, 1.2f}, {0.3f, 0.0f, 0.6f}, true, true},
        {"off the edge", {2.6f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f}, false, false},
        {"off the edge, slide", {2.6f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f}, true, false},
        {"onto a box of another layer", {0.0f, 0.0f, -2.6f}, {0.0f, 0.0f, -0.9f}, false, true},
    };
    for (const MoveCase& c : cases) {
        Place(c.start);
        // A frame runs between the placement and the reading of the start position, so anything
        // the frame does to the character is not counted as part of the move.
        rt.Step(kFrame);
        const ry::Vector3 before = Where();
        const bool accepted = probe->Move(c.displacement, c.slide);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(Where(), before) << c.what << ": a refused move leaves the character exactly where it was";
        } else {
            // An accepted move must really move: against the wall that is the free stretch in
            // front of it, not the whole displacement.
            EXPECT_GT(ry::Math::Distance(Where(), before), 0.0f) << c.what;
            // With a radius of 0.35 the centre should stop near 1.8 - 0.35 = 1.45; the limit of
            // 1.5 leaves 0.05 for contact tolerance.
            EXPECT_LT(Where().z, 1.8f - 0.3f) << c.what << ": never inside the wall";
        }
    }
}

TEST_F(AnimStateMoveTest, MoveExAcceptsContactsOrGroundWithinThreeUnits) {
    // Both edge rows end 0.7 past the ground, at x -3.7 and 3.7, and differ only in the drop: 2.5
    // lies within three units, 4.5 does not. The wall row is refused by Move without sliding but
    // accepted here, because touching something is enough for MoveEx.
    const MoveCase cases[] = {
        {"off the edge above ground 2.5 below", {-2.5f, 0.0f, 0.0f}, {-1.2f, 0.0f, 0.0f}, false, true},
        {"off the edge above ground 4.5 below", {2.5f, 0.0f, 0.0f}, {1.2f, 0.0f, 0.0f}, false, false},
        {"into the wall", {0.0f, 0.0f, 1.2f}, {0.0f, 0.0f, 0.6f}, false, true},
        {"on the ground", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.1f}, false, true},
    };
    for (const MoveCase& c : cases) {
        Place(c.start);
        rt.Step(kFrame);
        const ry::Vector3 before = Where();
        EXPECT_EQ(probe->MoveEx(c.displacement), c.accepted) << c.what;
        // Only a refusal fixes the end position. For an accepted move the test checks the answer
        // alone, since a wall may have shortened it.
        if (!c.accepted) {
            EXPECT_EQ(Where(), before) << c.what;
        }
    }
}

// The groundY of a row is read only when ground is true; the 0 in the other rows has no meaning.
struct ProbeCase {
    const char* what;
    ry::Vector3 target;
    bool ground;
    float groundY;
};

TEST_F(AnimStateMoveTest, MoveToAndIsGroundThereProbeFiveUnitsOfGroundLayer) {
    // Together the rows bracket the probe. It must begin at least 0.5 above the target, or the
    // second row would start inside the ground and miss its top. It must reach 2.5 below the
    // target but not 4.5. Layer 0 does not count even at the right height.
    const ProbeCase cases[] = {
        {"ground", {1.0f, 0.0f, -1.0f}, true, 0.0f},
        {"target below the ground top", {1.0f, -0.5f, -1.0f}, true, 0.0f},
        {"floor 2.5 below", {-5.0f, 0.0f, 0.0f}, true, -2.5f},
        {"hole, floor 4.5 below", {5.0f, 0.0f, 0.0f}, false, 0.0f},
        {"other layer", {0.0f, 0.0f, -5.0f}, false, 0.0f},
        {"nothing", {0.0f, 0.0f, 9.0f}, false, 0.0f},
    };
    for (const ProbeCase& c : cases) {
        Place({0.0f, 0.0f, 0.0f});
        EXPECT_EQ(probe->IsGroundThere(c.target), c.ground) << c.what;
        const ry::Vector3 before = Where();
        // MoveTo has to agree with IsGroundThere for the same target, so a caller can ask first
        // and then move.
        EXPECT_EQ(probe->MoveTo(c.target), c.ground) << c.what;
        if (c.ground) {
            EXPECT_NEAR(Where().x, c.target.x, 1e-4f) << c.what;
            EXPECT_NEAR(Where().z, c.target.z, 1e-4f) << c.what;
            // The height comes from the ground found and not from the target: a target at y -0.5
            // still ends at 0, and one above the shallow floor ends at -2.5.
            EXPECT_NEAR(Where().y, c.groundY, 1e-3f) << c.what;
        } else {
            EXPECT_EQ(Where(), before) << c.what;
        }
    }
}

TEST_F(AnimStateMoveTest, RootPlacementIsTheDirectChildNamedRoot) {
    EXPECT_EQ(probe->Root(), nullptr);
    ry::GameObject* model = rt.CreateGameObject("Model", &body->GetTransform());
    rt.CreateGameObject("root", &model->GetTransform());  // deeper: not the skeleton root
    // The fixture's probe was built before these children existed, so each check builds a new
    // state that looks at the hierarchy as it is now.
    EXPECT_EQ(HelperProbe(*anim, *agent).Root(), nullptr);
    ry::GameObject* root = rt.CreateGameObject("root", &body->GetTransform());
    EXPECT_EQ(HelperProbe(*anim, *agent).Root(), &root->GetTransform());
}

TEST_F(AnimStateMoveTest, ActivationClearsFinishedBeforeInitialize) {
    class Reader : public game::AnimState {
    public:
        using AnimState::AnimState;
        // Starts as the opposite of what is expected, so the check below also fails if Initialize
        // never runs.
        bool finishedInInitialize = true;

    protected:
        void Initialize(const game::ActionRef&) override { finishedInInitialize = IsFinished(); }
    };
    Reader state(*anim, *agent);
    EXPECT_TRUE(state.IsFinished()) << "a state starts finished";
    state.OnActivate(game::ActionRef());
    EXPECT_FALSE(state.finishedInInitialize);
    // The base class declines an action offered to a running state; a state that can take one over
    // has to override this.
    EXPECT_FALSE(state.HandleNewAction(game::ActionRef()));
    state.Release();
    EXPECT_TRUE(state.IsFinished());
}

// ---- cross-fades ------------------------------------------------------------------------------

std::unique_ptr<ry::AnimationClip> SlideClip(const char* name, const char* wrap) {
    // The bone's x runs from 0 to 1 over a clip of one second, so its local x reads directly as
    // the seconds played.
    const std::string text = std::string("{\"name\": \"") + name + "\", \"length\": 1, \"wrap\": \"" + wrap +
                             "\", \"tracks\": [{\"path\": \"Bone\", \"position\": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]}";
    std::vector<ry::ContentError> errors;
    auto clip = ry::AnimationClip::FromJson(text, name, errors);
    // A non-fatal check is needed here, because the fatal ASSERT forms work only in functions that
    // return void and this one returns the clip.
    EXPECT_TRUE(errors.empty());
    return clip;
}

class AnimStateFadeTest : public testing::Test {
protected:
    void SetUp() override {
        body = rt.CreateGameObject("Hero");
        // The child's name must match the track path in SlideClip, or the clip would have nothing
        // to move.
        bone = rt.CreateGameObject("Bone", &body->GetTransform());
        anim = body->AddComponent<ry::Animation>();
        agent = body->AddComponent<game::Agent>();
        clipA = SlideClip("a", "Loop");
        clipB = SlideClip("b", "Loop");
        anim->AddClip(clipA.get());
        anim->AddClip(clipB.get());
        probe = std::make_unique<HelperProbe>(*anim, *agent);
    }

    ry::Runtime rt;
    ry::GameObject* body = nullptr;
    ry::GameObject* bone = nullptr;
    ry::Animation* anim = nullptr;
    game::Agent* agent = nullptr;
    std::unique_ptr<ry::AnimationClip> clipA, clipB;
    std::unique_ptr<HelperProbe> probe;
};

TEST_F(AnimStateFadeTest, CrossFadeStartsAClipThatIsNotPlaying) {
    probe->CrossFade("a", 0.2f);
    // 30 frames are 0.5 s, so x should be 0.5; the tolerance of 0.03 is just under two frames of
    // play.
    rt.StepFrames(30);
    EXPECT_TRUE(anim->IsPlaying("a"));
    EXPECT_EQ(anim->QueuedCopyCount(), 0);
    EXPECT_NEAR(bone->GetTransform().LocalPosition().x, 0.5f, 0.03f);
}

TEST_F(AnimStateFadeTest, RepeatedCrossFadeRestartsThePlayingClip) {
    probe->CrossFade("a", 0.0f);
    rt.StepFrames(36);  // 0.6 s into the clip
    ASSERT_NEAR(bone->GetTransform().LocalPosition().x, 0.6f, 0.03f);
    // Asking for a clip that is already playing must start it over. Without the restart the bone
    // would read 0.7 after the next six frames instead of 0.1.
    probe->CrossFade("a", 0.0f);
    EXPECT_EQ(anim->QueuedCopyCount(), 1) << "a fresh copy of the clip plays at once";
    rt.StepFrames(6);  // 0.1 s into the restarted copy
    EXPECT_NEAR(bone->GetTransform().LocalPosition().x, 0.1f, 0.03f);
    EXPECT_TRUE(anim->IsPlaying("a"));
}

TEST_F(AnimStateFadeTest, BlendLeavesTheOtherClipsPlaying) {
    probe->CrossFade("a", 0.0f);
    rt.StepFrames(3);
    probe->Blend("b", 0.2f);
    // 24 frames are 0.4 s, twice the blend time, so b has reached full weight. A cross-fade would
    // have taken the weight of a down meanwhile; Blend leaves it at 1.
    rt.StepFrames(24);
    EXPECT_TRUE(anim->IsPlaying("a"));
    EXPECT_TRUE(anim->IsPlaying("b"));
    EXPECT_NEAR(anim->GetState("b")->Weight(), 1.0f, 1e-4f);
    EXPECT_NEAR(anim->GetState("a")->Weight(), 1.0f, 1e-4f);
}

// ---- sword trail and dust ---------------------------------------------------------------------

class AnimStateTrailTest : public testing::Test {
protected:
    // The character stands away from the origin and is turned by 90 degrees, so a trail parent
    // that was not moved to it would show. The hierarchy is trails, trail_T, dust: the attack data
    // finds its parts by this nesting.
    void SetUp() override {
        body = rt.CreateGameObject("Hero");
        body->GetTransform().SetPositionAndRotation({2.0f, 0.0f, 3.0f}, ry::Math::Euler(0.0f, 90.0f, 0.0f));
        anim = body->AddComponent<ry::Animation>();
        agent = body->AddComponent<game::Agent>();
        probe = std::make_unique<HelperProbe>(*anim, *agent);

        trails = rt.CreateGameObject("trails");
        trail = rt.CreateGameObject("trail_T", &trails->GetTransform());
        trailRenderer = trail->AddComponent<ry::MeshRenderer>();
        trailRenderer->SetMaterial(ry::Material::Load("trail"));
        dust = rt.CreateGameObject("dust", &trail->GetTransform());
        dustRenderer = dust->AddComponent<ry::MeshRenderer>();
        dustRenderer->SetMaterial(ry::Material::Load("trail_dust"));
        dustAnim = dust->AddComponent<ry::Animation>();
        dustAnim->AddClip(ry::AnimationClip::Load("fx/Anim_Dust"));
        // Off from the start, so an active trail later can only come from ShowTrail.
        trail->SetActive(false);
    }
    // Only the trail object varies. The tests take their speeds and delays from the arguments of
    // ShowTrail, not from the timings given here.
    std::unique_ptr<game::AnimAttackData> Move(ry::GameObject* withTrail) {
        return std::make_unique<game::AnimAttackData>("attackX", withTrail, 0.6f, 0.23f, 0.05f, 0.366f, 0.366f, 3.0f,
                                                      15.0f, 0.6f, game::E_CriticalHitType::Vertical, 0.2f, false,
                                                      false, false, false);
    }
    // Reads the material through the renderer. The attack data holds that same material, so what
    // the routine writes during the fade shows here.
    float TrailAlpha() { return trailRenderer->GetMaterial()->GetColor("_TintColor").a; }
    float DustAlpha() { return dustRenderer->GetMaterial()->GetColor("_TintColor").a; }

    ry::Runtime rt;
    ry::GameObject* body = nullptr;
    ry::Animation* anim = nullptr;
    game::Agent* agent = nullptr;
    std::unique_ptr<HelperProbe> probe;
    ry::GameObject* trails = nullptr;
    ry::GameObject* trail = nullptr;
    ry::GameObject* dust = nullptr;
    ry::MeshRenderer* trailRenderer = nullptr;
    ry::MeshRenderer* dustRenderer = nullptr;
    ry::Animation* dustAnim = nullptr;
};

TEST_F(AnimStateTrailTest, MoveFindsItsTrailParentDustAndMaterials) {
    // Only the trail is passed in; the constructor gets the parent from above it, the dust from
    // below it and the materials from their renderers.
    auto data = Move(trail);
    EXPECT_EQ(data->Trail.Get(), trail);
    EXPECT_EQ(data->Parent.Get(), &trails->GetTransform());
    EXPECT_EQ(data->Dust.Get(), dust);
    EXPECT_EQ(data->AnimationDust.Get(), dustAnim);
    EXPECT_EQ(data->Material, trailRenderer->GetMaterial());
    EXPECT_EQ(data->MaterialDust, dustRenderer->GetMaterial());
    EXPECT_EQ(data->ToString(), "AnimAttackData: attackX");
}

TEST_F(AnimStateTrailTest, TrailWithoutRendererLogsAndStillShows) {
    ry::GameObject* bare = rt.CreateGameObject("trail_bare", &trails->GetTransform());
    bare->SetActive(false);
    // The capture has to exist before the move is built, because the message is logged in the
    // constructor.
    ry::LogCapture capture;
    auto data = Move(bare);
    EXPECT_TRUE(capture.Contains("Trail - no Material"));
    EXPECT_EQ(data->Material, nullptr);
    agent->StartRoutine(probe->ShowTrail(data.get(), 2.0f, 0.1f, false, 0.0f));
    // No frame has run yet: StartRoutine carries the routine to its first wait, which already
    // switches the trail on.
    EXPECT_TRUE(bare->ActiveSelf());
    // 60 frames are 1 s, more than the 0.1 s delay plus the 1 / 2 s fade.
    rt.StepFrames(60);
    EXPECT_FALSE(bare->ActiveSelf());
}

struct TrailCase {
    const char* what;
    float speed, delay, dustDelay;
    float fadeStartsAt;  // seconds after the routine starts
    float dustStartsAt;
};

TEST_F(AnimStateTrailTest, TrailAndDustFadeToZeroAndSwitchOff) {
    // The fade starts at the later of the two delays. With 0.1 and 0.05 the dust comes first and
    // the trail waits on until 0.1; with 0.3 and 0.5 the dust is already past the trail's delay,
    // so both start at 0.5.
    const TrailCase cases[] = {
        {"non-final strike", 2.0f, 0.1f, 0.05f, 0.1f, 0.05f},
        {"final strike", 1.0f, 0.3f, 0.0f, 0.3f, 0.0f},
        {"dust after the delay: no wait after the dust", 1.0f, 0.3f, 0.5f, 0.5f, 0.5f},
        {"negative dust delay counts as 0", 2.0f, 0.1f, -1.0f, 0.1f, 0.0f},
    };
    for (const TrailCase& c : cases) {
        auto data = Move(trail);
        const float start = ry::Time::TimeSinceLevelLoad();
        agent->StartRoutine(probe->ShowTrail(data.get(), c.speed, c.delay, false, c.dustDelay));
        EXPECT_TRUE(trail->ActiveSelf()) << c.what;
        // The rows share one material, which the previous row left at alpha 0, so this also proves
        // that a new run resets it.
        EXPECT_EQ(TrailAlpha(), 1.0f) << c.what;
        const ry::Vector3 parent = trails->GetTransform().Position();
        EXPECT_NEAR(parent.x, 2.0f, 1e-4f);
        EXPECT_NEAR(parent.y, 0.15f, 1e-4f) << "the trail rides 0.15 above the feet";
        EXPECT_NEAR(ry::Math::Yaw(trails->GetTransform().Forward()), 90.0f, 1e-3f);

        float lastTrail = 1.0f, lastDust = 1.0f, fadeStart = -1.0f, dustStart = -1.0f;
        bool dustSeen = false, dustOffAgain = false;
        // The cap of 240 frames is 4 s and ends the loop if something never switches off; the
        // slowest trail needs 0.5 + 1 / 1 = 1.5 s.
        for (int frame = 0; frame < 240 && (trail->ActiveSelf() || dust->ActiveSelf()); ++frame) {
            rt.Step(kFrame);
            const float now = ry::Time::TimeSinceLevelLoad() - start;
            if (trail->ActiveSelf()) {
                const float a = TrailAlpha();
                EXPECT_LE(a, lastTrail) << c.what;
                if (a < 1.0f && fadeStart < 0.0f)
                    fadeStart = now;
                lastTrail = a;
            }
            if (dust->ActiveSelf()) {
                if (!dustSeen)
                    dustStart = now;
                dustSeen = true;
                EXPECT_LE(DustAlpha(), lastDust) << c.what;
                lastDust = DustAlpha();
            } else if (dustSeen) {
                dustOffAgain = true;
            }
        }
        EXPECT_FALSE(trail->ActiveSelf()) << c.what;
        EXPECT_EQ(TrailAlpha(), 0.0f) << c.what;
        // A lowered alpha is first seen about one frame after the wait ends: for a delay of 0.1
        // the expected time is 0.117, give or take 0.025.
        EXPECT_NEAR(fadeStart, c.fadeStartsAt + kFrame, kFrame * 1.5f) << c.what;
        EXPECT_TRUE(dustSeen && dustOffAgain) << c.what;
        EXPECT_EQ(DustAlpha(), 0.0f) << c.what;
        // The loop looks only after a step, so dust that starts at 0 is first seen at one frame.
        EXPECT_NEAR(dustStart, std::max(c.dustStartsAt, kFrame), kFrame * 1.5f) << c.what;
        // The dust clip plays at double speed in every row, whatever the speed of the trail.
        EXPECT_EQ(dustAnim->GetState("Anim_Dust")->Speed(), 2.0f);
        lastDust = 1.0f;
    }
}

TEST_F(AnimStateTrailTest, FadeLastsOneOverSpeedAfterItsDelay) {
    struct Row {
        float speed, delay;
    };
    for (Row r : {Row{1.0f, 0.3f}, Row{2.0f, 0.1f}}) {
        ry::GameObject* plain = rt.CreateGameObject("trail_plain", &trails->GetTransform());
        auto* renderer = plain->AddComponent<ry::MeshRenderer>();
        renderer->SetMaterial(ry::Material::Load("trail"));
        plain->SetActive(false);
        auto data = Move(plain);
        agent->StartRoutine(probe->ShowTrail(data.get(), r.speed, r.delay, false, 0.0f));
        int frames = 0;
        while (plain->ActiveSelf() && frames < 300) {
            rt.Step(kFrame);
            ++frames;
        }
        // Speed is alpha lost per second: 0.3 + 1 / 1 = 1.3 s or 78 frames, and 0.1 + 1 / 2 = 0.6
        // s or 36 frames.
        const float expected = r.delay + 1.0f / r.speed;
        EXPECT_NEAR(frames * kFrame, expected, 2.5f * kFrame) << "speed " << r.speed;
        ry::Destroy(plain);
        rt.Step(kFrame);
    }
}

TEST_F(AnimStateTrailTest, StoppedRoutinesLeaveTheTrailWhereItIs) {
    auto data = Move(trail);
    agent->StartRoutine(probe->ShowTrail(data.get(), 1.0f, 0.1f, false, 0.0f));
    // 20 frames are 0.33 s: the 0.1 s delay is over and about 0.23 of the one-second fade is done,
    // so alpha is strictly between 0 and 1.
    rt.StepFrames(20);
    const float alpha = TrailAlpha();
    ASSERT_GT(alpha, 0.0f);
    ASSERT_LT(alpha, 1.0f);
    // Stopping the routine runs no closing step: the trail stays visible at its current alpha
    // until something else changes it.
    agent->StopAllRoutines();
    rt.StepFrames(60);
    EXPECT_TRUE(trail->ActiveSelf());
    EXPECT_EQ(TrailAlpha(), alpha);
}

TEST_F(AnimStateTrailTest, ANewRunTakesTheTrailOver) {
    auto data = Move(trail);
    agent->StartRoutine(probe->ShowTrail(data.get(), 2.0f, 0.0f, false, 0.0f));
    // At speed 2 without a delay the first fade takes 30 frames, so 25 leave about a sixth of the
    // alpha.
    rt.StepFrames(25);  // the first run is almost faded out
    agent->StartRoutine(probe->ShowTrail(data.get(), 2.0f, 0.1f, false, 0.0f));
    EXPECT_EQ(TrailAlpha(), 1.0f);
    // That makes 35 frames since the first run began, past its end at 30. The second needs 0.1 +
    // 0.5 = 0.6 s, or 36 frames of its own, so it is still showing now and is over after the next
    // 40.
    rt.StepFrames(10);  // where the first run would have reached 0 and switched the trail off
    EXPECT_TRUE(trail->ActiveSelf());
    rt.StepFrames(40);
    EXPECT_FALSE(trail->ActiveSelf());
}

TEST_F(AnimStateTrailTest, MoveWithoutTrailShowsNothing) {
    auto data = std::make_unique<game::AnimAttackData>("attackA", nullptr, 0.7f, 0.3f, 0.68f, 7.0f, 20.0f, 1.0f,
                                                       game::E_CriticalHitType::None, false);
    EXPECT_EQ(agent->RunningRoutineCount(), 0);
    agent->StartRoutine(probe->ShowTrail(data.get(), 2.0f, 0.1f, false, 0.0f));
    // Without a trail the routine finishes inside StartRoutine, so none is left running even
    // before the next frame.
    EXPECT_EQ(agent->RunningRoutineCount(), 0);
    EXPECT_FALSE(trail->ActiveSelf());
}

}  // namespace
