// Routine: a timed routine as a C++20 coroutine, owned by the component that started it.
//
//   Routine Player::HealingUp() {
//       co_await WaitSeconds(1.5f);
//       while (remaining > 0) { ...; co_await WaitEndOfFrame(); }
//   }
//   StartRoutine(HealingUp());
//
// Awaitables: WaitSeconds (scaled level time; 0 or less lasts until the next frame),
// WaitUnscaledSeconds, WaitNextFrame, WaitEndOfFrame. Routines do not nest. Use member functions or
// free functions taking parameters, never capturing lambdas (their captures die first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace ry {

enum class WaitKind : uint8_t { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        int32_t task = -1;  // index of the runtime's task record while scheduled
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from size-class free lists, so steady play does not hit the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle)
            m_handle.destroy();
    }

    Handle Release() { return std::exchange(m_handle, {}); }
    bool IsValid() const { return static_cast<bool>(m_handle); }

private:
    Handle m_handle{};
};

namespace detail {
void ScheduleWait(Routine::Handle h, WaitKind kind, float seconds);
}

struct RoutineAwaiter {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::ScheduleWait(h, kind, seconds); }
    void await_resume() const noexcept {}
};

inline RoutineAwaiter WaitSeconds(float seconds) {
    return {WaitKind::Seconds, seconds};
}
inline RoutineAwaiter WaitUnscaledSeconds(float seconds) {
    return {WaitKind::UnscaledSeconds, seconds};
}
inline RoutineAwaiter WaitNextFrame() {
    return {WaitKind::NextFrame, 0.0f};
}
inline RoutineAwaiter WaitEndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0f};
}

}  // namespace ry
