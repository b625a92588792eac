// Clock: the wall-clock service (the local date and time the game's lives refill on).
//
// A clock is read through Now(), which gives one reading per frame: every read within a frame
// returns the same value, and from frame to frame the reading advances by the frame's unscaled
// time. A clock leaves that steady course only by a jump (the computer slept, the system time
// was set, a test moved it); each jump is reported to JumpListener, so a recording can log it and
// a replay can feed it back at the same frame. That makes every reading of a run a function of
// its start, its frame times and its jumps: a replay of a run that spans a lives refill is
// identical.
//
// Providers (chosen by the program through Runtime::ProvideService<Clock>): LocalClock follows the
// computer's clock (windowed play); FixedClock starts at a given time and moves only by the frame
// times and explicit jumps (headless runs, tests, replays).
//
// Text form: ToText writes "YYYY-MM-DDTHH:MM:SSZ" (ISO 8601, UTC, whole seconds) with no locale
// involved, and Parse reads exactly that form back, on every locale and in every time zone.
//
// Depends on: engine/core (Runtime's frame count and unscaled time).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/DateTime.h"

namespace ry {

class Clock {
public:
    virtual ~Clock() = default;

    // The date and time of this frame.
    virtual DateTime Now() = 0;

    // Called with the frame from which the new reading holds, and that reading, whenever the
    // clock jumps. Set by the program (the input recorder logs it).
    std::function<void(int64_t frame, DateTime reading)> JumpListener;

    // Seconds from `from` to `to` (negative when `to` is earlier).
    static double SecondsBetween(DateTime from, DateTime to);
    static DateTime AddSeconds(DateTime t, double seconds);
    // "YYYY-MM-DDTHH:MM:SSZ"; sub-second parts are dropped (rounded down).
    static std::string ToText(DateTime t);
    // Reads the ToText form; false (and `out` untouched) for anything else.
    static bool Parse(std::string_view text, DateTime& out);
};

// The frame-stepped reading both providers share: a reading fixed at an anchor frame, advanced by
// the unscaled time since. Subclasses decide on the first read of each frame whether to jump.
class FrameClock : public Clock {
public:
    DateTime Now() final;

protected:
    // The clock reads `origin` at the runtime's time of making (0 when there is no runtime yet).
    explicit FrameClock(DateTime origin);
    // Called on the first read of each frame with the steady reading; returns true and sets
    // `reading` to jump to another one.
    virtual bool Sample(int64_t frame, DateTime steady, DateTime& reading) = 0;

private:
    DateTime Steady(double unscaledTime) const;

    DateTime m_base;              // the reading at m_baseUnscaled
    double m_baseUnscaled = 0.0;  // the runtime's unscaled time at the anchor
    int64_t m_lastFrame = -1;     // frame of the cached reading
    DateTime m_reading;           // this frame's reading
};

}  // namespace ry
