#include "engine/application.h"

#include "engine/log.h"
#include "engine/outside_text.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
  if (!opener_) {
    Log::Error("no URL opener: cannot open {}", LogSafe(url));  // an advert's address
    return;
  }
  if (!opener_(url)) Log::Error("could not open {}", LogSafe(url));
}

}  // namespace engine
