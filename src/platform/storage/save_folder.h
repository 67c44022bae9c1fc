#pragma once
// The save folder outlives the program on its own where it is a folder on
// disk. In the browser it lives in the page's memory and is copied to the
// browser's own storage (IndexedDB) after each write, so a closed tab keeps
// everything committed before it closed.

namespace platform {

/// Call after a write to the save folder has completed (a settings commit,
/// the credential file replaced). Returns at once; on the desktop it does
/// nothing, in the browser it starts (or queues) one copy to storage.
void PersistSaveFolder();

}  // namespace platform
