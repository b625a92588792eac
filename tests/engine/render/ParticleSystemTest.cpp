/*
 * Runs particle systems headless in fixed frames of a sixtieth of a second and checks counts,
 * states and motion. Most tests take a quiet system from MakeSystem, set the fields under test,
 * start it with Play or add particles with Emit, and then step the Runtime. Frame counts are often
 * chosen just before and just after a moment of interest, so that rounding of the summed frame
 * times does not decide the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace ry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A stopped system that only emits what the test asks for: long-lived particles, no rate, no bursts.
ParticleSystem* MakeSystem(Runtime& rt, const char* name = "fx") {
    GameObject* o = rt.CreateGameObject(name);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();  // plays on awake, as added
    EXPECT_TRUE(ps->IsPlaying());
    // Adding the component has already started it, so it is stopped and emptied before the test
    // sets its own values.
    ps->Stop(true);
    ps->playOnAwake = false;
    ps->emissionRate = 0.0f;
    // A lifetime of 100 seconds outlasts the runs, so unless a test shortens it the particle count
    // equals the number emitted.
    ps->startLifetime = {100.0f, 100.0f};
    ps->startSpeed = {0.0f, 0.0f};
    // A fixed seed makes runs repeatable; two systems from here share it, which the seed test
    // relies on.
    ps->randomSeed = 7;
    return ps;
}

}  // namespace

TEST(RenderParticles, RateEmitsItsNumberPerSecondOfFixedFrames) {
    struct Case {
        float rate;
        int frames;
        int expected;
    };
    // Fractions carry over between frames: at 25 a second a frame is worth about 0.42 of a
    // particle, yet 120 frames give 50. At 10 a second, 5 frames are worth 0.83, so nothing
    // appears until the sixth.
    const Case cases[] = {{10.0f, 60, 10}, {10.0f, 6, 1},    {10.0f, 5, 0},
                          {60.0f, 30, 30}, {25.0f, 120, 50}, {0.0f, 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s for " << c.frames << " frames");
        Runtime rt;
        ParticleSystem* ps = MakeSystem(rt);
        ps->emissionRate = c.rate;
        // Longer than the longest run of 2 seconds, so the whole run stays within one cycle.
        ps->duration = 100.0f;
        ps->Play();
        rt.StepFrames(c.frames, kFrame);  // headless: no window, still simulated
        EXPECT_EQ(c.expected, ps->ParticleCount());
    }
}

TEST(RenderParticles, BurstsFireOncePerCycleAtTheirTime) {
    struct Case {
        bool looping;
        float duration;
        float burstTime;
        int frames;
        int expected;
    };
    // 50 frames are 0.83 seconds and take in the cycle starts at 0 and 0.5, hence two bursts of 5.
    // For the burst at 0.25, frames 14 and 16 are 0.233 and 0.267 seconds; frame 15 would fall
    // right on it.
    const Case cases[] = {
        {false, 1.0f, 0.0f, 1, 5},    // a burst at 0 fires on the first frame
        {false, 1.0f, 0.0f, 120, 5},  // and only once without looping
        {true, 0.5f, 0.0f, 50, 10},   // once per half-second cycle
        {true, 0.5f, 0.25f, 14, 0},   // not before its time
        {true, 0.5f, 0.25f, 16, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "looping " << c.looping << ", burst at " << c.burstTime << ", " << c.frames
                                        << " frames");
        Runtime rt;
        ParticleSystem* ps = MakeSystem(rt);
        ps->looping = c.looping;
        ps->duration = c.duration;
        // Time, count and upper count. The zero at the end means no range, so the burst is exactly
        // 5.
        ps->bursts = {{c.burstTime, 5, 0}};
        ps->Play();
        rt.StepFrames(c.frames, kFrame);
        EXPECT_EQ(c.expected, ps->ParticleCount());
    }
}

TEST(RenderParticles, BurstCountRangeStaysWithinItsBounds) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->looping = true;
    // A cycle lasts about six frames, so one frame holds at most one burst and the growth per
    // frame is the size of a single burst.
    ps->duration = 0.1f;
    ps->bursts = {{0.0f, 2, 4}};
    ps->Play();
    int previous = 0;
    for (int i = 0; i < 60; ++i) {
        rt.Step(kFrame);
        // No particle dies within the second this runs, so the growth is exactly what was added.
        const int added = ps->ParticleCount() - previous;
        previous = ps->ParticleCount();
        EXPECT_LE(added, 4);
        // Frames between bursts add nothing, so the lower bound applies just to frames that had
        // one.
        if (added > 0) {
            EXPECT_GE(added, 2);
        }
    }
    EXPECT_GT(previous, 0);
}

TEST(RenderParticles, ParticlesDieAtTheEndOfTheirLifetime) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->startLifetime = {0.5f, 0.5f};
    // Emit works on a stopped system, and its particles still age and die.
    ps->Emit(3);
    // 29 frames are 0.483 seconds and 31 are 0.517, on either side of the lifetime of 0.5.
    rt.StepFrames(29, kFrame);
    EXPECT_EQ(3, ps->ParticleCount());
    rt.StepFrames(2, kFrame);
    EXPECT_EQ(0, ps->ParticleCount());
}

TEST(RenderParticles, AOneShotEffectStopsPlayingWhenItsLastParticleDies) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->looping = false;
    ps->duration = 0.25f;
    ps->startLifetime = {0.5f, 0.5f};
    ps->bursts = {{0.0f, 8, 0}};
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // 20 frames are 0.33 seconds: after the duration of 0.25 but before the burst's particles die
    // at 0.5. Emission has ended, yet the system counts as playing until the last of them is gone,
    // which 40 frames ensure.
    rt.StepFrames(20, kFrame);  // past its duration, particles still alive
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    rt.StepFrames(20, kFrame);
    EXPECT_EQ(0, ps->ParticleCount());
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(RenderParticles, StopEndsEmissionButLetsParticlesLiveUnlessCleared) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->emissionRate = 60.0f;
    ps->startLifetime = {0.5f, 0.5f};
    ps->Play();
    rt.StepFrames(10, kFrame);
    const int before = ps->ParticleCount();
    ASSERT_GT(before, 0);
    // After an explicit Stop the system is no longer playing even though particles are left,
    // unlike a one-shot effect that runs out by itself.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // The oldest particles are now about 15 frames or 0.25 seconds old, half their lifetime, so a
    // steady count means that none were born. After 40 more frames even the youngest are past 0.5.
    rt.StepFrames(5, kFrame);
    EXPECT_EQ(before, ps->ParticleCount());  // none added
    rt.StepFrames(40, kFrame);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    rt.StepFrames(10, kFrame);
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->Stop(true);
    EXPECT_EQ(0, ps->ParticleCount());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(RenderParticles, NeverMoreThanMaxParticles) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->maxParticles = 12;
    // 600 a second is 10 a frame, so the limit of 12 is met in the second frame and holds for the
    // rest.
    ps->emissionRate = 600.0f;
    ps->Play();
    rt.StepFrames(30, kFrame);
    EXPECT_EQ(12, ps->ParticleCount());
    // The limit also binds particles asked for by hand: with the system full, none of the 5 is
    // added.
    ps->Emit(5);
    EXPECT_EQ(12, ps->ParticleCount());
}

TEST(RenderParticles, StartDelayHoldsTheFirstCycleBack) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->startDelay = 0.5f;
    // Burst times count from the end of the delay, so this burst at 0 fires after half a second.
    // While waiting the system is playing but not emitting.
    ps->bursts = {{0.0f, 4, 0}};
    ps->Play();
    rt.StepFrames(29, kFrame);
    EXPECT_EQ(0, ps->ParticleCount());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    rt.StepFrames(2, kFrame);
    EXPECT_EQ(4, ps->ParticleCount());
}

TEST(RenderParticles, PlayOnAwakeStartsWhenTheObjectIsSwitchedOnAndNothingRunsWhileOff) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("pooled");
    // Switched off before the component is added, so the system does not start until the fields
    // below are set.
    o->SetActive(false);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->bursts = {{0.0f, 3, 0}};
    ps->emissionRate = 0.0f;
    ps->startLifetime = {10.0f, 10.0f};
    rt.StepFrames(5, kFrame);
    EXPECT_FALSE(ps->IsPlaying());
    o->SetActive(true);
    // SetActive itself starts the system; no frame has to pass.
    EXPECT_TRUE(ps->IsPlaying());
    rt.Step(kFrame);
    EXPECT_EQ(3, ps->ParticleCount());
    o->SetActive(false);
    rt.StepFrames(5, kFrame);
    EXPECT_EQ(3, ps->ParticleCount());
    o->SetActive(true);  // a fresh run for the next use of a pooled copy
    EXPECT_EQ(0, ps->ParticleCount());
    rt.Step(kFrame);
    EXPECT_EQ(3, ps->ParticleCount());
}

TEST(RenderParticles, ColourAndSizeFollowTheirKeysOverLife) {
    const std::vector<ParticleColorKey> colours = {{0.0f, Color(1.0f, 0.0f, 0.0f, 1.0f)},
                                                   {0.5f, Color(1.0f, 1.0f, 0.0f, 1.0f)},
                                                   {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
    struct Case {
        float t;
        Color colour;
    };
    // Values between two keys are blended linearly: 0.25 is halfway from red to yellow, so green
    // is 0.5. Times before the first key or after the last take that key's value.
    const Case cases[] = {{0.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, {0.25f, {1.0f, 0.5f, 0.0f, 1.0f}},
                          {0.5f, {1.0f, 1.0f, 0.0f, 1.0f}}, {0.75f, {1.0f, 1.0f, 0.5f, 0.5f}},
                          {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}, {-1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
                          {2.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Color got = ParticleSystem::EvaluateColorKeys(colours, c.t);
        EXPECT_NEAR(c.colour.r, got.r, 1e-5f);
        EXPECT_NEAR(c.colour.g, got.g, 1e-5f);
        EXPECT_NEAR(c.colour.b, got.b, 1e-5f);
        EXPECT_NEAR(c.colour.a, got.a, 1e-5f);
    }
    // Without keys the result is white, and 1 for sizes, which leaves the starting colour and size
    // unchanged when multiplied.
    EXPECT_EQ(Color::White(), ParticleSystem::EvaluateColorKeys({}, 0.3f));

    const std::vector<ParticleFloatKey> sizes = {{0.0f, 0.0f}, {1.0f, 2.0f}};
    EXPECT_FLOAT_EQ(0.5f, ParticleSystem::EvaluateFloatKeys(sizes, 0.25f));
    EXPECT_FLOAT_EQ(1.0f, ParticleSystem::EvaluateFloatKeys({}, 0.25f));

    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->startSize = {2.0f, 2.0f};
    ps->startColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    ps->startLifetime = {1.0f, 1.0f};
    ps->colorOverLifetime = colours;
    ps->sizeOverLifetime = sizes;
    ps->Emit(1);
    // 15 frames are 0.25 of a one second life. The size is 2 * 0.5 = 1, red is 0.5 * 1 = 0.5 and
    // green 0.5 * 0.5 = 0.25.
    rt.StepFrames(15, kFrame);  // a quarter of its life
    ASSERT_EQ(1, ps->ParticleCount());
    const Particle& p = ps->Particles().front();
    EXPECT_NEAR(1.0f, ps->ParticleSize(p), 1e-4f);
    EXPECT_NEAR(0.5f, ps->ParticleColor(p).r, 1e-4f);
    EXPECT_NEAR(0.25f, ps->ParticleColor(p).g, 1e-4f);
}

TEST(RenderParticles, WorldParticlesStayWhereTheyWereBornAndLocalOnesFollowTheEmitter) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        SCOPED_TRACE(space == ParticleSpace::World ? "World" : "Local");
        Runtime rt;
        ParticleSystem* ps = MakeSystem(rt);
        ps->simulationSpace = space;
        ps->shape = ParticleShape::Point;
        ps->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
        // Emitted at x = 5 before the emitter moves. A world particle stores that place; a local
        // one stores its offset from the emitter, so it needs TransformPoint to be compared in the
        // world.
        ps->Emit(1);
        ps->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        rt.Step(kFrame);
        const Vector3 stored = ps->Particles().front().position;
        const Vector3 world = space == ParticleSpace::World ? stored : ps->GetTransform().TransformPoint(stored);
        const Vector3 expected = space == ParticleSpace::World ? Vector3(5.0f, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, 10.0f);
        EXPECT_NEAR(0.0f, Math::Distance(expected, world), 1e-4f);
    }
}

TEST(RenderParticles, SpeedAlongTheConeAndGravityPullDown) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->simulationSpace = ParticleSpace::World;
    ps->shape = ParticleShape::Cone;
    // With no angle and no radius the cone shrinks to one line along the emitter's forward axis,
    // so there is no random spread to allow for.
    ps->shapeAngle = 0.0f;
    ps->shapeRadius = 0.0f;
    ps->startSpeed = {3.0f, 3.0f};
    ps->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // emitter faces +X
    ps->Emit(1);
    rt.StepFrames(60, kFrame);
    const Particle& p = ps->Particles().front();
    // 3 units a second for 60 frames is 3 units, all along +X after the quarter turn.
    EXPECT_NEAR(3.0f, p.position.x, 1e-3f);
    EXPECT_NEAR(0.0f, p.position.z, 1e-3f);

    ParticleSystem* falling = MakeSystem(rt, "falling");
    falling->simulationSpace = ParticleSpace::World;
    falling->gravityModifier = 1.0f;
    falling->Emit(1);
    rt.StepFrames(30, kFrame);
    // With gravity near 9.8, half a second gives a speed of about -4.9 and a drop of about 1.2, so
    // the limits leave room for the way steps are summed.
    EXPECT_LT(falling->Particles().front().velocity.y, -4.0f);
    EXPECT_LT(falling->Particles().front().position.y, -1.0f);
}

TEST(RenderParticles, TheSameSeedGivesTheSameParticles) {
    Runtime rt;
    ParticleSystem* a = MakeSystem(rt, "a");
    ParticleSystem* b = MakeSystem(rt, "b");
    for (ParticleSystem* ps : {a, b}) {
        // Sphere directions and the ranges of speed and lifetime make each particle draw random
        // numbers; with fixed values the comparison would say little about the seed.
        ps->shape = ParticleShape::Sphere;
        ps->startSpeed = {1.0f, 4.0f};
        ps->startLifetime = {1.0f, 3.0f};
    }
    a->Emit(20);
    b->Emit(20);
    rt.StepFrames(10, kFrame);
    // Equal counts keep the index valid for both lists. The shortest lifetime is 1 second and the
    // run a sixth of one, so all 20 are still there.
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    for (int i = 0; i < a->ParticleCount(); ++i) {
        // Compared exactly and not within a margin, as both systems go through the same arithmetic
        // from the same seed.
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        EXPECT_EQ(a->Particles()[i].lifetime, b->Particles()[i].lifetime);
    }
}

TEST(RenderParticles, FrozenWhileTheGameTimeStands) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(rt);
    ps->emissionRate = 60.0f;
    ps->Play();
    rt.StepFrames(10, kFrame);
    const int count = ps->ParticleCount();
    // The time scale is set through a static call and not on this Runtime, so it is put back to 1
    // before the check. At zero the ten frames still step, but no game time passes and nothing is
    // emitted.
    Time::SetTimeScale(0.0f);
    rt.StepFrames(10, kFrame);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(count, ps->ParticleCount());
}
