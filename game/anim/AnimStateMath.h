// AnimStateMath: the small rules the animation states share — angles between rotations, the
// motion type a speed stands for, speed smoothing, clip lengths and the current level time.
#pragma once

#include <string_view>

#include "engine/math/Math.h"
#include "game/agent/E_MotionType.h"

namespace ry {
class Animation;
}

namespace game {

class BlackBoard;

class AnimStateMath {
public:
    // Angle between two rotations in degrees: 2 acos(min(|dot|, 1)), and 0 once min(|dot|, 1)
    // exceeds 0.999999 (the rotations count as equal).
    static float RotationAngle(const ry::Quaternion& a, const ry::Quaternion& b);
    // Do two rotations count as equal (|dot| above 0.999999)?
    static bool SameRotation(const ry::Quaternion& a, const ry::Quaternion& b);
    // The look rotation of `direction`, or `fallback` when the direction normalises to zero (a
    // zero direction has no heading to look along).
    static ry::Quaternion LookOr(const ry::Vector3& direction, const ry::Quaternion& fallback);
    // The vector with its height dropped.
    static ry::Vector3 Horizontal(const ry::Vector3& v) { return {v.x, 0.0f, v.z}; }

    // Sprint above 1.5 x MaxRunSpeed, Run above 1.5 x MaxWalkSpeed, otherwise Walk.
    static E_MotionType MotionTypeFromSpeed(const BlackBoard& blackBoard);
    // Speed <- Speed + clamp(SpeedSmooth x frame time, 0, 1) x (maxSpeed - Speed).
    static void SmoothSpeed(BlackBoard& blackBoard, float maxSpeed);

    // Length in seconds of a clip of the player (unscaled); 0 for an empty name or a clip the
    // player lacks (the cross-fade to it has reported that).
    static float ClipLength(ry::Animation& player, std::string_view clip);
    // Playback speed of a clip of the player; 1 when it lacks the clip.
    static float ClipSpeed(ry::Animation& player, std::string_view clip);

    // Advances a phase clock by dt, stopping at `end`; sets `done` once it gets there. Returns the
    // clock. The states' timed turns and pushes all run on such clocks.
    static float AdvancePhase(float& clock, float end, float dt, bool& done) {
        clock += dt;
        if (clock >= end) {
            clock = end;
            done = true;
        }
        return clock;
    }

    // "Now" for the states' deadlines: seconds since the level was loaded.
    static float Now();
};

}  // namespace game
