/*
 * Turns the runtime's frame count and unscaled time into one cached date and time per frame, and
 * converts such times to and from UTC text. Now() works out the steady reading from an anchor pair
 * (m_base, m_baseUnscaled), offers it to the subclass's Sample, and moves the anchor when Sample
 * jumps. The text functions use std::chrono's calendar types and need no runtime.
 */
#include "engine/services/Clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"

namespace ry {
namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kSecondsPerDay = 86400;

// Rounds the quotient down where C++ division rounds towards zero, so times before 1970 land in
// the right second and day: FloorDiv(-1, 1000000) is 0 - 1 = -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size())
        return false;
    // from_chars alone would accept a minus sign, so "-123" could pass as a year; the characters
    // are checked first.
    for (size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    const char* first = text.data() + at;
    auto [p, ec] = std::from_chars(first, first + count, out);
    return ec == std::errc() && p == first + count;
}

}  // namespace

double Clock::SecondsBetween(DateTime from, DateTime to) {
    return static_cast<double>(to.microseconds - from.microseconds) / static_cast<double>(kMicrosPerSecond);
}

DateTime Clock::AddSeconds(DateTime t, double seconds) {
    return DateTime{t.microseconds + std::llround(seconds * static_cast<double>(kMicrosPerSecond))};
}

std::string Clock::ToText(DateTime t) {
    using namespace std::chrono;
    const int64_t secondsTotal = FloorDiv(t.microseconds, kMicrosPerSecond);
    const int64_t dayNumber = FloorDiv(secondsTotal, kSecondsPerDay);
    // Lies in 0..86399 even before 1970: for t = -1 microsecond, secondsTotal and dayNumber are
    // both -1, which gives -1 + 86400 = 86399, or 1969-12-31T23:59:59Z.
    const int64_t secondOfDay = secondsTotal - dayNumber * kSecondsPerDay;
    const year_month_day ymd{sys_days{days{dayNumber}}};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return buffer;
}

bool Clock::Parse(std::string_view text, DateTime& out) {
    using namespace std::chrono;
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return false;
    if (h > 23 || mi > 59 || s > 59)
        return false;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches days the month lacks, such as 30 February, before the conversion to a day number.
    if (!ymd.ok())
        return false;
    const int64_t dayNumber = sys_days{ymd}.time_since_epoch().count();
    const int64_t seconds = dayNumber * kSecondsPerDay + h * 3600 + mi * 60 + s;
    out = DateTime{seconds * kMicrosPerSecond};
    return true;
}

FrameClock::FrameClock(DateTime origin) : m_base(origin) {
    if (Runtime::HasCurrent())
        m_baseUnscaled = Runtime::Current().GetClock().unscaledTime;
}

// Measures from the anchor instead of adding up frames, so rounding to microseconds does not build
// up. With the anchor at 100.0 and unscaledTime at 102.5 it gives m_base plus 2,500,000
// microseconds.
DateTime FrameClock::Steady(double unscaledTime) const {
    return AddSeconds(m_base, unscaledTime - m_baseUnscaled);
}

DateTime FrameClock::Now() {
    int64_t frame = 0;
    double unscaled = 0.0;
    if (Runtime::HasCurrent()) {
        const Runtime::Clock& c = Runtime::Current().GetClock();
        frame = c.frameCount;
        unscaled = c.unscaledTime;
    }
    // m_lastFrame starts at -1, so the first read samples even in frame 0. While there is no
    // runtime the frame stays 0 and later reads return the cached value.
    if (frame != m_lastFrame) {
        m_lastFrame = frame;
        DateTime reading = Steady(unscaled);
        DateTime jumped;
        if (Sample(frame, reading, jumped)) {
            // Both halves of the anchor move together, so later frames count on from the jumped
            // reading.
            m_base = jumped;
            m_baseUnscaled = unscaled;
            reading = jumped;
            if (JumpListener)
                JumpListener(frame, jumped);
        }
        m_reading = reading;
    }
    return m_reading;
}

}  // namespace ry
