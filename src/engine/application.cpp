#include "engine/application.h"

#include "engine/log.h"

namespace engine {

bool Application::OpenURL(const std::string& url) {
  if (!opener_) {
    Log::Error("no URL opener: cannot open {}", url);
    return false;
  }
  if (opener_(url)) return true;
  Log::Error("could not open {}", url);
  return false;
}

}  // namespace engine
