// Axes: -1 .. 1, the source with the largest deflection wins, the stick dead zone rescales.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/StickMath.h"

using namespace ry;

TEST(InputAxes, ByNameAndByEnumAgree) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    // Script frames count from 1, so the first Step plays both entries. 0.25 and -0.75 are exact
    // in binary, which allows the exact comparisons below.
    input.PlayScript(InputScript().SetAxis(1, Axis::Horizontal, 0.25f).SetAxis(1, Axis::Vertical, -0.75f));
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0.25f, Input::GetAxis("Horizontal"));
    EXPECT_EQ(-0.75f, Input::GetAxis("Vertical"));
    EXPECT_EQ(0.25f, Input::GetAxis(Axis::Horizontal));
    EXPECT_EQ(-0.75f, Input::GetAxis(Axis::Vertical));
}

TEST(InputAxes, UnknownNameIsReportedOnceAndReadsZero) {
    Runtime rt;
    rt.GetSubsystem<InputSystem>();
    LogCapture log;
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0.0f, Input::GetAxis("Mouse X"));
    // The second read is what gives the count below its meaning: two bad reads, one report.
    EXPECT_EQ(0.0f, Input::GetAxis("Mouse X"));
    EXPECT_EQ(1, log.Count("unknown axis 'Mouse X'"));
}

TEST(InputAxes, TheLargestDeflectionWinsAndValuesStayInRange) {
    struct Case {
        float script;
        float bot;
        float expected;
    };
    // The larger magnitude wins with its sign, and nothing is added up: 0.5 against -0.8 gives
    // -0.8, not -0.3. Values beyond the range are clamped, so 5 reads 1 and -5 reads -1.
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f}, {0.5f, -0.8f, -0.8f}, {-0.3f, 0.2f, -0.3f}, {0.0f, 5.0f, 1.0f}, {0.0f, -5.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "script " << c.script << ", bot " << c.bot);
        // A new Runtime per case starts again at frame 1 with no axis value left over from the
        // case before.
        Runtime rt;
        InputSystem& input = rt.GetSubsystem<InputSystem>();
        input.PlayScript(InputScript().SetAxis(1, Axis::Horizontal, c.script));
        input.SetVirtualAxis(Axis::Horizontal, c.bot);
        rt.Step(1.0f / 60.0f);
        EXPECT_EQ(c.expected, Input::GetAxis(Axis::Horizontal));
    }
}

TEST(InputAxes, NotANumberFromTheBotReadsZero) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    LogCapture log;
    // NaN fails every ordered comparison, so neither a clamp nor a largest-wins test can be relied
    // on to stop it; it needs a check of its own.
    input.SetVirtualAxis(Axis::Vertical, std::nanf(""));
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0.0f, Input::GetAxis(Axis::Vertical));
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST(InputAxes, AxesHoldUntilChanged) {
    Runtime rt;
    InputSystem& input = rt.GetSubsystem<InputSystem>();
    input.PlayScript(InputScript().SetAxis(2, Axis::Vertical, 1.0f).SetAxis(5, Axis::Vertical, 0.0f));
    // The script speaks only in frames 2 and 5. Frames 3 and 4 have no entry and still read 1, and
    // frame 6 keeps the 0 set in frame 5.
    const float expected[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    for (int f = 0; f < 6; ++f) {
        rt.Step(1.0f / 60.0f);
        EXPECT_EQ(expected[f], Input::GetAxis(Axis::Vertical)) << "frame " << (f + 1);
    }
}

TEST(StickMath, RadialDeadZoneRescalesBeyondIt) {
    struct Case {
        Vector2 raw;
        Vector2 expected;
    };
    // Dead zone 0.15: 0.575 is halfway between it and full deflection.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},   {{0.1f, 0.0f}, {0.0f, 0.0f}},   {{0.15f, 0.0f}, {0.0f, 0.0f}},
        {{0.0f, 0.575f}, {0.0f, 0.5f}}, {{-1.0f, 0.0f}, {-1.0f, 0.0f}}, {{0.0f, -2.0f}, {0.0f, -1.0f}},
        {{0.1f, 0.1f}, {0.0f, 0.0f}},   {{0.6f, 0.8f}, {0.6f, 0.8f}},  // full deflection keeps its direction
    };
    for (const Case& c : cases) {
        const Vector2 got = StickMath::ApplyRadialDeadZone(c.raw, 0.15f);
        EXPECT_NEAR(c.expected.x, got.x, 1e-5f) << c.raw.x << ", " << c.raw.y;
        EXPECT_NEAR(c.expected.y, got.y, 1e-5f) << c.raw.x << ", " << c.raw.y;
    }
}

TEST(StickMath, DirectionKeysFollowEightSectors) {
    struct Case {
        float degrees;  // 0 = up (+Vertical), 90 = right
        const char* keys;
    };
    // Eight equal sectors are 45 degrees wide and centred on their directions, so the borders lie
    // at 22.5, 67.5 and so on: 20 is still w alone, and 70 is already d alone.
    const Case cases[] = {{0.0f, "w"},    {20.0f, "w"},  {45.0f, "wd"},  {70.0f, "d"},  {90.0f, "d"},
                          {135.0f, "sd"}, {180.0f, "s"}, {225.0f, "sa"}, {270.0f, "a"}, {315.0f, "wa"}};
    for (const Case& c : cases) {
        const float r = c.degrees * Math::Deg2Rad;
        KeySet keys;
        // Sine goes to x and cosine to y because the angle runs clockwise from up: 90 degrees
        // gives (1, 0), which is d.
        StickMath::AddDirectionKeys({std::sin(r), std::cos(r)}, keys);
        std::string got;
        for (char k : std::string("wsda"))
            if (keys.test(static_cast<size_t>(k)))
                got += k;
        std::string want = c.keys;
        // Puts the expected keys in the same w, s, d, a order as got, so a case may name its keys
        // in any order.
        std::string ordered;
        for (char k : std::string("wsda"))
            if (want.find(k) != std::string::npos)
                ordered += k;
        EXPECT_EQ(ordered, got) << c.degrees << " degrees";
    }
    KeySet none;
    // A centred stick has no direction. Taken as an angle it could come out as 0, which would
    // press w.
    StickMath::AddDirectionKeys({0.0f, 0.0f}, none);
    EXPECT_TRUE(none.none());
}
