/*
 * Loads the obstacle groups from their JSON files and turns each into a template, a function that
 * builds a live group in a scene. LoadAllObstacles parses all files, sorts the groups and checks
 * their numbers before the catalogue gets its first entry. Calling a template creates the group's
 * root and then sends each piece through BuildPiece. All templates of a catalogue share one
 * decorator object, which is how a decorator set late still reaches them.
 */
#include "track/obstacle_catalogue.h"

#include <algorithm>
#include <filesystem>

#include "engine/file_kind.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/vantorel_utils.h"
#include "track/move_obstacle.h"
#include "track/producing_group_obstacle.h"
#include "track/rotate_static_obstacle.h"

namespace {

// Each shape reads only its own field of the description: size, radius or points. Obstacles pass
// false for `trigger` and collide; rubies pass true, so they report an overlap without pushing
// anything.
void AddCollider(engine::GameObject& o, const ObstacleBodyDesc& d, bool trigger) {
  engine::Collider2D* c = nullptr;
  switch (d.shape) {
    case ObstacleShape::kBox: {
      auto* box = o.AddComponent<engine::BoxCollider2D>();
      box->SetSize(d.size);
      c = box;
      break;
    }
    case ObstacleShape::kCircle: {
      auto* circle = o.AddComponent<engine::CircleCollider2D>();
      circle->SetRadius(d.radius);
      c = circle;
      break;
    }
    case ObstacleShape::kPolygon: {
      auto* poly = o.AddComponent<engine::PolygonCollider2D>();
      poly->SetPoints(d.points);
      c = poly;
      break;
    }
  }
  c->SetIsTrigger(trigger);
}

void AddObstacleBehaviour(engine::GameObject& o, const ObstacleBodyDesc& d) {
  switch (d.kind) {
    case ObstacleKind::kStatic: {
      o.AddComponent<StaticObstacle>()->noGravity = d.noGravity;
      break;
    }
    case ObstacleKind::kRotate: {
      auto* r = o.AddComponent<RotateStaticObstacle>();
      r->noGravity = d.noGravity;
      r->clockwise = d.rotate.clockwise;
      r->rotateForce = d.rotate.rotateForce;
      r->startPosY = d.rotate.startPosY;
      break;
    }
    case ObstacleKind::kMove: {
      auto* m = o.AddComponent<MoveObstacle>();
      m->noGravity = d.noGravity;
      // Assigns just the MoveSettings base of the behaviour, which copies all its fall settings in
      // one go and leaves the Obstacle part, `noGravity` included, untouched. A field added to
      // MoveSettings is carried over without a change here.
      static_cast<MoveSettings&>(*m) = d.move;
      break;
    }
  }
}

// Position and rotation are set as local values, so they count from `parent`. Only obstacles get a
// rigid body and a behaviour here; what a ruby or a decoration needs beyond this is up to the
// decorator.
engine::GameObject* BuildPiece(engine::Scene& scene, engine::GameObject* parent,
                               const ObstacleBodyDesc& d, const PieceDecorator* decorate) {
  engine::GameObject* o = scene.CreateObject(d.name, parent);
  o->SetTag(d.tag);
  o->transform().SetLocalPosition(d.position);
  o->transform().SetLocalRotation(d.rotation);
  switch (d.role) {
    case PieceRole::kObstacle: {
      auto* rb = o->AddComponent<engine::Rigidbody2D>();
      rb->SetBodyType(d.bodyType);
      rb->SetMass(d.mass);
      rb->SetGravityScale(d.gravityScale);
      rb->SetLinearDrag(d.linearDrag);
      rb->SetAngularDrag(d.angularDrag);
      AddCollider(*o, d, false);
      AddObstacleBehaviour(*o, d);
      break;
    }
    case PieceRole::kRuby:
      AddCollider(*o, d, true);
      break;
    case PieceRole::kDecoration:
      break;
  }
  // Two tests, because the pointer may be null and the function behind it is empty until
  // SetDecorator is called; calling an empty std::function throws.
  if (decorate && *decorate) (*decorate)(*o, d);
  return o;
}

engine::Template MakeGroupTemplate(std::shared_ptr<const GroupTemplateDesc> desc,
                                   std::shared_ptr<PieceDecorator> decorator) {
  // Captured by value: the template shares ownership of the description and the decorator, so it
  // can outlive the catalogue that made it.
  return [desc, decorator](engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject* root = scene.CreateObject(desc->name, parent);
    if (desc->special) {
      auto* special = root->AddComponent<SpecialGroupObstacle>();
      // The produced obstacle gets a description of its own, copied out of the group's, and the
      // same decorator, so pieces made later are drawn like the placed ones.
      special->obstaclePrefab = MakePieceTemplate(
          std::make_shared<const ObstacleBodyDesc>(desc->producedObstacle), decorator);
    } else {
      root->AddComponent<GroupObstacle>();
    }
    // Decoration first, so obstacles and rubies come after it among the children.
    for (const auto& d : desc->decoration) BuildPiece(scene, root, d, decorator.get());
    for (const auto& d : desc->obstacles) BuildPiece(scene, root, d, decorator.get());
    for (const auto& d : desc->rubies) BuildPiece(scene, root, d, decorator.get());
    return root;
  };
}

}  // namespace

engine::Template MakePieceTemplate(std::shared_ptr<const ObstacleBodyDesc> desc,
                                   std::shared_ptr<PieceDecorator> decorator) {
  return [desc, decorator](engine::Scene& scene, engine::GameObject* parent) {
    return BuildPiece(scene, parent, *desc, decorator.get());
  };
}

// The decorator object exists from the start, though empty, because Append hands the pointer to it
// to each template.
ObstacleCatalogue::ObstacleCatalogue() : decorator_(std::make_shared<PieceDecorator>()) {}

// Replaces the function inside the shared object rather than the pointer. A new pointer would
// leave the templates made so far on the old decorator.
void ObstacleCatalogue::SetDecorator(PieceDecorator decorator) {
  *decorator_ = std::move(decorator);
}

void ObstacleCatalogue::Append(GroupTemplateDesc desc) {
  auto shared = std::make_shared<const GroupTemplateDesc>(std::move(desc));
  // The template takes its copy of `shared` before the next line moves it away; in the other order
  // it would capture a null pointer. Both lists grow together, so an index means the same group in
  // each.
  templates_.push_back(MakeGroupTemplate(shared, decorator_));
  descs_.push_back(std::move(shared));
}

ObstacleCatalogue LoadAllObstacles(const engine::Resources& resources, const std::string& folder) {
  std::vector<std::string> files = resources.ListFolderEntries(folder, ".json");
  if (files.empty()) {
    throw ObstacleCatalogueError(folder + ": no group templates in " + resources.PathOf(folder));
  }
  std::vector<GroupTemplateDesc> groups;
  for (const std::string& path : files) {
    std::string fileName = std::filesystem::path(path).filename().string();
    // A group that is a folder, a device or a dangling link is named as
    // such: skipped, it would surface as a gap in the group numbers.
    if (std::string problem = engine::RegularFileProblem(path); !problem.empty()) {
      throw ObstacleCatalogueError(fileName + ": " + problem);
    }
    std::optional<std::string> text = engine::Resources::ReadText(path);
    if (!text) throw ObstacleCatalogueError(fileName + ": cannot be read");
    GroupTemplateDesc g = ParseGroupTemplate(fileName, *text);
    g.number = Vantorel::Utils::GetGroupObIndex(g.name);
    groups.push_back(std::move(g));
  }
  // Ordered by number, since by name "Group 10" would come before "Group 2".
  std::stable_sort(
      groups.begin(), groups.end(),
      [](const GroupTemplateDesc& a, const GroupTemplateDesc& b) { return a.number < b.number; });
  // Entry i must be group i + 1: the challenge table counts on it.
  for (size_t i = 0; i < groups.size(); ++i) {
    // After the sort this one comparison finds gaps and duplicates alike: 1, 3 fails at i = 1,
    // where 2 is expected, and 1, 2, 2 fails at i = 2, where 3 is expected.
    int expected = static_cast<int>(i) + 1;
    if (groups[i].number != expected) {
      throw ObstacleCatalogueError(groups[i].name + ".json: name: expected \"Group " +
                                   std::to_string(expected) +
                                   "\" here; group numbers must run 1, 2, 3, ... once each");
    }
  }
  // The numbers are known to run unbroken from 1 here, so the count alone tells whether the
  // highest group needed is there: nine groups pass the loop above and stop at this test.
  if (groups.size() < static_cast<size_t>(ObstacleCatalogue::kMinimumGroups)) {
    throw ObstacleCatalogueError(folder + ": " + std::to_string(groups.size()) +
                                 " groups; the challenge levels need groups 1 to " +
                                 std::to_string(ObstacleCatalogue::kMinimumGroups));
  }
  ObstacleCatalogue catalogue;
  // Moves each description out, so `groups` must not be read after this loop.
  for (auto& g : groups) catalogue.Append(std::move(g));
  engine::Log::Debug("obstacle catalogue: {} groups loaded", catalogue.size());
  return catalogue;
}
