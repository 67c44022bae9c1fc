#pragma once
// A node of the scene: name, tag, active flag, transform, children and the
// behaviours attached to it. Objects are created by a Scene and destroyed
// through Scene::Destroy at the end of a frame.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object_id.h"
#include "engine/transform.h"

namespace engine {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  ObjectId id() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  /// Own flag and every parent's.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object and its children, calling OnEnable/OnDisable
  /// (and Awake the first time) on the behaviours whose state changes.
  void SetActive(bool active);
  /// Marked by Scene::Destroy; the object is removed at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  GameObject* parent() const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  /// Direct children in order, active or not.
  std::vector<GameObject*> children() const;

  /// Attaches a new behaviour. On an object that is already live and active,
  /// Awake and OnEnable run at once; during construction they wait for it.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    }
    return nullptr;
  }

  /// This object's first T, else the first in its children (depth first).
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children()) {
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    }
    for (Transform* c : transform_.children()) {
      c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
  }

  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

 private:
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Behaviour> behaviour);
  void OnParentChanged();
  void RefreshActive(bool parentActive);

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  ObjectId id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // construction finished; lifecycle hooks may run
  bool destroyPending_ = false;
};

/// A reference to a behaviour (or an object) that may be destroyed first:
/// get() answers nullptr once its object is gone.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) { Reset(target); }  // NOLINT: converting on purpose

  void Reset(T* target) {
    ptr_ = target;
    id_ = target ? OwnerOf(target).id() : ObjectId{};
  }
  T* get() const { return ptr_ && ObjectRegistry::Resolve(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  static GameObject& OwnerOf(T* t) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return *t;
    } else {
      return t->gameObject();
    }
  }
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
