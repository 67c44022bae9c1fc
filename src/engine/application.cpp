/*
 * Passes a URL to the installed opener and logs when there is none or it fails.
 */
#include "engine/application.h"

#include "engine/log.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
  if (!opener_) {
    Log::Error("no URL opener: cannot open {}", url);
    return;
  }
  if (!opener_(url)) Log::Error("could not open {}", url);
}

}  // namespace engine
