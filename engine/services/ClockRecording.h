// ClockRecording: the wall clock in input logs. A recording starts with "meta clock <reading>"
// (the clock's first reading, whole microseconds since 1970, UTC) and logs every jump as
// "<frame> clock <reading>"; a replay's FixedClock starts at that reading and takes each jump at
// its frame, so it reads exactly what the recorded run read.
#pragma once

#include <memory>

#include "engine/input/InputScript.h"
#include "engine/services/FixedClock.h"

namespace ry {

class InputSystem;

class ClockRecording {
public:
    // Adds the clock's start to the input system's recording (before its first frame) and logs
    // the clock's jumps into whatever recording the input system holds from then on.
    static void Record(Clock& clock, InputSystem& input);
    // The clock a replay of `recording` runs on (the default origin when it has no clock meta).
    static std::unique_ptr<FixedClock> ReplayClock(const InputScript& recording);
};

}  // namespace ry
