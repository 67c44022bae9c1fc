#include <emscripten.h>

#include "platform/storage/save_folder.h"

// The copy to the browser's storage, and the snapshots taken at the end of a
// committing task and when the page is hidden or left, are the page's own
// (web/pre.js); the page mounted the save folder before the game started.
// The folder is the main thread's: a commit on a worker asks there (on the
// main thread the call runs at once).

namespace platform {

void PersistSaveFolder() {
  MAIN_THREAD_ASYNC_EM_ASM({ Module.nimboraSave.persist(); });
}

}  // namespace platform
