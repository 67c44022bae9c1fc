#pragma once
// Whether the art code may start threads of its own. A browser page built
// without thread support cannot: there everything is made on the one thread.

namespace art {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kCanStartThreads = false;
#else
inline constexpr bool kCanStartThreads = true;
#endif

}  // namespace art
