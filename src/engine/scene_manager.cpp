/*
 * Keeps the list of registered scene builders and swaps the active scene by running one of them.
 * While a frame runs, a direct request is only noted; ApplyPending later picks one target from it
 * or the queued background loads and hands it to Switch, which unloads the old scene, builds the
 * new one and tells the listeners.
 */
#include "engine/scene_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

SceneManager::~SceneManager() {
  UnloadActive();
}

int SceneManager::Register(std::string name, SceneBuilder builder) {
  entries_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(entries_.size()) - 1;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("no scene with build index {}", buildIndex);
    return;
  }
  if (engine_.inFrame()) {
    // A second request before the next ApplyPending overwrites this one, so the last wins.
    pendingIndex_ = buildIndex;
  } else {
    Switch(buildIndex);
  }
}

void SceneManager::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("no scene named \"{}\"", name);
    return;
  }
  LoadScene(index);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  auto load = std::make_shared<SceneLoad>();
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("no scene with build index {}", buildIndex);
    return load;
  }
  load->buildIndex_ = buildIndex;
  load->askedOnFrame_ = engine_.time.frameCount;
  asyncLoads_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) Log::Error("no scene named \"{}\"", name);
  // An unknown name passes -1 on, which yields a load that is never queued.
  return LoadSceneAsync(index);
}

bool SceneManager::ApplyPending() {
  int target = pendingIndex_;
  pendingIndex_ = -1;
  for (auto& load : asyncLoads_) {
    // A load asked for in frame 10 fails 10 < 10 there and turns ready in frame 11.
    if (load->askedOnFrame_ < engine_.time.frameCount) load->ready_ = true;
    // A direct request goes first, and at most one load activates per call; the others stay
    // queued.
    if (target < 0 && load->ready_ && load->allowSceneActivation) {
      target = load->buildIndex_;
      load->done_ = true;
    }
  }
  std::erase_if(asyncLoads_, [](const auto& l) { return l->done_; });
  if (target < 0) return false;
  Switch(target);
  return true;
}

void SceneManager::UnloadActive() {
  if (!active_) return;
  // Systems are told before Clear, while active_ still points at the scene.
  for (EngineSystem* s : engine_.systems()) s->OnSceneUnloading(engine_, *active_);
  active_->Clear();
  active_.reset();
}

void SceneManager::Switch(int buildIndex) {
  UnloadActive();
  active_ =
      std::make_unique<Scene>(engine_, entries_[static_cast<size_t>(buildIndex)].name, buildIndex);
  Log::Debug("loading scene \"{}\"", active_->name());
  active_->BeginConstruction();
  entries_[static_cast<size_t>(buildIndex)].builder(*active_);
  active_->EndConstruction();
  loaded_.Invoke(*active_);
}

}  // namespace engine
