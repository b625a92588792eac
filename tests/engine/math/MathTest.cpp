/*
 * Pins down the conventions of the math library that other code relies on: which way positive
 * angles turn, how degenerate input is answered, and where interpolation clamps. Most checks
 * rotate a basis vector or measure the angle between two rotations instead of comparing quaternion
 * components, because a quaternion and its negative are the same rotation. Angles are in degrees
 * throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "support/CaseName.h"

using namespace ry;

namespace {
// The tolerance applies to each component separately, not to the distance between the vectors.
void ExpectNear(const Vector3& want, const Vector3& got, float eps = 1e-4f) {
    EXPECT_NEAR(want.x, got.x, eps);
    EXPECT_NEAR(want.y, got.y, eps);
    EXPECT_NEAR(want.z, got.z, eps);
}
}  // namespace

TEST(MathConventions, PositiveYawTurnsForwardTowardsRight) {
    ExpectNear(Math::Right(), Math::Euler(0, 90, 0) * Math::Forward());
    ExpectNear(Math::Back(), Math::Euler(0, 180, 0) * Math::Forward());
    ExpectNear(Math::Down(), Math::Euler(90, 0, 0) * Math::Forward());  // pitch down
    EXPECT_NEAR(0.0f, Math::Yaw(Math::Forward()), 1e-5f);
    EXPECT_NEAR(90.0f, Math::Yaw(Math::Right()), 1e-5f);
    // Yaw is signed: left is -90, not 270.
    EXPECT_NEAR(-90.0f, Math::Yaw(Math::Left()), 1e-5f);
    ExpectNear(Math::Right(), Math::DirectionFromYaw(90.0f));
}

TEST(MathConventions, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 135, 5}, {350, 10, 0}};
    for (const Vector3& e : cases) {
        const Quaternion q = Math::Euler(e);
        // Compares the rotations and not the angles, since one rotation has several Euler forms: a
        // yaw of 270 may just as well come back as -90.
        const Quaternion back = Math::Euler(Math::EulerAngles(q));
        EXPECT_NEAR(0.0f, Math::Angle(q, back), 0.1f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(MathLookRotation, HasTheDirectionAsForwardAndWorldUpAsUp) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Math::LookRotation(d);
        // The directions are not all of unit length, so this also shows that the length of the
        // input has no effect.
        ExpectNear(Math::Normalized(d), q * Math::Forward());
        // Right stays horizontal, up leans towards world up.
        EXPECT_NEAR(0.0f, (q * Math::Right()).y, 1e-5f);
        EXPECT_GT((q * Math::Up()).y, 0.0f);
    }
    // A zero direction gives no rotation; straight up still points forward up.
    EXPECT_NEAR(0.0f, Math::Angle(Math::Identity(), Math::LookRotation(Math::Zero())), 1e-4f);
    // Looking along world up leaves the sideways direction undefined, so only forward is checked
    // here.
    ExpectNear(Math::Up(), Math::LookRotation(Math::Up()) * Math::Forward());
}

struct AngleCase {
    const char* name;
    Vector3 a, b;
    float degrees;
};

class VectorAngles : public ::testing::TestWithParam<AngleCase> {};

// For the diagonal case the dot product is 1 and the lengths are √2 and 1, giving acos(0.7071) =
// 45. The clamp matters for parallel vectors, where rounding can push the quotient just past 1 and
// acos would return NaN.
TEST_P(VectorAngles, AreTheArcCosineOfTheClampedNormalisedDot) {
    EXPECT_NEAR(GetParam().degrees, Math::Angle(GetParam().a, GetParam().b), 1e-3f);
}

// The two tiny vectors are perpendicular, but their lengths multiply to 1e-16, below the cutoff,
// so the answer is 0 and not 90.
INSTANTIATE_TEST_SUITE_P(Table, VectorAngles,
                         ::testing::Values(AngleCase{"right angle", {0, 0, 1}, {1, 0, 0}, 90.0f},
                                           AngleCase{"opposite", {0, 0, 1}, {0, 0, -5}, 180.0f},
                                           AngleCase{"diagonal", {1, 1, 0}, {1, 0, 0}, 45.0f},
                                           AngleCase{"zero length", {0, 0, 0}, {1, 0, 0}, 0.0f},
                                           AngleCase{"product below 1e-15", {1e-8f, 0, 0}, {0, 1e-8f, 0}, 0.0f},
                                           AngleCase{"same direction", {2, 0, 0}, {2, 0, 0}, 0.0f}),
                         [](const auto& info) { return testcase::Name(info.param.name); });

// The cutoff lies between the two short inputs: a length of 1e-5 becomes zero, while 2e-5 is still
// scaled up to a full unit vector.
TEST(MathNormalise, ShortVectorsBecomeZero) {
    ExpectNear(Math::Zero(), Math::Normalized(Vector3(1e-5f, 0, 0)));
    ExpectNear(Math::Zero(), Math::Normalized(Vector3(0, 0, 0)));
    ExpectNear(Math::Right(), Math::Normalized(Vector3(2e-5f, 0, 0)));
    EXPECT_NEAR(1.0f, Math::Magnitude(Math::Normalized(Vector3(3, 4, 12))), 1e-6f);
}

TEST(MathRotations, AngleBetweenRotationsAndInterpolation) {
    const Quaternion a = Math::Euler(0, 0, 0);
    const Quaternion b = Math::Euler(0, 90, 0);
    EXPECT_NEAR(90.0f, Math::Angle(a, b), 1e-3f);
    EXPECT_NEAR(90.0f, Math::Angle(a, -b), 1e-3f);  // the same rotation either sign
    EXPECT_NEAR(45.0f, Math::Angle(a, Math::Slerp(a, b, 0.5f)), 1e-3f);
    EXPECT_NEAR(90.0f, Math::Angle(a, Math::Slerp(a, b, 2.0f)), 1e-3f);  // clamped
    // Nlerp matches Slerp here only because halfway is symmetric; at other fractions the two
    // differ slightly.
    EXPECT_NEAR(45.0f, Math::Angle(a, Math::Nlerp(a, b, 0.5f)), 1e-3f);
    // Blending unit quaternions gives a shorter one, so this checks that the result is normalised
    // again, even when the inputs have opposite signs.
    EXPECT_NEAR(1.0f, std::sqrt(Math::Dot(Math::Nlerp(a, -b, 0.3f), Math::Nlerp(a, -b, 0.3f))), 1e-5f);
    EXPECT_NEAR(30.0f, Math::Angle(a, Math::RotateTowards(a, b, 30.0f)), 1e-3f);
    ExpectNear(Math::Right(), Math::FromToRotation(Math::Forward(), Math::Right()) * Math::Forward());
}

TEST(MathScalars, AngleHelpersWrapTheShortWay) {
    // The plain difference is 340; going the short way round it is -20. A half turn, as in the
    // next check, stays +180.
    EXPECT_NEAR(-20.0f, Math::DeltaAngle(10.0f, 350.0f), 1e-4f);
    EXPECT_NEAR(180.0f, Math::DeltaAngle(0.0f, 180.0f), 1e-4f);
    // The remaining turn is -20, limited to 15, so 10 becomes -5. The result is not wrapped to
    // 355.
    EXPECT_NEAR(-5.0f, Math::MoveTowardsAngle(10.0f, 350.0f, 15.0f), 1e-4f);  // the short way, through 0
    EXPECT_NEAR(5.0f, Math::Lerp(0.0f, 10.0f, 0.5f), 1e-6f);
    EXPECT_NEAR(10.0f, Math::Lerp(0.0f, 10.0f, 1.5f), 1e-6f);
    EXPECT_NEAR(15.0f, Math::LerpUnclamped(0.0f, 10.0f, 1.5f), 1e-6f);
    EXPECT_NEAR(3.0f, Math::MoveTowards(0.0f, 10.0f, 3.0f), 1e-6f);
}
