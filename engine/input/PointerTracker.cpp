/*
 * Keeps the pointers of the current frame with their phases. BeginFrame ages the list, then Apply
 * folds in the new events, so it has to run before the events of its frame. An end that arrives
 * while a pointer still reads Began waits in m_deferredEnd for the next BeginFrame. Both vectors
 * run in parallel, so whatever adds, moves or drops an entry must do so in both.
 */
#include "engine/input/PointerTracker.h"

#include <cstddef>

namespace ry {

PointerTracker::PointerTracker() {
    m_pointers.reserve(kMaxPointers);
    m_deferredEnd.reserve(kMaxPointers);
}

void PointerTracker::BeginFrame() {
    size_t w = 0;
    // Compacts in place: w never passes r, so no unread entry is overwritten.
    for (size_t r = 0; r < m_pointers.size(); ++r) {
        Pointer p = m_pointers[r];
        if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled)
            continue;
        const PointerPhase deferred = m_deferredEnd[r];
        // A tap within one frame reads Began in that frame, Ended in the next, and is dropped by
        // the BeginFrame after.
        p.phase = deferred == PointerPhase::Began ? PointerPhase::Stationary : deferred;
        m_pointers[w] = p;
        m_deferredEnd[w] = PointerPhase::Began;
        ++w;
    }
    m_pointers.resize(w);
    m_deferredEnd.resize(w);
}

int PointerTracker::FindLive(int64_t id) const {
    // The newest entry of that id that is still down (an ended one may share its id this frame).
    for (size_t i = m_pointers.size(); i-- > 0;) {
        const Pointer& p = m_pointers[i];
        if (p.id != id)
            continue;
        if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled)
            return -1;
        // A pointer whose end is waiting has already lifted, so a new press with its id gets a
        // second entry.
        if (m_deferredEnd[i] != PointerPhase::Began)
            return -1;
        return static_cast<int>(i);
    }
    return -1;
}

void PointerTracker::Apply(const PointerEvent& e) {
    const int i = FindLive(e.id);
    switch (e.phase) {
        case PointerPhase::Began: {
            if (i >= 0) {  // a second "down" for a finger that is down: it moved there
                Pointer& p = m_pointers[static_cast<size_t>(i)];
                p.x = e.x;
                p.y = e.y;
                if (p.phase != PointerPhase::Began)
                    p.phase = PointerPhase::Moved;
                return;
            }
            // A finger turned away here stays ignored until it lifts, as its later events find no
            // live entry.
            if (static_cast<int>(m_pointers.size()) >= kMaxPointers)
                return;
            Pointer p;
            p.id = e.id;
            p.x = e.x;
            p.y = e.y;
            p.phase = PointerPhase::Began;
            m_pointers.push_back(p);
            m_deferredEnd.push_back(PointerPhase::Began);
            return;
        }
        case PointerPhase::Moved: {
            if (i < 0)
                return;
            Pointer& p = m_pointers[static_cast<size_t>(i)];
            p.x = e.x;
            p.y = e.y;
            // Began must outlast moves in the same frame, or the press would go unseen.
            if (p.phase != PointerPhase::Began)
                p.phase = PointerPhase::Moved;
            return;
        }
        case PointerPhase::Ended:
        case PointerPhase::Canceled: {
            if (i < 0)
                return;
            Pointer& p = m_pointers[static_cast<size_t>(i)];
            p.x = e.x;
            p.y = e.y;
            if (p.phase == PointerPhase::Began)
                m_deferredEnd[static_cast<size_t>(i)] = e.phase;
            else
                p.phase = e.phase;
            return;
        }
        case PointerPhase::Stationary:
            return;
    }
}

void PointerTracker::CancelAll() {
    for (size_t i = 0; i < m_pointers.size(); ++i) {
        Pointer& p = m_pointers[i];
        if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled)
            continue;
        // This also turns a waiting Ended into Canceled, so a tap cut short by the cancel does not
        // count as a normal lift.
        if (p.phase == PointerPhase::Began)
            m_deferredEnd[i] = PointerPhase::Canceled;
        else
            p.phase = PointerPhase::Canceled;
    }
}

bool PointerTracker::AnyBeganThisFrame() const {
    for (const Pointer& p : m_pointers)
        if (p.phase == PointerPhase::Began)
            return true;
    return false;
}

}  // namespace ry
