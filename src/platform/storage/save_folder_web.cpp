#include <emscripten.h>

#include "platform/storage/save_folder.h"

// One copy at a time: a write during a copy asks for one more copy after it,
// so the last write always reaches storage and a burst of writes costs at
// most two copies. The page mounted the save folder before the game started.
// clang-format off
// The copy starts in a task of its own, after the call that wrote has
// returned: SQLite calls in the middle of its commit, while its journal file
// still exists, and the copy lists the folder when it starts.
EM_JS(void, nimbora_persist_save_folder, (), {
  var s = Module.nimboraSave ||
          (Module.nimboraSave = { queued: false, running: false, again: false, copies: 0 });
  if (s.running) { s.again = true; return; }
  if (s.queued) return;
  s.queued = true;
  setTimeout(function() {
    s.queued = false;
    s.running = true;
    FS.syncfs(false, function(err) {
      s.running = false;
      s.copies++;
      if (err) console.error("nimbora: the save folder could not be stored: " + err);
      if (s.again) { s.again = false; _nimbora_persist_again(); }
    });
  }, 0);
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void nimbora_persist_again() {
  nimbora_persist_save_folder();
}

namespace platform {

void PersistSaveFolder() {
  nimbora_persist_save_folder();
}

}  // namespace platform
