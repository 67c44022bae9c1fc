// Reading and checking one group template file.
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/physics/polygon_collider_2d.h"
#include "track/obstacle_catalogue.h"

namespace {

using nlohmann::json;

// Largest extent a piece may have: the width of the play area.
constexpr float kMaxExtent = 20.0f;
// Smallest box side or circle radius. Polygons are held to a minimum area and point spacing
// instead.
constexpr float kMinExtent = 0.05f;

// The fields of one JSON object, read with their path for error messages;
// Finish() refuses any field that was never read.
class Fields {
 public:
  // Keeps references to the file name and the JSON value, so both must outlive the reader. An
  // empty path stands for the top object of the file.
  Fields(const std::string& file, std::string path, const json& value)
      : file_(file), path_(std::move(path)), value_(value) {
    if (!value_.is_object()) Fail("", "must be an object");
  }

  // Joins path and key into the place shown to the designer: path "obstacles[2]" with key "x"
  // gives "obstacles[2].x", an empty path gives just the key, and with neither it is "(top)". It
  // always throws, so code after a failed check can rely on the value.
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    std::string where = path_;
    if (!key.empty()) where += (where.empty() ? "" : ".") + key;
    throw ObstacleCatalogueError(file_ + ": " + (where.empty() ? "(top)" : where) + ": " + what);
  }

  // Asking does not count as reading: a field that is only tested here is still refused by
  // Finish(). A field holding null counts as present and then fails its type check.
  bool Has(const std::string& key) const { return value_.contains(key); }

  // Every typed reader below goes through here, which is how a field gets marked as known to
  // Finish().
  const json& Get(const std::string& key) {
    used_.insert(key);
    auto it = value_.find(key);
    if (it == value_.end()) Fail(key, "missing field");
    return *it;
  }

  float Number(const std::string& key) {
    const json& v = Get(key);
    if (!v.is_number()) Fail(key, "must be a number");
    float f = v.get<float>();
    // A number such as 1e39 is valid JSON but beyond the range of a float; with IEEE floats it
    // converts to infinity and is caught here.
    if (!std::isfinite(f)) Fail(key, "must be a finite number");
    return f;
  }
  float NumberIn(const std::string& key, float lo, float hi) {
    float f = Number(key);
    if (f < lo || f > hi) Fail(key, "must be from " + Text(lo) + " to " + Text(hi));
    return f;
  }
  int Int(const std::string& key) {
    const json& v = Get(key);
    // Goes by how the number is written: 3 passes, while 3.0 is held as a floating-point value and
    // refused.
    if (!v.is_number_integer()) Fail(key, "must be a whole number");
    // Compared on each side: the negation of the smallest 64-bit value does
    // not exist.
    constexpr int64_t kLimit = 1000000;
    // The parser holds non-negative whole numbers as unsigned. Read as signed,
    // 18446744073709551615 would become -1 and pass, so such values are compared unsigned. The
    // limit also makes the narrowing to int below lossless.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(kLimit)
                               : v.get<int64_t>() < -kLimit || v.get<int64_t>() > kLimit) {
      Fail(key, "is out of range (-1000000 to 1000000)");
    }
    return v.get<int>();
  }
  bool Bool(const std::string& key) {
    const json& v = Get(key);
    if (!v.is_boolean()) Fail(key, "must be true or false");
    return v.get<bool>();
  }
  std::string String(const std::string& key) {
    const json& v = Get(key);
    if (!v.is_string()) Fail(key, "must be a text");
    return v.get<std::string>();
  }
  const json& Array(const std::string& key) {
    const json& v = Get(key);
    if (!v.is_array()) Fail(key, "must be a list");
    return v;
  }
  engine::Vec2 Pair(const std::string& key) {
    const json& v = Array(key);
    if (v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Fail(key, "must be a list of two numbers");
    }
    engine::Vec2 p{v[0].get<float>(), v[1].get<float>()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) Fail(key, "must be finite numbers");
    return p;
  }
  // Call this last, once every field that applies has been read. Because only the fields of the
  // chosen shape or kind are read, it also refuses misplaced ones, such as a "radius" on a box.
  void Finish() const {
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      if (!used_.count(it.key())) Fail(it.key(), "unknown field");
    }
  }

  const std::string& file() const { return file_; }
  std::string Sub(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

  static std::string Text(float f) {
    std::string s = std::to_string(f);
    // to_string writes six decimals: 0.05 comes as "0.050000" and is cut to "0.05". For 20 the cut
    // stops at the point, leaving "20.", so the point is removed next and the zero of 20 survives.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  const std::string& file_;
  std::string path_;
  const json& value_;
  std::set<std::string> used_;
};

// Checks every character before converting, since stoul alone is more lenient: it would take the
// "0x12ab" of "#0x12ab" as a prefixed number. After the check it cannot throw, and "#D81B47"
// yields 0xd81b47.
engine::Color ParseColor(Fields& f, const std::string& key) {
  std::string s = f.String(key);
  bool ok = s.size() == 7 && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!ok) f.Fail(key, "must be a colour written #RRGGBB");
  return engine::Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
}

// Shape, place and looks: what every piece has.
void ParseLooks(Fields& f, ObstacleBodyDesc& d, bool shapeRequired) {
  if (f.Has("name")) d.name = f.String("name");
  std::string shape = shapeRequired || f.Has("shape") ? f.String("shape") : "circle";
  if (shape == "box") {
    d.shape = ObstacleShape::kBox;
    d.size = f.Pair("size");
    if (d.size.x < kMinExtent || d.size.y < kMinExtent || d.size.x > kMaxExtent ||
        d.size.y > kMaxExtent) {
      f.Fail("size", "each side must be from 0.05 to 20");
    }
  } else if (shape == "circle") {
    d.shape = ObstacleShape::kCircle;
    if (shapeRequired || f.Has("radius")) d.radius = f.NumberIn("radius", kMinExtent, kMaxExtent);
  } else if (shape == "polygon") {
    d.shape = ObstacleShape::kPolygon;
    const json& pts = f.Array("points");
    if (pts.size() < 3 || pts.size() > 8) f.Fail("points", "must list 3 to 8 points");
    for (size_t i = 0; i < pts.size(); ++i) {
      const json& p = pts[i];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
        f.Fail("points[" + std::to_string(i) + "]", "must be a list of two numbers");
      }
      engine::Vec2 point{p[0].get<float>(), p[1].get<float>()};
      // A point is measured from the piece's place: no piece is wider than
      // the play area.
      if (!(std::fabs(point.x) <= kMaxExtent && std::fabs(point.y) <= kMaxExtent)) {
        // Infinity fails this test too, so the points need no separate finite check like the one
        // in Pair().
        f.Fail("points[" + std::to_string(i) + "]", "each number must be from -20 to 20");
      }
      d.points.push_back(point);
    }
    // Shoelace sum: it adds up to twice the signed area, with the sign telling the winding. For
    // (0,0), (1,0), (0,1) the terms are 0, 1 and 0, so the area is 0.5. Taking the absolute value
    // lets designers list points in either direction.
    float area = 0;
    for (size_t i = 0; i < d.points.size(); ++i) {
      engine::Vec2 a = d.points[i], b = d.points[(i + 1) % d.points.size()];
      area += a.x * b.y - b.x * a.y;
    }
    if (!(std::fabs(area) * 0.5f > 0.01f)) f.Fail("points", "must enclose an area");
    // The physics keeps only the corners of the points' convex hull, merging
    // points that nearly touch; the picture draws every point as listed. A
    // template whose outline the physics would change is refused, so what
    // the player sees is what the rocket meets.
    for (size_t i = 0; i < d.points.size(); ++i) {
      // Compares all pairs, not just neighbours, so the first and last points are covered too;
      // with at most 8 points that is 28 pairs at most.
      for (size_t j = i + 1; j < d.points.size(); ++j) {
        if ((d.points[i] - d.points[j]).Length() < engine::kPolygonWeldDistance) {
          f.Fail("points", "points " + std::to_string(i) + " and " + std::to_string(j) +
                               " are closer than " + Fields::Text(engine::kPolygonWeldDistance) +
                               " (the physics would merge them)");
        }
      }
    }
    // Each corner adds 1 for a left turn, -1 for a right turn and 0 for going straight on, and the
    // total must match the number of points in size. A square gives 4 of 4; with an extra point in
    // the middle of one side it gives 4 of 5 and is refused. A four-point arrowhead has one corner
    // turning the other way and gives 2 of 4.
    int turns = 0;
    for (size_t i = 0; i < d.points.size(); ++i) {
      engine::Vec2 a = d.points[i], b = d.points[(i + 1) % d.points.size()],
                   c = d.points[(i + 2) % d.points.size()];
      float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
      turns += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    if (std::abs(turns) != static_cast<int>(d.points.size()) ||
        engine::PolygonHull(d.points).size() != d.points.size()) {
      f.Fail("points",
             "must be the corners of a convex polygon, in order (a point inside the "
             "outline or on one of its edges would be dropped by the physics)");
    }
  } else {
    f.Fail("shape", "unknown shape \"" + shape + "\" (box, circle or polygon)");
  }
  d.position = {f.NumberIn("x", -9.5f, 9.5f), f.NumberIn("y", -20.0f, 40.0f)};
  if (f.Has("rotation")) d.rotation = f.Number("rotation");
  d.color = ParseColor(f, "color");
  if (f.Has("sprite")) d.sprite = f.String("sprite");
}

// Takes a reader for the "behaviour" object alone. "noGravity" is required for every kind; the
// rest depends on the kind.
void ParseBehaviour(Fields& f, ObstacleBodyDesc& d) {
  std::string kind = f.String("kind");
  d.noGravity = f.Bool("noGravity");
  if (kind == "static") {
    d.kind = ObstacleKind::kStatic;
  } else if (kind == "rotate") {
    d.kind = ObstacleKind::kRotate;
    d.rotate.clockwise = f.Bool("clockwise");
    d.rotate.rotateForce = f.Int("rotateForce");
    d.rotate.startPosY = f.Int("startPosY");
  } else if (kind == "move") {
    d.kind = ObstacleKind::kMove;
    // Every setting must be written out even when its switch is off: "leftForce" is required
    // although "hasLeftForce" is false.
    MoveSettings& m = d.move;
    m.autoRotate = f.Bool("autoRotate");
    m.clockwiseRotate = f.Bool("clockwiseRotate");
    m.rotateForce = f.Int("rotateForce");
    m.hasLeftForce = f.Bool("hasLeftForce");
    m.leftForce = f.Int("leftForce");
    m.hasUpForce = f.Bool("hasUpForce");
    m.upForce = f.Int("upForce");
    m.fallInPos = f.Bool("fallInPos");
    m.startFallPosY = f.Int("startFallPosY");
    m.fallInTime = f.Bool("fallInTime");
    m.startTimingPosY = f.Int("startTimingPosY");
    m.startFallTime = f.NumberIn("startFallTime", 0, 60);
    m.staticUntilMove = f.Bool("staticUntilMove");
  } else {
    f.Fail("kind", "unknown behaviour kind \"" + kind + "\" (static, rotate or move)");
  }
  // The outer reader only knows that "behaviour" itself was read, so unknown fields inside it have
  // to be refused here.
  f.Finish();
}

// Reads one obstacle in full before the checks that compare fields with each other, because those
// need values from both the obstacle and its nested behaviour.
ObstacleBodyDesc ParseObstacle(const std::string& file, const std::string& path, const json& v) {
  Fields f(file, path, v);
  ObstacleBodyDesc d;
  d.role = PieceRole::kObstacle;
  ParseLooks(f, d, true);
  std::string body = f.String("body");
  if (body == "dynamic") {
    d.bodyType = engine::RigidbodyType2D::kDynamic;
  } else if (body == "kinematic") {
    d.bodyType = engine::RigidbodyType2D::kKinematic;
  } else if (body == "static") {
    d.bodyType = engine::RigidbodyType2D::kStatic;
  } else {
    f.Fail("body", "unknown body type \"" + body + "\" (dynamic, kinematic or static)");
  }
  d.gravityScale = f.NumberIn("gravityScale", -10, 10);
  d.linearDrag = f.NumberIn("linearDrag", 0, 1000);
  d.angularDrag = f.NumberIn("angularDrag", 0, 1000);
  // The lower bound keeps the mass above zero.
  d.mass = f.NumberIn("mass", 0.01f, 1000);
  d.tag = f.String("tag");
  if (d.tag.empty()) f.Fail("tag", "must not be empty");
  // A second reader with a longer path, so an error inside reads like
  // "obstacles[0].behaviour.kind".
  Fields b(file, f.Sub("behaviour"), f.Get("behaviour"));
  ParseBehaviour(b, d);
  // The flag comes from the behaviour and the scale from the obstacle, so neither reader could
  // check this alone. The error names the outer field, the one to change.
  if (d.noGravity && d.gravityScale != 0) {
    f.Fail("gravityScale", "must be 0 for a weightless (noGravity) obstacle");
  }
  if (d.kind == ObstacleKind::kMove && d.bodyType != engine::RigidbodyType2D::kKinematic) {
    f.Fail("body", "a move obstacle waits kinematic until it falls");
  }
  if (d.name.empty()) d.name = "Obstacle";
  f.Finish();
  return d;
}

// Shape, radius, tag and name are fixed here and never read, so a template that tries to set one
// of them is refused by Finish() as having an unknown field.
ObstacleBodyDesc ParseRuby(const std::string& file, const std::string& path, const json& v) {
  Fields f(file, path, v);
  ObstacleBodyDesc d;
  d.role = PieceRole::kRuby;
  d.shape = ObstacleShape::kCircle;
  d.radius = ObstacleCatalogue::kRubyRadius;
  d.tag = "Ruby";
  d.name = "Ruby";
  d.position = {f.NumberIn("x", -5.0f, 5.0f), f.NumberIn("y", -20.0f, 40.0f)};
  d.color = f.Has("color") ? ParseColor(f, "color") : engine::Color::Hex(0xd81b47);
  if (f.Has("sprite")) d.sprite = f.String("sprite");
  f.Finish();
  return d;
}

// Reads looks only: physics fields such as "body" or "mass", and a "tag", are refused as unknown.
ObstacleBodyDesc ParseDecoration(const std::string& file, const std::string& path, const json& v) {
  Fields f(file, path, v);
  ObstacleBodyDesc d;
  d.role = PieceRole::kDecoration;
  d.tag = "Untagged";
  ParseLooks(f, d, true);
  if (d.name.empty()) d.name = "Decoration";
  f.Finish();
  return d;
}

// Calls `parse` for each element with a path such as "rubies[0]", counted from 0. An optional list
// that is absent gives an empty result, but one that is present must be a real list, so null is an
// error. The first bad element ends the whole parse by throwing.
template <typename ParsePiece>
std::vector<ObstacleBodyDesc> ParseList(Fields& f, const std::string& key, ParsePiece parse,
                                        bool required) {
  std::vector<ObstacleBodyDesc> out;
  if (!required && !f.Has(key)) return out;
  const json& list = f.Array(key);
  for (size_t i = 0; i < list.size(); ++i) {
    out.push_back(parse(f.file(), key + "[" + std::to_string(i) + "]", list[i]));
  }
  return out;
}

}  // namespace

// Returns a complete template or throws ObstacleCatalogueError at the first problem found. `doc`
// has to stay alive throughout, as all readers refer into it.
GroupTemplateDesc ParseGroupTemplate(const std::string& fileName, const std::string& text) {
  // With exceptions turned off, bad JSON comes back as a discarded value, so it can be reported
  // with the file name like any other error.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw ObstacleCatalogueError(fileName + ": not valid JSON");
  Fields f(fileName, "", doc);
  GroupTemplateDesc g;
  std::string name = fileName;
  // "ring.json" becomes "ring". A file called just ".json" keeps its name, as the group would
  // otherwise have none.
  if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
  g.name = name;
  // Read only so that Finish() accepts it.
  if (f.Has("note")) f.String("note");  // the designer's remark, not used by the game
  std::string kind = f.String("kind");
  if (kind == "special") {
    g.special = true;
    // Read for special groups only, so a plain group carrying "producedObstacle" is refused by
    // Finish().
    g.producedObstacle = ParseObstacle(fileName, "producedObstacle", f.Get("producedObstacle"));
  } else if (kind != "group") {
    f.Fail("kind", "unknown group kind \"" + kind + "\" (group or special)");
  }
  g.obstacles = ParseList(f, "obstacles", ParseObstacle, true);
  g.rubies = ParseList(f, "rubies", ParseRuby, false);
  g.decoration = ParseList(f, "decoration", ParseDecoration, false);
  // The list itself is required for both kinds, but a special group may leave it empty because it
  // has an obstacle to produce.
  if (g.obstacles.empty() && !g.special) f.Fail("obstacles", "a group needs an obstacle");
  f.Finish();
  return g;
}
