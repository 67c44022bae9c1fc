#pragma once
// The build's scene list and the active scene. Scenes are built in code by a
// registered builder; their build index is their place in the list. Loads are
// carried out at the end of the frame, never in the middle of a walk.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/scene.h"

namespace engine {

class Engine;

using SceneBuilder = std::function<void(Scene& scene)>;

/// A background load. It is ready one frame after it was asked for; with
/// `allowSceneActivation` false it waits there (progress 0.9) until allowed.
class SceneLoad {
 public:
  bool allowSceneActivation = true;
  float progress() const { return done_ ? 1.0f : (ready_ ? 0.9f : 0.0f); }
  bool isDone() const { return done_; }

 private:
  friend class SceneManager;
  int buildIndex_ = -1;
  int64_t askedOnFrame_ = 0;
  bool ready_ = false;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  /// Adds a scene to the build list; returns its build index.
  int Register(std::string name, SceneBuilder builder);
  int BuildIndexOf(const std::string& name) const;
  int sceneCount() const { return static_cast<int>(entries_.size()); }

  /// Replaces the active scene with the one at `buildIndex` at the end of this
  /// frame (at once when no frame is running). Unknown indexes are logged.
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

  Scene* activeScene() const { return active_.get(); }

  /// Called with each scene after it was built and woken, for as long as
  /// the returned connection lasts.
  using LoadedListener = std::function<void(Scene&)>;
  [[nodiscard]] Connection ConnectLoaded(LoadedListener listener) {
    return loaded_.Connect(std::move(listener));
  }
  /// A listener kept until removed by its token (tests that count loads).
  int AddLoadedListener(LoadedListener listener) {
    return loaded_.AddListener(std::move(listener));
  }
  void RemoveLoadedListener(int token) { loaded_.RemoveListener(token); }

  /// Frame step 6: carries out a load that is due. Returns whether one ran.
  bool ApplyPending();
  /// Destroys the active scene (shutdown).
  void UnloadActive();

 private:
  void Switch(int buildIndex);

  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  Engine& engine_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  int pendingIndex_ = -1;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  Event<Scene&> loaded_;
};

}  // namespace engine
