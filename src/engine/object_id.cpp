/*
 * Hands out ids made of a slot index and a generation, and turns an id back into a pointer only
 * while both still match. Add reuses a freed slot before growing the table, and Remove advances
 * the generation, which makes older ids stale. All calls share one table, which has no lock.
 */
#include "engine/object_id.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  GameObject* object = nullptr;
  // Starts at 1 because 0 marks an id that names nothing.
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  int live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

ObjectId ObjectRegistry::Add(GameObject* object) {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  Table& t = table();
  // A second Remove with the same id stops here, so a slot cannot enter the free list twice.
  if (id.index >= t.slots.size() || t.slots[id.index].generation != id.generation) return;
  Slot& s = t.slots[id.index];
  s.object = nullptr;
  // After {3, 1} is removed, slot 3 has generation 2 and the old id no longer matches. Wrapping
  // past the maximum skips the reserved 0.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

GameObject* ObjectRegistry::Resolve(ObjectId id) {
  Table& t = table();
  if (id.generation == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

int ObjectRegistry::LiveCount() {
  return table().live;
}

}  // namespace engine
