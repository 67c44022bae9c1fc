#pragma once
// The catalogue of obstacle group templates, read from the JSON files of the
// "GroupObstacles" asset folder ("Group N.json") and ordered by N, so that
// entry i is group i + 1 of the challenge table.
//
// Every file is checked in full at load: bad JSON, an unknown or missing
// field, a value of the wrong type or out of range, an unknown body or
// behaviour kind, or a gap in the numbering refuses the whole catalogue with a
// message naming the file and the field. Nothing is ever half-loaded.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/physics/body_type.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "track/move_obstacle.h"

enum class ObstacleShape { kBox, kCircle, kPolygon };
enum class ObstacleKind { kStatic, kRotate, kMove };
enum class PieceRole { kObstacle, kRuby, kDecoration };

struct RotateSettings {
  bool clockwise = false;
  int rotateForce = 0;
  int startPosY = 0;
};

/// One piece of a group: an obstacle, a ruby or a decoration.
struct ObstacleBodyDesc {
  PieceRole role = PieceRole::kObstacle;
  std::string name;
  ObstacleShape shape = ObstacleShape::kBox;
  engine::Vec2 size{1, 1};           // box: full width and height
  float radius = 0.5f;               // circle
  std::vector<engine::Vec2> points;  // polygon, local
  engine::Vec2 position;             // local in the group
  float rotation = 0;                // degrees
  engine::Color color = engine::Color::White();
  std::string sprite;  // empty: drawn from shape and colour
  // Obstacles only.
  engine::RigidbodyType2D bodyType = engine::RigidbodyType2D::kKinematic;
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  float mass = 1;
  std::string tag = "Obstacle";
  ObstacleKind kind = ObstacleKind::kStatic;
  bool noGravity = false;
  RotateSettings rotate;
  MoveSettings move;
};

struct GroupTemplateDesc {
  std::string name;  // the file name without ".json"
  int number = 0;
  bool special = false;
  /// What a special group produces.
  ObstacleBodyDesc producedObstacle;
  std::vector<ObstacleBodyDesc> obstacles;
  std::vector<ObstacleBodyDesc> rubies;
  std::vector<ObstacleBodyDesc> decoration;
};

class ObstacleCatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Sets up the drawing of a piece; the scene layer attaches sprite renderers
/// here (and, for rubies, their own behaviour). Runs inside Instantiate, after
/// the piece's physics components and before anything wakes.
using PieceDecorator = std::function<void(engine::GameObject&, const ObstacleBodyDesc&)>;

class ObstacleCatalogue {
 public:
  static constexpr int kMinimumGroups = 10;
  static constexpr float kRubyRadius = 0.3f;

  ObstacleCatalogue();

  size_t size() const { return descs_.size(); }
  const GroupTemplateDesc& desc(size_t index) const { return *descs_.at(index); }
  /// The templates in catalogue order (the game's `obstaclePrefabs`).
  const std::vector<engine::Template>& templates() const { return templates_; }
  const engine::Template& operator[](size_t index) const { return templates_.at(index); }

  /// Applies to every template, including those already handed out.
  void SetDecorator(PieceDecorator decorator);

  /// Adds one parsed group; the loader calls this in catalogue order.
  void Append(GroupTemplateDesc desc);

 private:
  std::shared_ptr<PieceDecorator> decorator_;
  std::vector<std::shared_ptr<const GroupTemplateDesc>> descs_;
  std::vector<engine::Template> templates_;
};

/// Parses one template file; `fileName` names it in errors.
/// @throws ObstacleCatalogueError naming the file and the field.
GroupTemplateDesc ParseGroupTemplate(const std::string& fileName, const std::string& text);

/// Reads every "*.json" in `folder` below the asset root, ordered by the
/// number in each name; the numbers must run 1, 2, ... with at least
/// kMinimumGroups groups (the challenge table uses groups 1 to 10).
/// @throws ObstacleCatalogueError naming the file and the field.
ObstacleCatalogue LoadAllObstacles(const engine::Resources& resources,
                                   const std::string& folder = "GroupObstacles");

/// A factory for one piece on its own (a special group's produced obstacle).
engine::Template MakePieceTemplate(std::shared_ptr<const ObstacleBodyDesc> desc,
                                   std::shared_ptr<PieceDecorator> decorator);
