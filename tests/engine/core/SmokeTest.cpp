/*
 * Steps a bare Runtime three frames and checks its frame count.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

TEST(RuntimeSmoke, RunsFrames) {
    ry::Runtime rt;
    rt.StepFrames(3);
    EXPECT_EQ(3, rt.GetClock().frameCount);
}
