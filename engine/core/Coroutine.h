// Coroutine: the coroutine library types the engine's routines are built on, under one name.
// g++ 12's libstdc++ has C++20's <coroutine>; the libc++ 13 of the web build (emscripten) offers the
// same types only as the Coroutines TS in <experimental/coroutine>, which clang 14 accepts for C++20
// coroutines too. Everything else is plain C++20 on both.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace ry::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ry::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace ry::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ry::coro
#else
#error "no coroutine support in this standard library"
#endif
