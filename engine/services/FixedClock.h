// FixedClock: a wall clock that starts at a given time and moves only with the frames (by their
// unscaled time) and by explicit jumps. Headless runs, tests and replays use it, so the same run
// reads the same times. A replay schedules the jumps its recording logged.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/services/Clock.h"

namespace ry {

class FixedClock : public FrameClock {
public:
    // 2026-01-01T00:00:00Z: where a headless run's clock starts unless told otherwise.
    static constexpr DateTime kDefaultOrigin{1767225600LL * 1000000LL};

    explicit FixedClock(DateTime origin = kDefaultOrigin) : FrameClock(origin) {}

    // From the next frame on, the clock reads `seconds` later (or earlier, when negative) than it
    // would have. Reported to JumpListener with that frame.
    void Jump(double seconds);
    // From the first read in `frame` or later, the clock reads `reading` (a recorded jump).
    void ScheduleJump(int64_t frame, DateTime reading);

protected:
    bool Sample(int64_t frame, DateTime steady, DateTime& reading) override;

private:
    struct Scheduled {
        int64_t frame = 0;
        DateTime reading;
        bool relative = false;  // Jump(): `seconds` added to the steady reading of that frame
        double seconds = 0.0;
    };
    std::vector<Scheduled> m_scheduled;  // by frame
};

}  // namespace ry
