// LocalClock: the computer's clock, read once per frame. It advances with the frames like every
// clock here and jumps to the computer's time whenever the two differ by more than a second
// (sleep, a time change, a long stall), so what the game reads stays within a second of the real
// time and every jump is visible to a recording.
#pragma once

#include <functional>

#include "engine/services/Clock.h"

namespace ry {

class LocalClock : public FrameClock {
public:
    static constexpr double kTolerance = 1.0;  // seconds of drift before the clock jumps

    LocalClock();
    // Tests give their own source of the "real" time.
    explicit LocalClock(std::function<DateTime()> source);

    // The computer's time now (UTC).
    static DateTime SystemNow();

protected:
    bool Sample(int64_t frame, DateTime steady, DateTime& reading) override;

private:
    std::function<DateTime()> m_source;
};

}  // namespace ry
