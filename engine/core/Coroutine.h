#pragma once
// C++20 coroutines. The browser toolchain's standard library still keeps them in
// <experimental/coroutine>: the same types, brought into std so the code is written once.
#ifdef __EMSCRIPTEN__
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <coroutine>
#endif
