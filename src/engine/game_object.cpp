/*
 * Keeps activeInHierarchy_, the cached result of an object's own flag and its parent's state,
 * correct as flags and parents change. SetActive and OnParentChanged both end in RefreshActive,
 * which tells the scene about a change and then carries it down to the children. The links
 * themselves live in Transform.
 */
#include "engine/game_object.h"

#include "engine/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {
  id_ = ObjectRegistry::Add(this);
}

GameObject::~GameObject() {
  ObjectRegistry::Remove(id_);
}

GameObject* GameObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->gameObject() : nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  transform_.SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(transform_.children().size());
  for (Transform* c : transform_.children()) out.push_back(&c->gameObject());
  return out;
}

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
  behaviour->gameObject_ = this;
  Behaviour* raw = behaviour.get();
  behaviours_.push_back(std::move(behaviour));
  // The behaviour is already stored here, so its Awake can find it with GetComponent.
  if (live_ && activeInHierarchy_ && !destroyPending_) {
    scene_.AwakeBehaviour(raw);
    // Awake may have disabled the behaviour or hidden the object, so both flags are read after it.
    if (raw->enabled_ && activeInHierarchy_) scene_.EnableBehaviour(raw);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* p = parent();
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
  GameObject* p = parent();
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Showing a child of a hidden parent gives false && true, no change, so the walk stops here and
  // no hook runs.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    for (const auto& b : behaviours_) {
      if (b->parkedHooks_) scene_.UnparkHooks(b.get());
    }
  }
  if (live_) scene_.OnActiveChanged(this, now);
  // Hooks above may have re-parented or toggled children: walk a snapshot and
  // re-read this object's state for each child.
  for (GameObject* c : children()) {
    if (c->parent() == this) c->RefreshActive(activeInHierarchy_);
  }
}

}  // namespace engine
