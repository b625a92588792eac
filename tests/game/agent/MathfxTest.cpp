/*
 * Checks the scalar and ry::Vector3 forms of Hermite and Sinerp against values worked out by hand.
 * Both ease from a start to an end: the expected result is start + (end - start) * weight, with
 * the weight t^2 (3 - 2t) for Hermite and sin(t * pi / 2) for Sinerp.
 */
#include <gtest/gtest.h>

#include "game/agent/Mathfx.h"

using game::Mathfx;

namespace {

struct EaseCase {
    float t;
    float hermite;  // 0 -> 10
    float sinerp;   // 0 -> 10
};

}  // namespace

TEST(Mathfx, HermiteAndSinerpFollowTheirCurvesFromStartToEnd) {
    const EaseCase cases[] = {
        {0.0f, 0.0f, 0.0f},           {0.25f, 1.5625f, 3.8268343f},  // 0.0625 * 2.5 ; sin(pi / 8)
        {0.5f, 5.0f, 7.0710678f},                                    // half way ; sin(pi / 4)
        {0.75f, 8.4375f, 9.2387953f}, {1.0f, 10.0f, 10.0f},
        {-0.5f, 10.0f, 0.0f},  // the weight is clamped, not the parameter: t^2 (3 - 2t) is 1 at -0.5
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.hermite, Mathfx::Hermite(0.0f, 10.0f, c.t), 1e-4f);
        EXPECT_NEAR(c.sinerp, Mathfx::Sinerp(0.0f, 10.0f, c.t), 1e-4f);
    }
}

TEST(Mathfx, EasingRunsDownwardsFromAHigherStart) {
    EXPECT_NEAR(7.5f, Mathfx::Hermite(10.0f, 5.0f, 0.5f), 1e-5f);
    EXPECT_NEAR(10.0f - 5.0f * 0.70710678f, Mathfx::Sinerp(10.0f, 5.0f, 0.5f), 1e-5f);
}

TEST(Mathfx, VectorFormsEaseEveryComponentWithTheSameWeight) {
    const ry::Vector3 a(0.0f, 2.0f, -4.0f);
    const ry::Vector3 b(10.0f, 4.0f, 4.0f);
    // At 0.25 the weight is 0.0625 * 2.5 = 0.15625; the spans 10, 2 and 8 turn it into 1.5625,
    // 2.3125 and -2.75.
    const ry::Vector3 h = Mathfx::Hermite(a, b, 0.25f);
    EXPECT_NEAR(1.5625f, h.x, 1e-5f);
    EXPECT_NEAR(2.0f + 2.0f * 0.15625f, h.y, 1e-5f);
    EXPECT_NEAR(-4.0f + 8.0f * 0.15625f, h.z, 1e-5f);
    const ry::Vector3 s = Mathfx::Sinerp(a, b, 1.0f);
    EXPECT_NEAR(10.0f, s.x, 1e-5f);
    EXPECT_NEAR(4.0f, s.y, 1e-5f);
    EXPECT_NEAR(4.0f, s.z, 1e-5f);
}
