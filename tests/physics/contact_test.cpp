// Contacts: who collides, what is delivered to whom, and what hooks may do.
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "physics_fixture.h"

using engine::RigidbodyType2D;

TEST_F(PhysicsTest, OnlyPairsWithADynamicBodyMakeContact) {
  struct Case {
    RigidbodyType2D a, b;
    bool contact;
  } cases[] = {
      {RigidbodyType2D::kDynamic, RigidbodyType2D::kDynamic, true},
      {RigidbodyType2D::kDynamic, RigidbodyType2D::kKinematic, true},
      {RigidbodyType2D::kDynamic, RigidbodyType2D::kStatic, true},
      {RigidbodyType2D::kKinematic, RigidbodyType2D::kKinematic, false},
      {RigidbodyType2D::kKinematic, RigidbodyType2D::kStatic, false},
  };
  for (const Case& c : cases) {
    // Two discs of radius 0.5 whose centres are 0.8 apart already overlap, so contact depends on
    // the body types alone and no motion is needed.
    auto* a = Ball("a", {0, 0}, c.a, 0.5f, 0.0f);
    auto* b = Ball("b", {0.8f, 0}, c.b, 0.5f, 0.0f);
    auto* logA = a->gameObject().AddComponent<ContactLog>();
    auto* logB = b->gameObject().AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(!logA->collisions.empty(), c.contact)
        << static_cast<int>(c.a) << static_cast<int>(c.b);
    EXPECT_EQ(!logB->collisions.empty(), c.contact);
    // Each case reuses the same two places. The extra step lets the destruction take effect before
    // the next pair is created there.
    scene().Destroy(&a->gameObject());
    scene().Destroy(&b->gameObject());
    Steps(1);
  }
}

TEST_F(PhysicsTest, ContactReachesEveryBehaviourOfBothObjectsOnce) {
  auto* a = Ball("a", {0, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* b = Ball("b", {0, 3}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* a1 = a->gameObject().AddComponent<ContactLog>();
  auto* a2 = a->gameObject().AddComponent<ContactLog>();
  auto* b1 = b->gameObject().AddComponent<ContactLog>();
  b->SetVelocity({0, -5});
  // The gap between the surfaces is 3 - 1 = 2 units, closed at 5 units a second in 0.4 s, or 20
  // steps of 0.02 s. The other 20 steps would expose a repeated enter callback, because the lists
  // below must hold exactly one name.
  Steps(40);
  EXPECT_EQ(a1->collisions, std::vector<std::string>{"b"});
  EXPECT_EQ(a2->collisions, std::vector<std::string>{"b"});
  EXPECT_EQ(b1->collisions, std::vector<std::string>{"a"});
  // Each side sees the other's velocity relative to its own.
  EXPECT_NEAR(a1->lastRelativeVelocity.y, -5.0f, 0.2f);
  // The value is the other body's velocity minus the receiver's own: a hears -5 - 0 = -5, while b
  // hears 0 - (-5) = 5.
  EXPECT_NEAR(b1->lastRelativeVelocity.y, 5.0f, 0.2f);
}

TEST_F(PhysicsTest, TriggerReportsTriggerEnterOnBothSidesAndPushesNothing) {
  engine::GameObject* zone = scene().CreateObject("zone");  // no body: a static sensor
  zone->transform().SetPosition({0, 0});
  auto* zc = zone->AddComponent<engine::CircleCollider2D>();
  zc->SetRadius(1.0f);
  zc->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  auto* ball = Ball("ball", {0, 2}, RigidbodyType2D::kDynamic, 0.3f, 0.0f);
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  ball->SetVelocity({0, -5});
  // At 5 units a second, 60 steps of 0.02 s carry the ball 6 units, from y = 2 to about -4. It
  // enters the zone and leaves it again below.
  Steps(60);
  EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"ball"});
  EXPECT_EQ(ballLog->triggers, std::vector<std::string>{"zone"});
  EXPECT_TRUE(zoneLog->collisions.empty());
  EXPECT_TRUE(ballLog->collisions.empty());
  // An unchanged speed shows that the sensor gave no impulse; a solid zone would have stopped or
  // deflected the ball.
  EXPECT_NEAR(ball->velocity().y, -5.0f, 1e-3);
  EXPECT_LT(ball->position().y, -1.5f);
}

TEST_F(PhysicsTest, DisabledColliderOrInactiveObjectTakesNoPartInContacts) {
  auto* a = Ball("a", {0, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* b = Ball("b", {3, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* c = Ball("c", {-3, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* log = a->gameObject().AddComponent<ContactLog>();
  // One neighbour is switched off through its collider and the other through its whole object, so
  // both ways of leaving the simulation are covered.
  b->gameObject().GetComponent<engine::Collider2D>()->SetEnabled(false);
  c->gameObject().SetActive(false);
  Steps(1);
  // At 0.5 from a's centre both discs overlap it deeply, so only their disabled state can keep the
  // log empty.
  b->transform().SetPosition({0.5f, 0});
  c->transform().SetPosition({-0.5f, 0});
  Steps(3);
  EXPECT_TRUE(log->collisions.empty());
  // Disabling removes the underlying Box2D fixture instead of merely filtering its callbacks.
  EXPECT_EQ(b->gameObject().GetComponent<engine::Collider2D>()->fixture(), nullptr);
  b->gameObject().GetComponent<engine::Collider2D>()->SetEnabled(true);
  c->gameObject().SetActive(true);
  Steps(3);
  // Enabling both again while they overlap counts as a new contact for each, giving one entry for
  // b and one for c.
  EXPECT_EQ(log->collisions.size(), 2u);
}

// A contact hook that does everything a game hook may do: destroys itself,
// creates a new body, retypes the other side and moves it.
class Havoc : public engine::Behaviour {
 public:
  // Also serves as the flag that the hook has already run: once it is set, later contacts are
  // ignored and only one object is created.
  engine::GameObject* spawned = nullptr;
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (spawned) return;
    // Destruction is deferred to the end of the frame, which is why the hook can go on using its
    // own scene afterwards.
    scene().Destroy(&gameObject());
    spawned = scene().CreateObject("spawned");
    auto* rb = spawned->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    spawned->AddComponent<engine::CircleCollider2D>();
    // A collider can stand alone without a rigidbody, so the other side's body must be checked
    // before use.
    if (c.rigidbody) {
      c.rigidbody->SetBodyType(engine::RigidbodyType2D::kKinematic);
      c.rigidbody->transform().SetPosition({5, 5});
    }
    // The other side's collider may switch to a trigger mid-delivery.
    c.collider->SetIsTrigger(true);
  }
};

TEST_F(PhysicsTest, HooksThatDestroyCreateRetypeAndMoveAreSafe) {
  auto* a = Ball("a", {0, 0}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* b = Ball("b", {0, 1.5f}, RigidbodyType2D::kDynamic, 0.5f, 0.0f);
  auto* havoc = a->gameObject().AddComponent<Havoc>();
  auto* bLog = b->gameObject().AddComponent<ContactLog>();
  b->SetVelocity({0, -5});
  // The surfaces start 0.5 apart and close at 5 units a second, so the hook runs after about 5
  // steps and the rest exercise the world it leaves behind.
  Steps(30);
  // Only the pointer value is compared. The component went with its object, so nothing may be read
  // through it here.
  ASSERT_NE(havoc, nullptr);
  EXPECT_EQ(scene().Find("a"), nullptr) << "destroyed at the end of its frame";
  engine::GameObject* spawned = scene().Find("spawned");
  ASSERT_NE(spawned, nullptr);
  // A body requested during a callback must really exist once stepping has continued, not just its
  // component.
  EXPECT_NE(spawned->GetComponent<engine::Rigidbody2D>()->body(), nullptr);
  EXPECT_EQ(b->bodyType(), RigidbodyType2D::kKinematic);
  EXPECT_NEAR(b->position().x, 5.0f, 1e-4);
  // The other side still heard of the contact the hook's object was destroyed in.
  EXPECT_EQ(bLog->collisions, std::vector<std::string>{"a"});
}
