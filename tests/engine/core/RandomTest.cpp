#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Random.h"

using namespace ry;

TEST(RandomRange, IntegersStayInsideTheirRangeAndAnEmptyRangeGivesItsLowerEnd) {
    struct Case {
        int min;
        int maxExclusive;
        int low;  // every draw lies in low..high
        int high;
    };
    const Case cases[] = {
        {0, 3, 0, 2},                              // an index into a list of three
        {-2, -1, -2, -2},                          // one value
        {5, 5, 5, 5},                              // empty: the lower end, as for an empty list of spawn points
        {5, 3, 5, 5},                              // reversed
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // the widest range does not overflow
    };
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.maxExclusive << ")");
        for (int i = 0; i < 200; ++i) {
            const int v = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
        }
    }
}
