#include "engine/audio/alsa_messages.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "engine/log.h"
#endif

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// The shape of ALSA's error handler (snd_lib_error_handler_t); the library is
// opened at run time as SDL opens it, so the game does not link it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void ToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::Debug("ALSA {}:{} ({}) {}{}", file ? file : "?", line, function ? function : "?", text,
             err ? " [error " + std::to_string(err) + "]" : std::string());
}

}  // namespace

void RouteAlsaMessagesToLog() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  // Kept open for the life of the process: ALSA keeps calling the handler.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&ToLog);
}
#else
void RouteAlsaMessagesToLog() {}
#endif

}  // namespace engine
