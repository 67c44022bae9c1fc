// An obstacle group file of any content is read as a group or refused with
// ObstacleCatalogueError; nothing else may happen.
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "track/obstacle_catalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    GroupTemplateDesc desc =
        ParseGroupTemplate("Group 1.json", std::string(fuzz::Bytes(data, size)));
    // What is accepted must be something the physics can build.
    for (const auto* list : {&desc.obstacles, &desc.rubies, &desc.decoration}) {
      for (const ObstacleBodyDesc& body : *list) {
        if (!std::isfinite(body.position.x) || !std::isfinite(body.position.y) ||
            !std::isfinite(body.rotation) || !std::isfinite(body.radius)) {
          std::abort();
        }
      }
    }
  } catch (const ObstacleCatalogueError&) {
  }
  return 0;
}
