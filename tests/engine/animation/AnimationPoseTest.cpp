// The pose pipeline's shortcuts against the plain way: key cursors against a fresh search,
// rotations between keys against spherical interpolation over every shipped clip, channels the
// layers cover fully (never read back), and bound targets that are destroyed under the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/AnimationTestRig.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace ry;
using animtest::AnimationTestRig;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<AnimationClip> ClipFromText(const std::string& text) {
    std::vector<ContentError> errors;
    auto clip = AnimationClip::FromJson(text, "cursor.json", errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().Text());
    return clip;
}

// The angle between two rotations in degrees, from the vector part of the turn from one to the
// other, in double precision (Math::Angle, the arc cosine of a float dot product, cannot tell apart
// rotations closer than some 0.04 degrees). The lengths need not be 1.
double AngleBetween(const Quaternion& a, const Quaternion& b) {
    const double aw = a.w, ax = -a.x, ay = -a.y, az = -a.z;  // conjugate of a
    const double bw = b.w, bx = b.x, by = b.y, bz = b.z;
    const double w = aw * bw - ax * bx - ay * by - az * bz;
    const double x = aw * bx + ax * bw + ay * bz - az * by;
    const double y = aw * by - ax * bz + ay * bw + az * bx;
    const double z = aw * bz + ax * by - ay * bx + az * bw;
    return 2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) * 180.0 / 3.14159265358979323846;
}

// Spherical interpolation in double precision: the reference.
Quaternion ExactTurn(const Quaternion& a, const Quaternion& b, float u) {
    double d = static_cast<double>(Math::Dot(a, b));
    const double sign = d < 0.0 ? -1.0 : 1.0;
    d = std::min(1.0, d * sign);
    const double omega = std::acos(d);
    double wa = 1.0 - u;
    double wb = u;
    if (omega > 1e-9) {
        wa = std::sin((1.0 - u) * omega) / std::sin(omega);
        wb = std::sin(u * omega) / std::sin(omega);
    }
    wb *= sign;
    return Quaternion(static_cast<float>(wa * a.w + wb * b.w), static_cast<float>(wa * a.x + wb * b.x),
                      static_cast<float>(wa * a.y + wb * b.y), static_cast<float>(wa * a.z + wb * b.z));
}

}  // namespace

// Forward in small steps, exactly on keys, on the two keys that share a time (a step), backwards,
// before the first key, past the last, round a loop and back: a cursor carried along answers as a
// fresh search at every time.
TEST(AnimationKeyCursor, AnswersAsAFreshSearchWhereverTimeGoes) {
    const auto clip = ClipFromText(R"({"name": "steps", "length": 2.0, "tracks": [{"path": "",
        "position": [[0.2, [0, 0, 0]], [0.5, [1, 0, 0]], [1.0, [1, 0, 0]], [1.0, [5, 0, 0]], [1.5, [2, 0, 0]], [2.0, [0, 3, 0]]],
        "rotation": [[0, [0, 0, 0]], [0.5, [0, 90, 0]], [1.0, [0, 90, 0]], [1.0, [0, 0, 45]], [2.0, [30, 0, 0]]],
        "color": {"property": "_TintColor", "keys": [[0.5, [1, 1, 1, 1]], [1.0, [0, 0, 0, 1]], [1.25, [1, 0, 0, 0]]]},
        "active": [[0, true], [1.0, false], [1.0, true], [1.9, false]]}]})");
    ASSERT_NE(clip, nullptr);
    const AnimationClip::Track& track = clip->Tracks().at(0);
    std::vector<float> times;
    for (float t = 0.0f; t <= 2.1f; t += 1.0f / 60.0f)
        times.push_back(t);  // forward, a frame at a time
    const float jumps[] = {0.2f, 0.5f, 1.0f, 1.0f, 0.999f, 1.0f, 2.0f, 2.5f, -1.0f, 0.0f, 1.75f, 0.3f,
                           0.6f, 1.2f, 1.1f, 0.9f, 0.4f,   0.1f, 1.5f, 1.5f, 1.49f, 2.0f, 0.21f, 0.2f};
    times.insert(times.end(), std::begin(jumps), std::end(jumps));
    for (float t = 2.0f; t >= -0.1f; t -= 1.0f / 30.0f)
        times.push_back(t);  // backwards (a clip played at negative speed)
    KeyCursor position, rotation, color, active;
    for (const float t : times) {
        SCOPED_TRACE(testing::Message() << "at " << t);
        EXPECT_EQ(AnimationClip::SampleVectorAt(track.position, t, position),
                  AnimationClip::SampleVector(track.position, t));
        EXPECT_EQ(Math::Normalize(AnimationClip::SampleRotationToMix(track.rotation, t, rotation)),
                  AnimationClip::SampleRotation(track.rotation, t));
        const Color a = AnimationClip::SampleColorAt(track.color, t, color);
        const Color b = AnimationClip::SampleColor(track.color, t);
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a);
        EXPECT_EQ(AnimationClip::SampleActiveAt(track.active, t, active), AnimationClip::SampleActive(track.active, t));
    }
    // At the shared time the later key holds (the step is taken).
    KeyCursor fresh;
    EXPECT_EQ(AnimationClip::SampleVectorAt(track.position, 1.0f, fresh).x, 5.0f);
    EXPECT_TRUE(AnimationClip::SampleActiveAt(track.active, 1.0f, fresh));
    // A cursor left over from another, longer list is no harm.
    KeyCursor stale{1000};
    EXPECT_EQ(AnimationClip::SampleVectorAt(track.position, 0.75f, stale), Vector3(1.0f, 0.0f, 0.0f));
}

// A player whose state's time is set anywhere, looping, poses the figure as one that samples
// that time afresh.
TEST(AnimationKeyCursor, APlayerPosesEveryTimeAsAFreshSampleWould) {
    Runtime rt;
    AnimationTestRig playing(rt, {"test/swing", "test/bounce"}, "Playing");
    AnimationTestRig fresh(rt, {"test/swing", "test/bounce"}, "Fresh");
    for (const char* name : {"swing", "bounce"}) {
        SCOPED_TRACE(name);
        playing.anim->Play(name, PlayMode::StopAll);
        AnimationState* state = playing.anim->GetState(name);
        const float length = state->Length();
        for (const float t : {0.0f, 0.1f, 0.2f, 0.26f, 0.3f, 0.05f, 0.49f, 0.7f, 1.3f, 1.26f, 0.01f, 2.6f, 0.4f}) {
            state->SetTime(t);
            playing.anim->Sample();
            const float local =
                state->GetWrapMode() == WrapMode::PingPong ? Math::PingPong(t, length) : Math::Repeat(t, length);
            fresh.anim->SampleAt(name, local);
            EXPECT_LT(Math::Angle(playing.armR->LocalRotation(), fresh.armR->LocalRotation()), 1e-3f) << t;
            EXPECT_NEAR(playing.hips->LocalPosition().y, fresh.hips->LocalPosition().y, 1e-6f) << t;
        }
    }
}

// Over every rotation track of every shipped clip: the rotation between keys against spherical
// interpolation, and the length of the rotation handed to the mixer. (A plain normalised linear
// interpolation is measured beside it, for comparison.)
TEST(AnimationRotationBetweenKeys, StaysWithinAFortiethOfADegreeOfSphericalOverTheShippedClips) {
    const std::filesystem::path root = Resources::PathInContent("clips");
    int clips = 0;
    int gaps = 0;
    int wideGaps = 0;
    long samples = 0;
    double sum = 0.0;
    double worst = 0.0;
    double plainSum = 0.0;
    double plainWorst = 0.0;
    float worstLength = 0.0f;
    std::string worstAt;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        const AnimationClip* clip = AnimationClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        ++clips;
        for (const AnimationClip::Track& track : clip->Tracks()) {
            for (size_t k = 1; k < track.rotation.size(); ++k) {
                const Quaternion& a = track.rotation[k - 1].value;
                const Quaternion& b = track.rotation[k].value;
                ++gaps;
                wideGaps += AngleBetween(a, b) > 90.0 ? 1 : 0;
                for (int i = 1; i < 32; ++i) {
                    const float u = static_cast<float>(i) / 32.0f;
                    const Quaternion ours = AnimationClip::InterpolateRotation(a, b, u, true);
                    const Quaternion exact = ExactTurn(a, b, u);
                    const double error = AngleBetween(ours, exact);
                    const double plain = AngleBetween(Math::Nlerp(a, b, u), exact);
                    sum += error;
                    plainSum += plain;
                    plainWorst = std::max(plainWorst, plain);
                    ++samples;
                    if (error > worst) {
                        worst = error;
                        worstAt = name + " " + track.path;
                    }
                    worstLength = std::max(worstLength, std::fabs(std::sqrt(Math::Dot(ours, ours)) - 1.0f));
                }
            }
        }
    }
    ASSERT_GT(clips, 100) << "the shipped clips were found";
    ASSERT_GT(samples, 0);
    std::printf(
        "rotation between keys against spherical interpolation over %d clips (%d key gaps, %d above 90 deg, "
        "%ld samples): max %.5f deg (%s), mean %.6f deg; plain normalised lerp: max %.4f deg, mean %.5f "
        "deg; length off by at most %.5f\n",
        clips, gaps, wideGaps, samples, worst, worstAt.c_str(), sum / static_cast<double>(samples), plainWorst,
        plainSum / static_cast<double>(samples), static_cast<double>(worstLength));
    EXPECT_LT(worst, 0.025) << worstAt;
    EXPECT_LT(worstLength, 0.0015f) << "rotations enter the mix at their weight";
}

// The fitted interpolation against spherical, key gaps from tiny to a half turn, both signs, at
// both keys exactly.
TEST(AnimationRotationBetweenKeys, TurnsEvenlyForEveryKeyGap) {
    const struct {
        float gap;        // degrees between the keys
        double maxError;  // degrees
    } cases[] = {{0.01f, 1e-4}, {10.0f, 0.002},  {30.0f, 0.003}, {60.0f, 0.007},
                 {89.0f, 0.02}, {120.0f, 0.008}, {179.0f, 0.021}};
    const Vector3 axes[] = {Vector3(0.0f, 1.0f, 0.0f), Math::Normalized(Vector3(1.0f, 2.0f, -0.5f))};
    for (const auto& c : cases)
        for (const Vector3& axis : axes)
            for (const float sign : {1.0f, -1.0f}) {
                SCOPED_TRACE(testing::Message() << c.gap << " deg, sign " << sign);
                const Quaternion a = Math::AngleAxis(-20.0f, Vector3(1.0f, 0.0f, 0.0f));
                const Quaternion b = (Math::AngleAxis(c.gap, axis) * a) * sign;
                double worst = 0.0;
                for (int i = 0; i <= 64; ++i) {
                    const float u = static_cast<float>(i) / 64.0f;
                    const Quaternion q = AnimationClip::InterpolateRotation(a, b, u, false);
                    worst = std::max(worst, AngleBetween(q, ExactTurn(a, b, u)));
                }
                EXPECT_LT(worst, c.maxError);
                EXPECT_LT(AngleBetween(AnimationClip::InterpolateRotation(a, b, 0.0f, false), a), 1e-3);
                EXPECT_LT(AngleBetween(AnimationClip::InterpolateRotation(a, b, 1.0f, false), b), 1e-3);
            }
}

// A colour the clips cover fully is written without asking the renderer what it was; one they
// leave part of is mixed with what the renderer reports.
TEST(AnimationCoveredChannels, AreNotReadBack) {
    const struct {
        float weight;
        bool readsBack;
        float alpha;  // fadeout's alpha at 0.25 s is 0.75; the sword starts at 0.5
    } cases[] = {{1.0f, false, 0.75f}, {0.5f, true, 0.625f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight);
        Runtime rt;
        AnimationTestRig rig(rt, {"test/fadeout"});
        rig.tint->SetAnimatedColor("_TintColor", Color(1.0f, 1.0f, 1.0f, 0.5f));
        rig.anim->Blend("fadeout", c.weight, 0.0f);
        rig.anim->GetState("fadeout")->SetTime(0.25f);
        rig.tint->gets = 0;
        rig.anim->Sample();
        EXPECT_EQ(rig.tint->gets > 0, c.readsBack);
        EXPECT_NEAR(rig.tint->Get("_TintColor").a, c.alpha, 1e-5f);
    }
}

// Bones and renderers destroyed while bound: the rest of the figure plays on, nothing of the dead
// is touched (the sanitizers would see it), and Rebind takes up a new bone of the same name.
TEST(AnimationCoveredChannels, DestroyedTargetsAreLeftAndANewBoneIsTakenUpOnRebind) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/swing", "test/fadeout", "test/bounce"});
    rig.anim->Play("swing");
    rig.anim->GetState("fadeout")->SetLayer(1);
    rig.anim->Play("fadeout");
    rig.anim->GetState("bounce")->SetLayer(2);
    rig.anim->Blend("bounce", 0.5f, 0.0f);
    rt.StepFrames(3, kFrame);
    rt.Destroy(&rig.armR->GetGameObject());
    rt.Destroy(rig.tint);  // the renderer goes, its object stays
    rt.StepFrames(1, kFrame);
    ASSERT_EQ(rig.chest->Find("ArmR"), nullptr);
    const float hipsBefore = rig.hips->LocalPosition().y;
    rt.StepFrames(10, kFrame);
    EXPECT_NE(rig.hips->LocalPosition().y, hipsBefore) << "the hips bounce on";
    EXPECT_TRUE(rig.anim->IsPlaying("swing"));

    Transform* arm = &rt.CreateGameObject("ArmR", rig.chest)->GetTransform();
    rt.StepFrames(5, kFrame);
    EXPECT_EQ(arm->LocalRotation(), Math::Identity()) << "a dead channel stays dead until rebound";
    rig.anim->Rebind();
    rig.anim->GetState("swing")->SetTime(0.125f);
    rig.anim->Sample();
    EXPECT_NEAR(Math::Angle(arm->LocalRotation(), Math::Identity()), 45.0f, 0.05f);
}

// A state playing alone at full weight poses the figure exactly, to the bit, as the mix poses it
// when the same state plays over a layer it covers fully: positions, rotations (one gap wider than
// a right angle), scales, a colour, an active flag switched on in every pass of the loop and off
// again where it wraps, and a bone destroyed part-way through.
TEST(AnimationOneClip, PosesAsTheMixToTheBit) {
    const auto whole = ClipFromText(R"({ "name": "whole", "length": 0.6, "wrap": "Loop", "tracks": [
        { "path": "Hips", "position": [[0, [0, 0, 0]], [0.3, [0, 0.5, -0.25]], [0.6, [0, 0, 0]]],
          "rotation": [[0, [0, 0, 0]], [0.3, [10, -40, 5]], [0.6, [0, 0, 0]]],
          "scale": [[0, [1, 1, 1]], [0.6, [1.2, 0.8, 1]]] },
        { "path": "Hips/Chest", "rotation": [[0, [0, 0, 0]], [0.6, [0, 170, 0]]] },
        { "path": "Hips/Chest/ArmR", "rotation": [[0, [-30, 0, 0]], [0.2, [60, 20, -10]], [0.6, [-30, 0, 0]]] },
        { "path": "Hips/Chest/Sword", "color": { "property": "_TintColor", "keys": [[0, [1, 1, 1, 1]], [0.6, [1, 0, 0, 0.2]]] },
          "active": [[0, false], [0.25, true]] } ] })");
    const auto under = ClipFromText(R"({ "name": "under", "length": 1.0, "wrap": "Loop", "tracks": [
        { "path": "Hips", "rotation": [[0, [0, 90, 0]], [1.0, [0, 0, 0]]] },
        { "path": "Hips/Chest/ArmR", "rotation": [[0, [0, 0, 45]], [1.0, [0, 0, 0]]] } ] })");
    ASSERT_TRUE(whole && under);
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const struct {
        const char* name;
        int destroyArmAt;  // frame; -1: never
    } cases[] = {{"plays on", -1}, {"an arm destroyed part-way", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        AnimationTestRig alone(rt, {}, "Alone");
        AnimationTestRig mixed(rt, {}, "Mixed");
        for (AnimationTestRig* rig : {&alone, &mixed}) {
            rig->anim->AddClip(whole.get());
            rig->anim->AddClip(under.get());
        }
        alone.anim->Play("whole");
        mixed.anim->GetState("under")->SetLayer(0);
        mixed.anim->GetState("whole")->SetLayer(1);
        mixed.anim->Play("under");
        mixed.anim->Play("whole");
        int switches = 0;
        bool swordWasActive = alone.sword->GetGameObject().ActiveSelf();
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == c.destroyArmAt) {
                rt.Destroy(&alone.armR->GetGameObject());
                rt.Destroy(&mixed.armR->GetGameObject());
            }
            rt.Step(kFrame);
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            const bool armGone = c.destroyArmAt >= 0 && frame >= c.destroyArmAt;
            for (const auto& [a, b] :
                 {std::pair{alone.hips, mixed.hips}, std::pair{alone.chest, mixed.chest},
                  std::pair{armGone ? alone.hips : alone.armR, armGone ? mixed.hips : mixed.armR}}) {
                EXPECT_TRUE(same(a->LocalPosition(), b->LocalPosition())) << a->GetGameObject().Name();
                EXPECT_TRUE(same(a->LocalRotation(), b->LocalRotation())) << a->GetGameObject().Name();
                EXPECT_TRUE(same(a->LocalScale(), b->LocalScale())) << a->GetGameObject().Name();
            }
            EXPECT_TRUE(same(alone.tint->Get("_TintColor"), mixed.tint->Get("_TintColor")));
            const bool swordActive = alone.sword->GetGameObject().ActiveSelf();
            EXPECT_EQ(swordActive, mixed.sword->GetGameObject().ActiveSelf());
            switches += swordActive != swordWasActive ? 1 : 0;
            swordWasActive = swordActive;
        }
        EXPECT_GE(switches, 4) << "the sword went on and off in every pass";
        EXPECT_NE(alone.hips->LocalRotation(), Math::Identity()) << "the figure moved";
    }
}
