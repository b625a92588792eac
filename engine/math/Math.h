// Vector and rotation conventions of Ryvane, on GLM.
// Y up, +Z forward, +X right; yaw in degrees, 0 along +Z, 90 along +X. Rotations compose as
// quaternions (q * v rotates v). Euler angles are degrees applied Z, then X, then Y (roll, pitch,
// yaw), so Euler(0, yaw, 0) turns +Z towards +X for positive yaw.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ry {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

namespace Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-5f;  // vectors this short or shorter normalise to zero

inline Vector3 Zero() {
    return {0.0f, 0.0f, 0.0f};
}
inline Vector3 One() {
    return {1.0f, 1.0f, 1.0f};
}
inline Vector3 Up() {
    return {0.0f, 1.0f, 0.0f};
}
inline Vector3 Down() {
    return {0.0f, -1.0f, 0.0f};
}
inline Vector3 Forward() {
    return {0.0f, 0.0f, 1.0f};
}
inline Vector3 Back() {
    return {0.0f, 0.0f, -1.0f};
}
inline Vector3 Right() {
    return {1.0f, 0.0f, 0.0f};
}
inline Vector3 Left() {
    return {-1.0f, 0.0f, 0.0f};
}
inline Quaternion Identity() {
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int ClampInt(int v, int lo, int hi);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Sign(float v);  // 1 for v >= 0, -1 otherwise
bool Approximately(float a, float b);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference, -180..180
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Normalized(const Vector3& v);                       // zero for |v| <= 1e-5
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to 0..1
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
// Angle between two vectors in degrees: acos of the clamped normalised dot product; 0 when the
// product of their lengths is below 1e-15.
float Angle(const Vector3& from, const Vector3& to);
// Signed angle from `from` to `to` around `axis`, degrees.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Heading of a direction: yaw in degrees, 0 along +Z, 90 along +X (range -180..180).
float Yaw(const Vector3& direction);
Vector3 DirectionFromYaw(float yawDegrees);

// Angle between two rotations in degrees: 2 * acos(min(|dot|, 1)).
float Angle(const Quaternion& a, const Quaternion& b);
float Dot(const Quaternion& a, const Quaternion& b);
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // degrees, each 0..360
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation with `forward` as +Z and `up` as near +Y as it can be; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped to 0..1
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);  // normalised lerp, shortest way
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);

}  // namespace Math
}  // namespace ry
