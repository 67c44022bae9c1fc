#pragma once
// The coroutine support types, wherever the standard library keeps them.
// Most toolchains ship <coroutine>; the libc++ that comes with the browser
// toolchain still has them only under std::experimental, which clang accepts
// with -std=c++20. Engine code includes this header instead of <coroutine>
// and names the types through engine::coro.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
