/*
 * Hands a URL to the installed opener and returns false, with an error logged, when none is set or
 * it fails.
 */
#include "engine/application.h"

#include "engine/log.h"
#include "engine/outside_text.h"

namespace engine {

bool Application::OpenURL(const std::string& url) {
  if (!opener_) {
    Log::Error("no URL opener: cannot open {}", LogSafe(url));  // an advert's address
    return false;
  }
  if (opener_(url)) return true;
  Log::Error("could not open {}", LogSafe(url));
  return false;
}

}  // namespace engine
