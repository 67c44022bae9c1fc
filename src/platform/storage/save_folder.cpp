#include "platform/storage/save_folder.h"

namespace platform {

// Files written and fsynced on disk are already durable.
void PersistSaveFolder() {}

}  // namespace platform
