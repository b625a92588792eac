/*
 * Supplies the computer's time to FrameClock and jumps to it when the steady reading has drifted
 * too far either way.
 */
#include "engine/services/LocalClock.h"

#include <chrono>
#include <cmath>

namespace ry {

DateTime LocalClock::SystemNow() {
    using namespace std::chrono;
    return DateTime{duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()};
}

LocalClock::LocalClock() : LocalClock(&LocalClock::SystemNow) {}

// The base is initialised before m_source, so source is called before it is moved from.
LocalClock::LocalClock(std::function<DateTime()> source) : FrameClock(source()), m_source(std::move(source)) {}

bool LocalClock::Sample(int64_t, DateTime steady, DateTime& reading) {
    const DateTime real = m_source();
    // A difference of exactly 1.0 s is still tolerated; 1.5 s in either direction makes a jump.
    if (std::fabs(SecondsBetween(steady, real)) <= kTolerance)
        return false;
    reading = real;
    return true;
}

}  // namespace ry
