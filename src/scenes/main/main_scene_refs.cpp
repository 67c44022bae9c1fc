/*
 * One file-wide pointer leads callers to the refs of the keeper that woke last.
 */
#include "scenes/main/main_scene_refs.h"

#include "scenes/main/main_scene_keeper.h"

namespace scenes {

namespace {
const MainSceneKeeper* current = nullptr;
}

void MainSceneKeeper::Awake() {
  current = this;
}

void MainSceneKeeper::OnDestroy() {
  // A late destroy must not withdraw a newer keeper.
  if (current == this) current = nullptr;
}

const MainSceneRefs* CurrentMainSceneRefs() {
  return current ? &current->refs : nullptr;
}

}  // namespace scenes
