/*
 * Keeps a queue of jumps ordered by frame, which Jump and ScheduleJump fill and Sample drains on
 * the first read at or past their frame.
 */
#include "engine/services/FixedClock.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace ry {

void FixedClock::Jump(double seconds) {
    // This frame's reading may already be cached, so the jump waits for the next one: called in
    // frame 7, it is due in frame 8.
    const int64_t next = (Runtime::HasCurrent() ? Runtime::Current().GetClock().frameCount : 0) + 1;
    Scheduled s;
    s.frame = next;
    s.relative = true;
    s.seconds = seconds;
    // upper_bound places the entry after those of the same frame, so jumps take effect in the
    // order they were added.
    auto at = std::upper_bound(m_scheduled.begin(), m_scheduled.end(), next,
                               [](int64_t f, const Scheduled& x) { return f < x.frame; });
    m_scheduled.insert(at, s);
}

void FixedClock::ScheduleJump(int64_t frame, DateTime reading) {
    Scheduled s;
    s.frame = frame;
    s.reading = reading;
    auto at = std::upper_bound(m_scheduled.begin(), m_scheduled.end(), frame,
                               [](int64_t f, const Scheduled& x) { return f < x.frame; });
    m_scheduled.insert(at, s);
}

bool FixedClock::Sample(int64_t frame, DateTime steady, DateTime& reading) {
    bool jumped = false;
    DateTime at = steady;
    size_t used = 0;
    // Takes every due entry, including those of frames in which nobody read the clock. A relative
    // entry adds to the result so far and an absolute one replaces it: with steady at 100 s, a
    // reading of 500 s and then +10 s give 510 s, reported as a single jump.
    while (used < m_scheduled.size() && m_scheduled[used].frame <= frame) {
        const Scheduled& s = m_scheduled[used];
        at = s.relative ? AddSeconds(at, s.seconds) : s.reading;
        jumped = true;
        ++used;
    }
    m_scheduled.erase(m_scheduled.begin(), m_scheduled.begin() + static_cast<std::ptrdiff_t>(used));
    reading = at;
    return jumped;
}

}  // namespace ry
