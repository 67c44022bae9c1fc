// Groups on the track and the operations on the obstacle region.
#include "track/group_obstacle.h"
#include "track/obstacle.h"
#include "track/obstacle_region.h"
#include "track/producing_group_obstacle.h"
#include "track_fixture.h"

using engine::RigidbodyType2D;

namespace {

// The closure holds withRubyBelow by value, so it can run after SmallGroup has returned. It builds
// a root with one kinematic obstacle below it and, on request, a ruby that has only a tag and no
// obstacle component.
engine::Template SmallGroup(bool withRubyBelow = false) {
  return [withRubyBelow](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* root = s.CreateObject("Group", parent);
    root->AddComponent<GroupObstacle>();
    engine::GameObject* ob = s.CreateObject("ob", root);
    ob->SetTag("Obstacle");
    ob->transform().SetLocalPosition({1, 2});
    auto* rb = ob->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::kKinematic);
    // Both drags start above zero so that a multiplication shows: 0.5 times ten is 5, while a zero
    // would stay zero.
    rb->SetLinearDrag(0.5f);
    rb->SetAngularDrag(0.05f);
    ob->AddComponent<engine::BoxCollider2D>();
    ob->AddComponent<StaticObstacle>();
    if (withRubyBelow) s.CreateObject("Ruby", root)->SetTag("Ruby");
    return root;
  };
}

}  // namespace

TEST_F(TrackTest, GroupRidesWhilePlayingAndGoesWithWhatIsLeftUnderIt) {
  engine::GameObject* g =
      SpawnObstacleGroup(scene(), SmallGroup(true), region->transform(), {0, 12});
  // The spawn position is local to the region: y 12 under a region at -9.6 puts the group at world
  // 2.4.
  EXPECT_EQ(g->parent(), region);
  EXPECT_NEAR(g->transform().position().y, 12 - 9.6f, 1e-5);
  Frames(1);
  // The obstacle moved itself under the region; the ruby stayed.
  ASSERT_EQ(region->children().size(), 2u);
  EXPECT_EQ(g->children().size(), 1u);

  Play();
  Frames(60);
  // Sixty frames are one second of riding at 2.4 units a second, which brings the group from world
  // 2.4 to about 0.
  EXPECT_NEAR(g->transform().position().y, 12 - 9.6f - 2.4f, 0.01f);
  // The id is kept instead of the pointer because the ruby is destroyed together with its group
  // below, and a pointer to it would then dangle.
  engine::ObjectId ruby = g->children()[0]->id();
  g->transform().SetLocalPosition({0, -10.41f});  // world -20.01
  Frames(1);
  EXPECT_EQ(engine::ObjectRegistry::Resolve(ruby), nullptr);
  EXPECT_EQ(region->children().size(), 1u) << "the free obstacle stays";
}

TEST_F(TrackTest, SlowObstacleMultipliesDragsOfFreeObstaclesByTenEachCall) {
  SpawnObstacleGroup(scene(), SmallGroup(), region->transform(), {0, 12});
  Frames(1);
  // The group root was placed first and the obstacle joined the region in the frame above, so it
  // sits at index 1. The name check stops the test if that order changes.
  engine::GameObject* free = region->children()[1];
  ASSERT_EQ(free->name(), "ob");
  auto* rb = free->GetComponent<engine::Rigidbody2D>();
  // The group root is not tagged "Obstacle" and must not be touched.
  engine::GameObject* root = region->children()[0];
  auto* rootBody = root->AddComponent<engine::Rigidbody2D>();
  rootBody->SetBodyType(RigidbodyType2D::kKinematic);

  SlowObstacle(region->transform());
  EXPECT_FLOAT_EQ(rb->linearDrag(), 5.0f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.5f);
  SlowObstacle(region->transform());
  EXPECT_FLOAT_EQ(rb->linearDrag(), 50.0f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 5.0f);
  EXPECT_FLOAT_EQ(rootBody->linearDrag(), 0.0f);
}

TEST_F(TrackTest, ClearObstacleRemovesEverythingPlacedAndIsHarmlessWhenEmpty) {
  // The first call meets a region without children and must simply do nothing.
  ClearObstacle(region->transform());
  Frames(1);
  SpawnObstacleGroup(scene(), SmallGroup(true), region->transform(), {0, 12});
  SpawnObstacleGroup(scene(), SmallGroup(), region->transform(), {0, 30});
  Frames(1);
  // Two roots and two freed obstacles make four. The ruby is still a child of its root, so it is
  // not counted here.
  EXPECT_EQ(region->children().size(), 4u);
  ClearObstacle(region->transform());
  // The region is checked one frame after the call, so the test does not demand that the children
  // vanish inside ClearObstacle itself.
  Frames(1);
  EXPECT_TRUE(region->children().empty());
}

TEST_F(TrackTest, SpecialGroupProducesOnePushedObstacleAtOnceThenOneEachSecond) {
  auto ball = [](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* o = s.CreateObject("ball", parent);
    o->SetTag("Obstacle");
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(8);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    o->AddComponent<StaticObstacle>()->noGravity = true;
    return o;
  };
  engine::GameObject* g =
      SpawnObstacleGroup(scene(),
                         [&](engine::Scene& s, engine::GameObject* parent) {
                           engine::GameObject* root = s.CreateObject("Special", parent);
                           root->AddComponent<SpecialGroupObstacle>()->obstaclePrefab = ball;
                           return root;
                         },
                         region->transform(), {0, 12});
  Frames(2);
  ASSERT_EQ(region->children().size(), 2u);
  engine::GameObject* first = region->children()[1];
  // At 2.5 units a second the ball covers at most about 0.083 in two frames, which the tolerance
  // of 0.1 allows for.
  EXPECT_NEAR(first->transform().position().x, -4.0f, 0.1f);
  // A force of 1000 acting for one physics step of 0.02 s on a mass of 8 gives 2.5 units a second.
  // A push repeated in later steps would give more.
  EXPECT_NEAR(first->GetComponent<engine::Rigidbody2D>()->velocity().x, 1000.0f * 0.02f / 8, 1e-3);
  Frames(60);
  EXPECT_EQ(region->children().size(), 3u);
  Frames(60);
  EXPECT_EQ(region->children().size(), 4u);
  // A pause stops the production: its wait is in game time.
  engine().time.timeScale = 0;
  // These frames would last two seconds at normal speed, enough for two more balls if the wait ran
  // on real time.
  Frames(120);
  EXPECT_EQ(region->children().size(), 4u);
  EXPECT_EQ(g->parent(), region);
}
