#pragma once
// A scene: the objects of one screen of the game and the per-frame walks over
// their behaviours. While the scene walks its behaviours, objects may be
// created (they join on a later walk) and destroyed (they go at the end of the
// frame, in FlushDestroyed), so no walk ever sees its list change under it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Engine;

/// Builds an object tree under `parent` (which may be null) and returns its
/// root. Factories in code and data-driven templates both take this form.
using Template = std::function<GameObject*(Scene& scene, GameObject* parent)>;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  /// A new empty object. Outside construction (Instantiate, scene building) it
  /// is live at once; inside, its behaviours wake when construction ends.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Builds `tmpl` under `parent`, then runs Awake and OnEnable on everything
  /// it made (Awake runs inside this call, as for a freshly created object).
  GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
  /// Marks `object` and its children for destruction at the end of the frame.
  void Destroy(GameObject* object);
  /// Same, after `delaySeconds` of game time.
  void Destroy(GameObject* object, float delaySeconds);

  /// The first object with that name, depth first from the roots. For scene
  /// wiring and tests, never for per-frame lookups.
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> roots() const;
  /// Calls `f` with each root in creation order, allocating nothing.
  template <typename F>
  void ForEachRoot(F&& f) const {
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].get();
      if (!o->parent()) f(o);
    }
  }
  int objectCount() const { return static_cast<int>(objects_.size()); }
  int behaviourCount() const { return static_cast<int>(live_.size()); }

  /// Construction brackets: objects made in between wake together at the end.
  void BeginConstruction();
  void EndConstruction();

  // Frame walks, called by Engine::RunFrame only.
  void RunFixedUpdate();
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastApplicationPause(bool paused);
  /// Destroys everything marked (frame step 6). Returns whether anything went.
  bool FlushDestroyed();
  /// Destroys every object (the scene is being unloaded).
  void Clear();

 private:
  friend class GameObject;
  friend class Behaviour;
  void Wake(GameObject* object);
  void AwakeBehaviour(Behaviour* b);
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  void OnActiveChanged(GameObject* object, bool nowActive);
  void DestroyNow(GameObject* object);
  void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) const;
  /// A list lent for the length of one call (see subtreeLists_).
  class LentList;
  void Compact();
  /// Calls `hook` on the started, active behaviours of its list, in the
  /// order they woke, dropping those whose class left it empty and parking
  /// those found disabled or inactive.
  template <Behaviour::Hook which>
  void RunHook();
  /// Puts `b` back into the walks it was parked out of (it was enabled, or
  /// its object became active).
  void UnparkHooks(Behaviour* b);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> live_;
  // The behaviours each per-frame hook is called on, in wake order. A
  // parked entry keeps its place, so it returns to the same turn, but the
  // walk passes it without looking at the behaviour or its object.
  struct HookEntry {
    Behaviour* behaviour = nullptr;
    bool parked = false;
  };
  std::vector<HookEntry> hookLists_[Behaviour::kHookCount];
  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> startWork_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> constructed_;
  struct DelayedDestroy {
    double at;
    ObjectId id;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  // The subtrees of the objects being destroyed. Destroying nests (a hook run
  // while one tree goes may destroy another), so each depth has a list of its
  // own, which keeps its capacity: a frame that destroys allocates nothing.
  std::deque<std::vector<GameObject*>> subtreeLists_;
  size_t subtreeListsLent_ = 0;
  int constructionDepth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
