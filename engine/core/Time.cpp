/*
 * Gives game code static access to the current Runtime's clock and its configured fixed step,
 * holding no state of its own. Each call asks the Runtime afresh, so values change as it advances
 * the clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace ry {
namespace {
Runtime::Clock& C() {
    return Runtime::Current().GetClock();
}
}  // namespace

float Time::DeltaTime() {
    const auto& c = C();
    return c.inPhysicsStep ? Runtime::Current().Config().fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Runtime::Current().Config().fixedDeltaTime;
}
float Time::TimeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so -0.5 stops scaled time rather than running it backwards.
    C().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::TimeSinceLevelLoad() {
    return static_cast<float>(C().gameTime - C().levelLoadTime);
}
float Time::GameTime() {
    return static_cast<float>(C().gameTime);
}
float Time::UnscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
int64_t Time::FrameCount() {
    return C().frameCount;
}
bool Time::InPhysicsStep() {
    return C().inPhysicsStep;
}

}  // namespace ry
