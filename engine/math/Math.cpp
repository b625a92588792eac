/*
 * Supplies scalar, vector and rotation arithmetic as free functions without state of their own;
 * the velocity SmoothDamp needs from step to step lives with the caller. Angles pass in and out in
 * degrees and become radians around the trigonometry. The wrapped-angle functions rest on Repeat
 * through DeltaAngle, and the rotation builders on Normalized and Normalize. Several degenerate
 * inputs, such as a zero-length vector or equal bounds, get a fixed answer in place of a division
 * by zero.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace ry::Math {

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
int ClampInt(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float v) {
    // Equal bounds would divide by zero below. Reversed bounds work: a = 10, b = 0, v = 2.5 gives
    // 0.75.
    if (a == b)
        return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    // A negative maxDelta never passes the test above, so it moves away from the target.
    return current + Sign(target - current) * maxDelta;
}

float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value, with a fixed floor so that numbers near zero can
    // still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

float Repeat(float t, float length) {
    if (length <= 0.0f)
        return 0.0f;
    // floor rounds down, so negative input wraps upwards: Repeat(-30, 360) gives 330. The clamp
    // catches rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a double-length cycle into a triangle wave: t = 5 with length 3 gives 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // Aims at current + delta to take the short way round, so the result isn't wrapped: 350
    // towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has reached or crossed the target from either side; snapping there and
    // zeroing the velocity prevents overshoot.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

float Magnitude(const Vector3& v) {
    return std::sqrt(SqrMagnitude(v));
}
float SqrMagnitude(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}
float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

Vector3 Normalized(const Vector3& v) {
    const float m = Magnitude(v);
    if (m > Epsilon)
        return v / m;
    return Zero();
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 d = target - current;
    const float m = Magnitude(d);
    // The zero test matters for a negative maxDistance, where d / m would otherwise be 0 / 0.
    if (m <= maxDistance || m == 0.0f)
        return target;
    return current + d / m * maxDistance;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength)
        return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    const float sq = SqrMagnitude(normal);
    if (sq < 1e-15f)
        return v;
    // Dividing by the squared length lets the normal have a length other than one.
    return v - normal * (Dot(v, normal) / sq);
}

float Angle(const Vector3& from, const Vector3& to) {
    const double lengths = std::sqrt(static_cast<double>(SqrMagnitude(from)) * SqrMagnitude(to));
    if (lengths < 1e-15)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    const double d = std::clamp(static_cast<double>(Dot(from, to)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(d) * 180.0 / 3.14159265358979323846);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    // The axis only picks the sign, so its length doesn't matter: +Z to +X around +Y is +90. A
    // cross product perpendicular to the axis counts as positive.
    return Dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float Yaw(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * Rad2Deg;
}

Vector3 DirectionFromYaw(float yawDegrees) {
    const float r = yawDegrees * Deg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Normalized(axis);
    if (n == Zero())
        return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& qIn) {
    const Quaternion q = Normalize(qIn);
    // Rotation matrix of q, then decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float r12 = m[2][1];  // row 1, col 2
    float x = std::asin(Clamp(-r12, -1.0f, 1.0f));
    float y = 0.0f;
    float z = 0.0f;
    // Element r12 equals -sin(x). Near a pitch of 90 degrees either way cos(x) vanishes, yaw and
    // roll turn about the same axis, and the atan2 arguments here fade to zero; the other branch
    // gives the whole turn to yaw.
    if (std::fabs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        // fmod keeps the sign of its input, so -90 needs the extra turn to become 270.
        if (deg < 0.0f)
            deg += 360.0f;
        return deg;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (f == Zero())
        return Identity();
    Vector3 r = Cross(up, f);
    // Also catches a zero up vector, whose cross product is zero too.
    if (SqrMagnitude(r) < 1e-12f) {
        // Looking straight along up: any right will do; keep it stable.
        return FromToRotation(Forward(), f);
    }
    r = Normalized(r);
    // f and r are unit length and perpendicular here, so u needs no normalising.
    const Vector3 u = Cross(f, r);
    glm::mat3 m(1.0f);
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return Normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Zero() || b == Zero())
        return Identity();
    const float d = Dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return Identity();
    // For opposite vectors the general formula below shrinks to a zero quaternion. Any
    // perpendicular axis serves for the half turn; Up replaces Right when a lies along X.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Cross(Right(), a);
        if (SqrMagnitude(axis) < 1e-6f)
            axis = Cross(Up(), a);
        return glm::angleAxis(Pi, Normalized(axis));
    }
    const Vector3 c = Cross(a, b);
    // 1 + cos and the cross product are in the ratio of the half angle's cosine and sine, so
    // normalising suffices. At 90 degrees, w = 1 and |c| = 1 both become about 0.707.
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion bb = b;
    // Negating b keeps its rotation but puts it on a's side, so the blend takes the shorter arc.
    if (Dot(a, b) < 0.0f)
        bb = -b;
    const Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return Normalize(r);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // Turns the step into a fraction of the arc: 30 of 90 degrees is a third. Slerp clamps a
    // negative fraction to 0, so unlike MoveTowards this never turns away.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion Normalize(const Quaternion& q) {
    const float len = std::sqrt(Dot(q, q));
    if (len < 1e-12f)
        return Identity();
    return Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}

}  // namespace ry::Math
