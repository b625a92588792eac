// Signal<Args...>: one event, any number of listeners, called in the order they connected.
//
// A listener is held by handle: it names the object it belongs to (a component, usually), and once
// that object is destroyed the listener is skipped, and dropped at the next quiet moment, without
// having to disconnect. A listener without an owner listens until it is disconnected.
//
// Emitting is safe against changes made by the listeners themselves:
//   - a listener connected during a dispatch is first called by the next dispatch;
//   - a listener disconnected (or whose owner is destroyed) during a dispatch is not called again,
//     in that dispatch or later;
//   - a listener may emit the same signal again (the inner dispatch sees the same listeners).
// The listener list is only compacted when no dispatch is running, so a running callable never
// moves under its own feet.
//
// Costs: emitting allocates nothing; connecting may grow the list (do it when a component is
// created, not per frame).
//
//   ry::Signal<const Hit&> Hits;
//   ry::SignalId id = Hits.Connect(this, [this](const Hit& h) { OnHit(h); });
//   Hits.Emit(Hit{...});
//   Hits.Disconnect(id);   // optional when the owner dies
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace ry {

// Names one connection of one signal; 0 names none.
using SignalId = uint32_t;

template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Connects `fn`, called while `owner` lives (null: until disconnected).
    template <class F>
    SignalId Connect(const Object* owner, F&& fn) {
        if (m_depth == 0)
            Compact();
        Slot slot;
        slot.Id = m_nextId++;
        if (m_nextId == 0)
            m_nextId = 1;
        if (owner) {
            slot.HasOwner = true;
            slot.OwnerSlot = owner->HandleSlot();
            slot.OwnerGeneration = owner->HandleGeneration();
        }
        slot.Fn = std::function<void(Args...)>(std::forward<F>(fn));
        const SignalId id = slot.Id;
        (m_depth == 0 ? m_slots : m_added).push_back(std::move(slot));
        return id;
    }

    // Connects a member operation of `listener`, which is also the owner.
    template <auto Method, class T>
    SignalId Connect(T& listener) {
        T* target = &listener;
        return Connect(target, [target](Args... args) { (target->*Method)(args...); });
    }

    // Stops calling the listener `id` (at once, even inside a dispatch). Unknown ids are ignored.
    void Disconnect(SignalId id) {
        if (id == 0)
            return;
        for (Slot& s : m_slots)
            if (s.Id == id)
                s.Removed = true;
        for (Slot& s : m_added)
            if (s.Id == id)
                s.Removed = true;
        if (m_depth == 0)
            Compact();
    }

    void DisconnectAll() {
        for (Slot& s : m_slots)
            s.Removed = true;
        for (Slot& s : m_added)
            s.Removed = true;
        if (m_depth == 0)
            Compact();
    }

    // Calls every listener connected before this call began, in connection order.
    void Emit(Args... args) {
        ++m_depth;
        struct DepthGuard {
            Signal* self;
            ~DepthGuard() {
                if (--self->m_depth == 0)
                    self->Settle();
            }
        } guard{this};
        // m_slots neither grows nor shrinks while m_depth > 0, so indexes and the callables stay put.
        const size_t count = m_slots.size();
        for (size_t i = 0; i < count; ++i) {
            Slot& s = m_slots[i];
            if (s.Live())
                s.Fn(args...);
        }
    }

    // Listeners that would be called now (owner alive, not disconnected).
    size_t ListenerCount() const {
        size_t n = 0;
        for (const Slot& s : m_slots)
            n += s.Live() ? 1 : 0;
        for (const Slot& s : m_added)
            n += s.Live() ? 1 : 0;
        return n;
    }
    // Slots held, live or waiting to be dropped (for tests of boundedness).
    size_t SlotCount() const { return m_slots.size() + m_added.size(); }

private:
    struct Slot {
        SignalId Id = 0;
        bool HasOwner = false;
        bool Removed = false;
        uint32_t OwnerSlot = 0;
        uint32_t OwnerGeneration = 0;
        std::function<void(Args...)> Fn;

        bool Live() const { return !Removed && (!HasOwner || Object::IsAlive(OwnerSlot, OwnerGeneration)); }
    };

    void Compact() {
        std::erase_if(m_slots, [](const Slot& s) { return !s.Live(); });
    }
    // The outermost dispatch is over: drop the dead, then take in those connected meanwhile.
    void Settle() {
        Compact();
        for (Slot& s : m_added)
            if (s.Live())
                m_slots.push_back(std::move(s));
        m_added.clear();
    }

    std::vector<Slot> m_slots;
    std::vector<Slot> m_added;  // connected during a dispatch; joins m_slots when it ends
    int m_depth = 0;            // dispatches running (a listener may emit again)
    SignalId m_nextId = 1;
};

}  // namespace ry
