// Easing curves: values at chosen progress points, checked against the closed forms.
#include <gtest/gtest.h>

#include "engine/content/Enum.h"
#include "engine/tween/Easing.h"
#include "support/CaseName.h"

using namespace ry;

namespace {

// Evaluates easing curves at single progress points and at their ends, against known numbers. The
// table pairs a curve and a progress with its value, and the parameterized test reads one row per
// run. A second test walks the enum's own member list, so its end checks also reach curves that
// have no row in the table.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Closed forms: InBack t^2 (2.70158 t - 1.70158); OutBack 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2;
// OutBounce(0.5) = 7.5625 (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625, so InOutBounce(0.25) =
// (1 - OutBounce(0.5)) / 2 and InOutBounce(0.75) = (1 + OutBounce(0.5)) / 2.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::InBack, 0.25f, 0.0625f * (2.70158f * 0.25f - 1.70158f)},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
    {Ease::InOutBounce, 0.5f, 0.5f},
};

}  // namespace

class EasingCases : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingCases, CurveHasItsValueAtTheChosenProgress) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << EnumName(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(TweenEasing, EasingCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    // Ease and progress form the test name, and gtest rejects duplicates, so a curve may have
    // several rows only at different progress values, as OutQuad has at 0.5 and 0.25.
    return std::string(EnumName(info.param.ease)) + "At" + testcase::Number(info.param.t);
});

TEST(TweenEasing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const auto& member : EnumTraits<Ease>::Info().members) {
        const Ease e = static_cast<Ease>(member.first);
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << member.second;
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << member.second;
        // Progress outside 0..1 is clamped, -3 to the start and 7 to the end, and the comparison
        // is exact.
        EXPECT_EQ(Easing::Evaluate(e, -3.0f), 0.0f) << member.second;
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f) << member.second;
    }
    // Adding or removing a curve must change this number too; it also proves that the loop above
    // did not run over an empty list.
    EXPECT_EQ(EnumTraits<Ease>::Info().members.size(), 31u);
}
