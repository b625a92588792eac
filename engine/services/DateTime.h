// DateTime: a point in time on the wall clock, in whole microseconds since 1970-01-01 00:00:00 UTC.
// Integer microseconds keep every reading exact: a replay that feeds the recorded readings back
// gets the very same values, and differences never drift.
#pragma once

#include <cstdint>

namespace ry {

struct DateTime {
    int64_t microseconds = 0;  // since 1970-01-01T00:00:00Z; DateTime{} is that "zero" time

    friend bool operator==(DateTime a, DateTime b) { return a.microseconds == b.microseconds; }
    friend bool operator<(DateTime a, DateTime b) { return a.microseconds < b.microseconds; }
};

}  // namespace ry
