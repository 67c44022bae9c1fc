/*
 * Owns a scene's objects and drives their behaviours from waking through the frame hooks to
 * destruction. Waking gives a behaviour a slot in live_ and in each hook list, and it remembers
 * those indices, so no search is needed later. Until Compact closes the gaps at the end of
 * FlushDestroyed, slots are only appended, parked or emptied, which keeps the indices true.
 * Destroy merely marks a tree; FlushDestroyed runs its last hooks and frees it. Start calls wait
 * in a queue for RunStart, and no frame hook runs before Start.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // DestroyNow reaches engine_.routines, so that scheduler must outlive the scene.
  Clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* obj = owned.get();
  objects_.push_back(std::move(owned));
  if (parent) {
    // A new object takes its parent's space as its own: local values stay.
    obj->transform().SetParent(&parent->transform(), false);
  }
  if (constructionDepth_ > 0) {
    constructed_.push_back(obj);
  } else {
    obj->live_ = true;
  }
  return obj;
}

GameObject* Scene::Instantiate(const Template& tmpl, GameObject* parent) {
  BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = tmpl(*this, parent);
  } catch (...) {
    // The depth must drop on this path too, or later objects would pile up in constructed_ and
    // never wake.
    EndConstruction();
    throw;
  }
  EndConstruction();
  return root;
}

void Scene::BeginConstruction() {
  ++constructionDepth_;
}

void Scene::EndConstruction() {
  // Only the outermost bracket wakes: with one Instantiate inside another, the depth goes from 2
  // to 1 and returns here, then from 1 to 0 and goes on.
  if (--constructionDepth_ > 0) return;
  std::vector<GameObject*> made;
  // Taken out first, because an Awake below may build more objects, which fill constructed_ and
  // wake in a bracket of their own.
  made.swap(constructed_);
  for (GameObject* o : made) o->live_ = true;
  // Wake each tree from its top so parents wake before children.
  for (GameObject* o : made) {
    GameObject* p = o->parent();
    bool parentAlsoNew = p && std::find(made.begin(), made.end(), p) != made.end();
    if (!parentAlsoNew && !o->destroyPending_) Wake(o);
  }
}

void Scene::Wake(GameObject* object) {
  // An inactive object stays asleep, and its children with it; OnActiveChanged wakes its
  // behaviours when it is first activated.
  if (!object->activeInHierarchy_ || object->destroyPending_) return;
  for (size_t i = 0; i < object->behaviours_.size(); ++i) {
    Behaviour* b = object->behaviours_[i].get();
    if (b->awoken_) continue;
    AwakeBehaviour(b);
    if (b->enabled_ && object->activeInHierarchy_) EnableBehaviour(b);
  }
  for (GameObject* c : object->children()) {
    if (c->parent() == object) Wake(c);
  }
}

void Scene::AwakeBehaviour(Behaviour* b) {
  // Set before Awake runs, so that an Awake which toggles its own object cannot wake this
  // behaviour a second time.
  b->awoken_ = true;
  b->liveIndex_ = live_.size();
  live_.push_back(b);
  for (int h = 0; h < Behaviour::kHookCount; ++h) {
    b->hookIndex_[h] = hookLists_[h].size();
    hookLists_[h].push_back({b, false});
  }
  b->Awake();
}

void Scene::EnableBehaviour(Behaviour* b) {
  // Start runs once in a lifetime, so enabling again later queues nothing; startQueued_ stops a
  // second entry when it is enabled twice before RunStart.
  if (!b->started_ && !b->startQueued_) {
    b->startQueued_ = true;
    startQueue_.push_back(b);
  }
  b->OnEnable();
}

void Scene::DisableBehaviour(Behaviour* b) {
  b->OnDisable();
}

void Scene::OnActiveChanged(GameObject* object, bool nowActive) {
  if (nowActive) {
    for (size_t i = 0; i < object->behaviours_.size(); ++i) {
      Behaviour* b = object->behaviours_[i].get();
      if (!object->activeInHierarchy_) break;
      if (!b->awoken_) {
        AwakeBehaviour(b);
        if (b->enabled_ && object->activeInHierarchy_) EnableBehaviour(b);
      } else if (b->enabled_) {
        EnableBehaviour(b);
      }
    }
  } else {
    for (size_t i = 0; i < object->behaviours_.size(); ++i) {
      Behaviour* b = object->behaviours_[i].get();
      if (b->awoken_ && b->enabled_) DisableBehaviour(b);
      // Routines end even for a disabled behaviour, and the activating branch does not restart
      // them.
      engine_.routines.StopAll(b);
    }
  }
}

// Lends one list per nesting depth, the last lent being the first returned. DestroyNow takes slot
// 0; an OnDestroy that calls Destroy gets slot 1 and returns it first. Growing a deque at its back
// keeps references to the lists already lent valid, which a vector would not.
class Scene::LentList {
 public:
  explicit LentList(Scene& scene) : scene_(scene) {
    if (scene_.subtreeListsLent_ == scene_.subtreeLists_.size())
      scene_.subtreeLists_.emplace_back();
    list_ = &scene_.subtreeLists_[scene_.subtreeListsLent_++];
  }
  ~LentList() {
    list_->clear();
    --scene_.subtreeListsLent_;
  }
  LentList(const LentList&) = delete;
  LentList& operator=(const LentList&) = delete;
  std::vector<GameObject*>& list() { return *list_; }

 private:
  Scene& scene_;
  std::vector<GameObject*>* list_;
};

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  LentList lent(*this);
  std::vector<GameObject*>& subtree = lent.list();
  CollectSubtree(object, subtree);
  // Marking the whole subtree turns a later Destroy of a child into a no-op, but only the top is
  // queued. If child C was marked before its parent P, the queue goes from [C] to [P].
  for (GameObject* o : subtree) o->destroyPending_ = true;
  // Objects of this tree that were marked on their own go with it: keeping
  // them pending would free them twice.
  std::erase_if(pendingDestroy_, [&](GameObject* p) {
    return std::find(subtree.begin(), subtree.end(), p) != subtree.end();
  });
  pendingDestroy_.push_back(object);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  delayedDestroy_.push_back({engine_.time.time + delaySeconds, object->id()});
}

void Scene::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) const {
  out.push_back(object);
  for (Transform* c : object->transform().children()) CollectSubtree(&c->gameObject(), out);
}

bool Scene::FlushDestroyed() {
  if (!delayedDestroy_.empty()) {
    double now = engine_.time.time;
    std::vector<DelayedDestroy> due;
    std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) {
      // A delay of 0.5 asked for at time 10 gives at = 10.5, and the first flush at or past that
      // takes it; the 1e-9 lets a clock short by a rounding error count.
      if (d.at > now + 1e-9) return false;
      due.push_back(d);
      return true;
    });
    for (const auto& d : due) Destroy(ObjectRegistry::Resolve(d.id));
  }
  bool any = false;
  // OnDestroy may destroy more: keep going until nothing is pending.
  while (!pendingDestroy_.empty()) {
    GameObject* o = pendingDestroy_.back();
    pendingDestroy_.pop_back();
    DestroyNow(o);
    any = true;
  }
  Compact();  // also drops the hooks found empty this frame
  return any;
}

void Scene::DestroyNow(GameObject* object) {
  LentList lent(*this);
  std::vector<GameObject*>& subtree = lent.list();
  CollectSubtree(object, subtree);
  // The whole tree is disabled and its routines end before any OnDestroy runs. activeInHierarchy_
  // falls only after the object's own OnDisable calls, so they still see it active.
  for (GameObject* o : subtree) {
    bool wasActive = o->activeInHierarchy_ && o->live_;
    for (auto& bp : o->behaviours_) {
      Behaviour* b = bp.get();
      if (wasActive && b->awoken_ && b->enabled_) b->OnDisable();
      engine_.routines.StopAll(b);
    }
    o->activeInHierarchy_ = false;
  }
  for (GameObject* o : subtree) {
    for (auto& bp : o->behaviours_) {
      Behaviour* b = bp.get();
      if (b->awoken_) b->OnDestroy();
      engine_.routines.StopAll(b);  // a routine OnDestroy started dies too
      b->keptConnections_.clear();
      b->destroyed_ = true;
      if (b->awoken_ && b->liveIndex_ < live_.size() && live_[b->liveIndex_] == b) {
        live_[b->liveIndex_] = nullptr;
        needsCompact_ = true;
      }
      for (int h = 0; h < Behaviour::kHookCount; ++h) {
        std::vector<HookEntry>& list = hookLists_[h];
        // RunHook may have dropped this entry for an empty hook, and after a Compact the old index
        // can belong to another behaviour, hence the identity test.
        if (b->awoken_ && b->hookIndex_[h] < list.size() && list[b->hookIndex_[h]].behaviour == b) {
          list[b->hookIndex_[h]] = {};
        }
      }
      b->parkedHooks_ = 0;
    }
  }
  // The queue holds raw pointers, so it must let go of them before the objects are freed below.
  std::erase_if(startQueue_, [](Behaviour* b) { return b->destroyed_; });
  // Detach the tree by hand (SetParent would re-run the activation hooks),
  // then free children before parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    auto& sib = o->transform_.children_;
    for (Transform* c : sib) c->parent_ = nullptr;
    sib.clear();
    if (o->transform_.parent_) {
      auto& ps = o->transform_.parent_->children_;
      ps.erase(std::find(ps.begin(), ps.end(), &o->transform_));
      o->transform_.parent_ = nullptr;
    }
    auto pos = std::find_if(objects_.begin(), objects_.end(),
                            [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (pos != objects_.end()) {
      std::unique_ptr<GameObject> doomed = std::move(*pos);
      objects_.erase(pos);  // keeps creation order, which roots() reports
    }
  }
}

void Scene::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    Behaviour* b = live_[r];
    if (!b) continue;
    // Slots [A, empty, C] become [A, C], and C's index goes from 2 to 1. The order is kept, so
    // behaviours still run in the order they woke.
    b->liveIndex_ = w;
    live_[w++] = b;
  }
  live_.resize(w);
  for (int h = 0; h < Behaviour::kHookCount; ++h) {
    std::vector<HookEntry>& list = hookLists_[h];
    size_t kept = 0;
    for (const HookEntry& e : list) {
      if (!e.behaviour) continue;
      e.behaviour->hookIndex_[h] = kept;
      list[kept++] = e;
    }
    list.resize(kept);
  }
}

void Scene::Clear() {
  for (GameObject* r : roots()) Destroy(r);
  FlushDestroyed();
  // Cleared last, because hooks run by the flush may have asked for more delayed destruction.
  delayedDestroy_.clear();
}

void Scene::UnparkHooks(Behaviour* b) {
  for (int h = 0; h < Behaviour::kHookCount; ++h) {
    if (!(b->parkedHooks_ & (1u << h))) continue;
    std::vector<HookEntry>& list = hookLists_[h];
    if (b->hookIndex_[h] < list.size() && list[b->hookIndex_[h]].behaviour == b) {
      list[b->hookIndex_[h]].parked = false;
    }
  }
  b->parkedHooks_ = 0;
}

template <Behaviour::Hook which>
void Scene::RunHook() {
  constexpr uint8_t kEmptyBit = which == Behaviour::kFixedUpdateHook ? Behaviour::kEmptyFixedUpdate
                                : which == Behaviour::kUpdateHook    ? Behaviour::kEmptyUpdate
                                                                     : Behaviour::kEmptyLateUpdate;
  // Index loop, the list read afresh each time: behaviours woken by a hook
  // are appended (they join the next walk) and may move the list.
  std::vector<HookEntry>& list = hookLists_[which];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (list[i].parked) continue;
    Behaviour* b = list[i].behaviour;
    if (!b) continue;
    // isActiveAndEnabled() and the rest spelled out: this runs for every
    // listed behaviour three times a frame.
    GameObject* o = b->gameObject_;
    if (!b->enabled_ || !o->activeInHierarchy_) {
      // Only enabling it or activating its object can change that.
      list[i].parked = true;
      b->parkedHooks_ |= static_cast<uint8_t>(1u << which);
      continue;
    }
    // Skipped without parking: RunStart does not unpark, so an entry parked here would miss its
    // hooks once started.
    if (!b->started_ || !b->awoken_ || b->destroyed_ || o->destroyPending_) continue;
    if constexpr (which == Behaviour::kFixedUpdateHook) {
      b->FixedUpdate();
    } else if constexpr (which == Behaviour::kUpdateHook) {
      b->Update();
    } else {
      b->LateUpdate();
    }
    // Tested after the call, so an empty hook is called once and then leaves this list only; the
    // behaviour's other hooks go on.
    if (b->emptyHooks_ & kEmptyBit) {
      list[i] = {};
      needsCompact_ = true;
    }
  }
}

void Scene::RunFixedUpdate() {
  RunHook<Behaviour::kFixedUpdateHook>();
}

void Scene::RunStart() {
  if (startQueue_.empty()) return;
  // The swap leaves startQueue_ empty, so a behaviour enabled by a Start below waits for the next
  // RunStart.
  startWork_.swap(startQueue_);
  // Cleared for all before any Start, so one found inactive below can be queued again when it is
  // next enabled.
  for (Behaviour* b : startWork_) b->startQueued_ = false;
  for (Behaviour* b : startWork_) {
    if (b->destroyed_ || b->started_) continue;
    if (b->isActiveAndEnabled()) {
      b->started_ = true;
      b->Start();
    }
  }
  startWork_.clear();
}

void Scene::RunUpdate() {
  RunHook<Behaviour::kUpdateHook>();
}

void Scene::RunLateUpdate() {
  RunHook<Behaviour::kLateUpdateHook>();
}

void Scene::BroadcastApplicationPause(bool paused) {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = live_[i];
    if (b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
  }
}

GameObject* Scene::Find(std::string_view name) const {
  std::vector<GameObject*> stack = roots();
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->name() == name) return o;
    auto& ch = o->transform().children();
    // Pushed in reverse so the first child is popped first: with roots A and D, and B and C under
    // A, the visit order is A, B, C, D.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_) {
    if (!o->parent()) out.push_back(o.get());
  }
  return out;
}

}  // namespace engine
