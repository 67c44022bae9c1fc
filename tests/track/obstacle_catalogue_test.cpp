// The group catalogue: the shipped templates, the order, and the refusal of
// malformed files.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "track/move_obstacle.h"
#include "track/obstacle.h"
#include "track/obstacle_catalogue.h"
#include "track/producing_group_obstacle.h"
#include "track/rotate_static_obstacle.h"
#include "track_fixture.h"

namespace fs = std::filesystem;

class CatalogueTest : public TrackTest {};

// Loads the shipped folder, instantiates each group under region and compares what was built with
// the group's own description, so adding or removing pieces in a template needs no change here.
TEST_F(CatalogueTest, ShippedGroupsLoadInOrderAndBuildTheirPieces) {
  ObstacleCatalogue catalogue = LoadAllObstacles(engine().resources);
  ASSERT_GE(catalogue.size(), 12u);
  for (size_t i = 0; i < catalogue.size(); ++i) {
    // Order is by number, not by text: index 9 must hold "Group 10", which a plain text sort would
    // put right after "Group 1".
    EXPECT_EQ(catalogue.desc(i).name, "Group " + std::to_string(i + 1));
  }
  int decorated = 0;
  // Set before the loop below builds any group, so that pieces built there can reach the counter.
  // The check at the end asks only that it ran at least once.
  catalogue.SetDecorator([&](engine::GameObject&, const ObstacleBodyDesc&) { ++decorated; });
  bool sawSpecial = false, sawRotate = false, sawMove = false;
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const GroupTemplateDesc& d = catalogue.desc(i);
    engine::GameObject* g = scene().Instantiate(catalogue[i], &region->transform().gameObject());
    sawSpecial |= g->GetComponent<SpecialGroupObstacle>() != nullptr;
    // Each obstacle, ruby and decoration becomes one direct child. A special group's
    // producedObstacle is left out of the sum, so it must not be present as a child straight after
    // instantiation.
    size_t pieces = d.obstacles.size() + d.rubies.size() + d.decoration.size();
    EXPECT_EQ(g->children().size(), pieces) << d.name;
    for (engine::GameObject* c : g->children()) {
      if (auto* ob = c->GetComponent<Obstacle>()) {
        EXPECT_TRUE(c->CompareTag("Obstacle")) << d.name << ": " << c->name();
        EXPECT_NE(c->GetComponent<engine::Rigidbody2D>(), nullptr);
        // The behaviour kind from the template shows only in the component's derived class, hence
        // the casts. The flags gather over all groups: one rotating and one moving piece anywhere
        // in the set is enough.
        sawRotate |= dynamic_cast<RotateStaticObstacle*>(ob) != nullptr;
        sawMove |= dynamic_cast<MoveObstacle*>(ob) != nullptr;
      }
      if (c->CompareTag("Ruby")) {
        EXPECT_TRUE(c->GetComponent<engine::Collider2D>()->isTrigger());
      }
    }
  }
  EXPECT_TRUE(sawSpecial && sawRotate && sawMove);
  EXPECT_GT(decorated, 0);
  // Every shape builds a fixture: no piece is refused by the physics layer.
  Frames(2);
  // Every group was instantiated under region, so one search from there reaches the colliders of
  // all of them.
  std::vector<engine::Collider2D*> colliders;
  region->GetComponentsInChildren(colliders);
  for (engine::Collider2D* c : colliders)
    EXPECT_NE(c->fixture(), nullptr) << c->gameObject().name();
}

// What can hurt the rocket must read at a glance: no piece thinner than a
// third of the shield's width (1.5), and none in the gold of a star or the red
// of a ruby, which the player collects.
TEST_F(CatalogueTest, ShippedHazardsAreBigEnoughAndNotInCollectibleColours) {
  constexpr float kThinnest = 0.5f;
  // Gives the hue in degrees from 0 up to 360, or -1 for a greyish colour. For example (1, 0.75,
  // 0) has hi 1 and lo 0, so h is 0.75 and the result is 45. The early return also keeps hi - lo
  // from being zero in the divisions.
  auto hue = [](engine::Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi - lo < 0.15f) return -1.0f;  // greyish: no hue to mistake
    float h = hi == c.r   ? (c.g - c.b) / (hi - lo)
              : hi == c.g ? 2 + (c.b - c.r) / (hi - lo)
                          : 4 + (c.r - c.g) / (hi - lo);
    // Adding 360 before the remainder brings negative angles into range: (1, 0, 0.25) gives h =
    // -0.25, which is -15 degrees and comes out as 345.
    return std::fmod(h * 60 + 360, 360.0f);
  };
  // Hue is a circle, so the shorter way round counts: 355 and 5 differ by 350 directly but by 10
  // across zero, and are near.
  auto near = [](float a, float b) {
    return std::min(std::fabs(a - b), 360 - std::fabs(a - b)) < 12;
  };
  ObstacleCatalogue catalogue = LoadAllObstacles(engine().resources);
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const GroupTemplateDesc& g = catalogue.desc(i);
    // The pointers refer to descriptions held by the catalogue, which outlives this list and is
    // not changed while it is in use.
    std::vector<const ObstacleBodyDesc*> hazards;
    for (const ObstacleBodyDesc& o : g.obstacles) hazards.push_back(&o);
    // The body a special group produces can also hit the rocket but is kept apart from obstacles,
    // so it has to be added by hand to be checked.
    if (g.special) hazards.push_back(&g.producedObstacle);
    for (const ObstacleBodyDesc* o : hazards) {
      // Starting from 0 makes a shape that no case below handles fail the size check instead of
      // slipping through.
      float thinnest = 0;
      switch (o->shape) {
        case ObstacleShape::kBox:
          thinnest = std::min(o->size.x, o->size.y);
          break;
        case ObstacleShape::kCircle:
          // The diameter is what the player sees, so a radius of 0.25 just reaches the limit of
          // 0.5.
          thinnest = o->radius * 2;
          break;
        case ObstacleShape::kPolygon: {
          float lo = 1e9f, hi = -1e9f;  // the height across, the way arms and wedges are laid
          for (engine::Vec2 p : o->points) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
          thinnest = hi - lo;
          break;
        }
      }
      EXPECT_GE(thinnest, kThinnest) << g.name << ": " << o->name;
      const float h = hue(o->color);
      // The refused bands are 33 to 57 around gold and 334 to 358 around ruby red, ends excluded.
      // A pure red of hue 0 is 14 away from 346 and passes.
      EXPECT_FALSE(h >= 0 && (near(h, 45) || near(h, 346)))
          << g.name << ": " << o->name << " hue " << h;
    }
  }
}

TEST_F(CatalogueTest, WeightlessTemplateObstacleFloatsThenFallsWhenKnocked) {
  ObstacleCatalogue catalogue = LoadAllObstacles(engine().resources);
  const GroupTemplateDesc& g1 = catalogue.desc(0);
  // The test rests on shipped data. If the first group no longer starts with a weightless
  // obstacle, it stops here and not at a puzzling height further down.
  ASSERT_TRUE(g1.obstacles[0].noGravity);
  engine::GameObject* g = scene().Instantiate(catalogue[0], region);
  g->transform().SetLocalPosition({0, 9.6f - 4});  // its left block sits at world (-2.6, 0)
  Frames(30);
  Obstacle* ob = nullptr;
  // The search goes through region's own children, not those of g: by this time the block must
  // have left its group and hang directly under region.
  for (engine::GameObject* c : region->children()) {
    if (c->name() == "left block") ob = c->GetComponent<Obstacle>();
  }
  ASSERT_NE(ob, nullptr);
  float y = ob->transform().position().y;
  EXPECT_NEAR(y, 0.0f, 1e-3) << "weightless: it waits";
  // The striker starts 1.5 to the left at the block's own height and is sent level towards it, so
  // the drop measured below comes from gravity and not from a downward push.
  Striker("Protection", ob->transform().position() + engine::Vec2{-1.5f, 0}, {6, 0});
  Frames(60);
  // A weightless template must itself give a gravityScale of 0, as the refusal cases below show,
  // so 0.6 can only have been set after loading.
  EXPECT_FLOAT_EQ(ob->rigid->gravityScale(), 0.6f);
  EXPECT_LT(ob->transform().position().y, y);
}

// Each test gets its own temporary folder of ten good groups, damages it through Write or the file
// system, and reads the outcome from LoadError. No scene is needed, so it stands on the plain test
// base.
class CatalogueRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root =
        fs::temp_directory_path() /
        ("nimbora_catalogue_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an interrupted run left behind, and lets a test call SetUp again to get back
    // to ten good files.
    fs::remove_all(root);
    fs::create_directories(root / "GroupObstacles");
    // Ten is the smallest number that loads, so a test that removes even the last file already
    // gets a refusal.
    for (int n = 1; n <= 10; ++n) Write("Group " + std::to_string(n) + ".json", kGood);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& name, const std::string& text) {
    // Opening replaces an existing file's content, and the temporary stream closes at the end of
    // the statement, so the text is on disk before the next load.
    std::ofstream(root / "GroupObstacles" / name) << text;
  }
  // An empty string means the folder loaded. Only ObstacleCatalogueError is caught, so any other
  // exception fails the test instead of passing for a refusal.
  std::string LoadError() {
    try {
      LoadAllObstacles(engine::Resources(root.string()));
    } catch (const ObstacleCatalogueError& e) {
      return e.what();
    }
    return "";
  }

  // The tests below edit this text by searching for exact pieces of it, spaces included, so a
  // change of layout here must be carried into their search strings.
  static constexpr const char* kGood = R"({"kind": "group", "obstacles": [{
    "shape": "box", "size": [1, 1], "x": 0, "y": 2, "color": "#112233",
    "body": "kinematic", "gravityScale": 1, "linearDrag": 0, "angularDrag": 0.05, "mass": 1,
    "tag": "Obstacle", "behaviour": {"kind": "static", "noGravity": false}}]})";
  fs::path root;
};

TEST_F(CatalogueRefusalTest, GoodFolderLoads) {
  EXPECT_EQ(LoadError(), "");
}

TEST_F(CatalogueRefusalTest, MalformedTemplateRefusesTheWholeCatalogueNamingFileAndField) {
  // Each case edits the good template into one fault.
  struct Case {
    // The first occurrence of from in kGood is replaced by to, and expected is a part of the
    // message. Replacing "[1, 1]" by "[1]", for instance, leaves a size with one number.
    std::string from, to, expected;
  } cases[] = {
      {"{\"kind\"", "{\"kind\" ,", "Group 3.json: not valid JSON"},
      {"\"static\"", "\"spinner\"", "obstacles[0].behaviour.kind: unknown behaviour kind"},
      {"\"mass\": 1,", "", "obstacles[0].mass: missing field"},
      {"\"mass\": 1", "\"mass\": \"1\"", "obstacles[0].mass: must be a number"},
      {"\"noGravity\": false", "\"noGravity\": 0", "behaviour.noGravity: must be true or false"},
      {"\"static\", \"noGravity\": false",
       "\"rotate\", \"noGravity\": false, \"clockwise\": true, \"rotateForce\": 1.5, "
       "\"startPosY\": 0",
       "behaviour.rotateForce: must be a whole number"},
      {"\"static\", \"noGravity\": false",
       "\"rotate\", \"noGravity\": false, \"clockwise\": true, "
       "\"rotateForce\": -9223372036854775808, \"startPosY\": 0",
       "behaviour.rotateForce: is out of range"},
      {"\"static\", \"noGravity\": false",
       "\"rotate\", \"noGravity\": false, \"clockwise\": true, "
       "\"rotateForce\": 18446744073709551615, \"startPosY\": 0",
       "behaviour.rotateForce: is out of range"},
      {"\"shape\": \"box\", \"size\": [1, 1]",
       "\"shape\": \"polygon\", \"points\": [[0, 0], [1e30, 0], [0, 1]]",
       "obstacles[0].points[1]: each number must be from -20 to 20"},
      {"\"shape\": \"box\", \"size\": [1, 1]",
       "\"shape\": \"polygon\", \"points\": [[0, 0], [1, -1e30], [0, 1]]",
       "obstacles[0].points[1]: each number must be from -20 to 20"},
      // Outlines the physics would silently change: two points it would
      // merge, a point inside the outline, one on an edge, a crossed outline.
      {"\"shape\": \"box\", \"size\": [1, 1]",
       "\"shape\": \"polygon\", \"points\": [[0, 0], [1, 0], [1.002, 0], [0, 1]]",
       "obstacles[0].points: points 1 and 2 are closer than 0.0025"},
      {"\"shape\": \"box\", \"size\": [1, 1]",
       "\"shape\": \"polygon\", \"points\": [[0, 0], [2, 0], [0.5, 0.5], [0, 2]]",
       "obstacles[0].points: must be the corners of a convex polygon"},
      {"\"shape\": \"box\", \"size\": [1, 1]",
       "\"shape\": \"polygon\", \"points\": [[0, 0], [1, 0], [2, 0], [0, 1]]",
       "obstacles[0].points: must be the corners of a convex polygon"},
      {"\"shape\": \"box\", \"size\": [1, 1]",
       "\"shape\": \"polygon\", \"points\": [[0, 0], [3, 0], [0, 1], [1, 2]]",
       "obstacles[0].points: must be the corners of a convex polygon"},
      {"\"static\", \"noGravity\": false", "\"rotate\", \"noGravity\": false",
       "behaviour.clockwise: missing field"},
      {"\"kinematic\"", "\"floating\"", "obstacles[0].body: unknown body type"},
      {"\"box\"", "\"star\"", "obstacles[0].shape: unknown shape"},
      {"[1, 1]", "[1]", "obstacles[0].size: must be a list of two numbers"},
      {"[1, 1]", "[0, 1]", "obstacles[0].size: each side"},
      {"\"#112233\"", "\"blue\"", "obstacles[0].color: must be a colour"},
      {"\"mass\": 1", "\"mass\": 0", "obstacles[0].mass: must be from"},
      {"\"tag\"", "\"tags\": 1, \"tag\"", "obstacles[0].tags: unknown field"},
      {"\"group\"", "\"cluster\"", "kind: unknown group kind"},
      {"\"group\"", "\"special\"", "producedObstacle: missing field"},
      {"\"noGravity\": false", "\"noGravity\": true", "gravityScale: must be 0 for a weightless"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the faults from piling up. The other nine files stay good,
    // so the error can only come from group 3.
    std::string text = kGood;
    size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    Write("Group 3.json", text);
    std::string error = LoadError();
    EXPECT_NE(error.find("Group 3.json"), std::string::npos) << c.to << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos)
        << "expected \"" << c.expected << "\" in: " << error;
  }
}

TEST_F(CatalogueRefusalTest, ConvexOutlinesLoadInEitherTurn) {
  const std::string box = "\"shape\": \"box\", \"size\": [1, 1]";
  // The first two outlines are the same square, counter-clockwise and then clockwise. The third is
  // a sliver whose short side of 0.003 stays just above the 0.0025 at which points count as too
  // close.
  for (const char* points : {"[[0, 0], [1, 0], [1, 1], [0, 1]]", "[[0, 1], [1, 1], [1, 0], [0, 0]]",
                             "[[0, 0], [0.003, 0], [0, 10]]"}) {
    std::string text = kGood;
    text.replace(text.find(box), box.size(),
                 std::string("\"shape\": \"polygon\", \"points\": ") + points);
    Write("Group 3.json", text);
    EXPECT_EQ(LoadError(), "") << points;
  }
}

// An entry that is no plain file is named with what it is, not skipped into
// a gap in the numbering.
TEST_F(CatalogueRefusalTest, AGroupThatIsNoPlainFileIsNamedAsSuch) {
  const fs::path group4 = root / "GroupObstacles" / "Group 4.json";
  struct Case {
    const char* what;
    // Run only after the plain file from SetUp has been removed, since a link cannot be created
    // over an existing entry. /dev/zero never ends, so the loader has to refuse it by its kind and
    // not by reading it through.
    std::function<void()> make;
    const char* expected;
  } cases[] = {
      {"folder", [&] { fs::create_directory(group4); }, "Group 4.json: is a folder, not a file"},
      {"device", [&] { fs::create_symlink("/dev/zero", group4); },
       "Group 4.json: is a device, not a file"},
      {"loop", [&] { fs::create_symlink(group4, group4); },
       "Group 4.json: is a broken link or a link loop"},
      {"dangling", [&] { fs::create_symlink(root / "nowhere.json", group4); },
       "Group 4.json: is a broken link or a link loop"},
  };
  for (const Case& c : cases) {
    fs::remove(group4);
    c.make();
    std::string error = LoadError();
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    // Removes the link itself, never its target, so the device is untouched.
    fs::remove(group4);
  }
}

TEST_F(CatalogueRefusalTest, NumberingMustRunFromOneWithAtLeastTenGroups) {
  struct Case {
    std::vector<std::string> remove, add;
    // Part of the message, or empty when the folder must load. Without group 4 the gap is
    // reported, though only nine files remain; without group 10 the numbering has no gap, so the
    // count is reported.
    std::string expected;
  } cases[] = {
      {{"Group 4.json"}, {}, "expected \"Group 4\""},
      {{}, {"Group 3 copy.json"}, "Group 3 copy.json: name: expected \"Group 1\""},
      {{}, {"Group 10.json"}, ""},  // same file again: fine
      {{}, {"Group 11.json", "Group 12.json"}, ""},
      {{"Group 10.json"}, {}, "9 groups"},
  };
  for (const Case& c : cases) {
    // Undoes the previous case's removals and additions, so each one starts from groups 1 to 10.
    SetUp();
    for (const auto& f : c.remove) fs::remove(root / "GroupObstacles" / f);
    for (const auto& f : c.add) Write(f, kGood);
    std::string error = LoadError();
    // Success needs its own branch: searching for an empty string finds it in any text, so the
    // check below would accept every error.
    if (c.expected.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
  }
  // The last case takes away the folder itself while root stays, which must also be reported and
  // not taken for an empty catalogue.
  fs::remove_all(root / "GroupObstacles");
  EXPECT_NE(LoadError().find("no group templates"), std::string::npos);
}
