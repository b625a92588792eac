/*
 * Gathers the arithmetic and clip lookups that the states would otherwise repeat. The functions
 * keep no data of their own; SmoothSpeed writes its result to the blackboard it is given.
 * Degenerate input gets a neutral answer, such as a fallback rotation or a length of 0, so callers
 * need few checks.
 */
#include "game/anim/AnimStateMath.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "game/agent/BlackBoard.h"

namespace game {

namespace {

constexpr float kSameRotationDot = 0.999999f;

}  // namespace

float AnimStateMath::RotationAngle(const ry::Quaternion& a, const ry::Quaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its domain. A dot of 0.7071 gives 2 x 45 = 90 degrees.
    const float d = std::min(std::fabs(ry::Math::Dot(a, b)), 1.0f);
    if (d > kSameRotationDot)
        return 0.0f;
    return 2.0f * std::acos(d) * ry::Math::Rad2Deg;
}

bool AnimStateMath::SameRotation(const ry::Quaternion& a, const ry::Quaternion& b) {
    return std::fabs(ry::Math::Dot(a, b)) > kSameRotationDot;
}

ry::Quaternion AnimStateMath::LookOr(const ry::Vector3& direction, const ry::Quaternion& fallback) {
    const ry::Vector3 n = ry::Math::Normalized(direction);
    if (n == ry::Math::Zero())
        return fallback;
    return ry::Math::LookRotation(n);
}

E_MotionType AnimStateMath::MotionTypeFromSpeed(const BlackBoard& blackBoard) {
    // The higher threshold goes first. With a walk speed of 2 and a run speed of 4, running starts
    // above 3 and sprinting above 6.
    if (blackBoard.Speed > blackBoard.MaxRunSpeed * 1.5f)
        return E_MotionType::Sprint;
    if (blackBoard.Speed > blackBoard.MaxWalkSpeed * 1.5f)
        return E_MotionType::Run;
    return E_MotionType::Walk;
}

void AnimStateMath::SmoothSpeed(BlackBoard& blackBoard, float maxSpeed) {
    // The clamp makes a very long frame land on maxSpeed instead of overshooting it. With a factor
    // of 0.2, a speed of 0 heading for 4 becomes 0.8, then 1.44.
    const float k = ry::Math::Clamp(blackBoard.SpeedSmooth * ry::Time::DeltaTime(), 0.0f, 1.0f);
    blackBoard.Speed += k * (maxSpeed - blackBoard.Speed);
}

float AnimStateMath::ClipLength(ry::Animation& player, std::string_view clip) {
    if (clip.empty() || !player.HasClip(clip))
        return 0.0f;
    const ry::AnimationState* state = player.GetState(clip);
    return state ? state->Length() : 0.0f;
}

float AnimStateMath::ClipSpeed(ry::Animation& player, std::string_view clip) {
    if (clip.empty() || !player.HasClip(clip))
        return 1.0f;
    const ry::AnimationState* state = player.GetState(clip);
    return state ? state->Speed() : 1.0f;
}

float AnimStateMath::Now() {
    return ry::Time::TimeSinceLevelLoad();
}

}  // namespace game
