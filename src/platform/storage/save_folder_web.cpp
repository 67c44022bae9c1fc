#include <emscripten.h>

#include "platform/storage/save_folder.h"

// The copy to the browser's storage, and the snapshot taken when the page is
// hidden or left, are the page's own (web/pre.js); the page mounted the save
// folder before the game started.
// clang-format off
EM_JS(void, nimbora_persist_save_folder, (), {
  Module.nimboraSave.persist();
});
// clang-format on

namespace platform {

void PersistSaveFolder() {
  nimbora_persist_save_folder();
}

}  // namespace platform
