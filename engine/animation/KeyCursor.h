// KeyCursor: where the last sampling of one key list landed, so that the next sampling starts
// there. A clip playing forward meets the same gap between two keys for several frames, then the
// next one; the cursor checks those two and searches the whole list only when time jumped (a loop
// came round, a state was set back or forward, a clip was swapped under the player). Any value is
// safe: a cursor that does not fit the list is found out and searched again, so a stale cursor
// never gives another answer than a fresh search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ry {

struct KeyCursor {
    uint32_t next = 0;  // index of the first key later than the time last sampled

    // Index of the first key later than `time` (keys sorted by time): 0 before the first key,
    // keys.size() at or after the last.
    template <class K>
    uint32_t Seek(const std::vector<K>& keys, float time) {
        const uint32_t n = static_cast<uint32_t>(keys.size());
        const uint32_t i = next;
        if (i <= n) {
            const bool afterPrevious = i == 0 || keys[i - 1].time <= time;
            if (afterPrevious && (i == n || time < keys[i].time))
                return i;  // the same gap as last time
            if (afterPrevious && keys[i].time <= time && (i + 1 == n || time < keys[i + 1].time))
                return next = i + 1;  // the gap after it
        }
        next = static_cast<uint32_t>(
            std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; }) -
            keys.begin());
        return next;
    }
};

}  // namespace ry
