// Test entry: the engine's components are registered once and console logging is quiet, so a
// test's own output stays readable (LogCapture still sees every line).
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#ifdef RYVANE_TEST_WITH_GAME
#include "game/RegisterGameComponents.h"
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ry::Log::SetConsole(false);
    ry::RegisterEngineComponents();
#ifdef RYVANE_TEST_WITH_GAME
    game::RegisterGameComponents();
#endif
    ry::Random::Seed(1);
    return RUN_ALL_TESTS();
}
