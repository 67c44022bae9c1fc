// The self-extending chain: how its segments are joined at creation and on
// each insertion, and when it grows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "player/rope_controll.h"

namespace {

class RopeChainTest : public ::testing::Test {
 protected:
  // The builder is registered before LoadScene(0) asks for it, and the one frame gives the chain
  // its start, so a test body already finds the first link in _lastRope.
  RopeChainTest() {
    engine_.AddSystem(&physics_);
    engine_.scenes.Register("Chain", [this](engine::Scene& s) { Build(s); });
    engine_.scenes.LoadScene(0);
    engine::RunHeadlessFrames(engine_, 1);
  }

  void Build(engine::Scene& s) {
    anchor = s.CreateObject("Anchor");
    anchor->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::kKinematic);
    end = s.CreateObject("End");
    // Twice the link's 0.4 offset, so with the anchor at the origin the first link's centre lies
    // midway between anchor and end.
    end->transform().SetPosition({0, -0.8f});
    end->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    end->AddComponent<engine::HingeJoint2D>();
    engine::GameObject* holder = s.CreateObject("Chain");
    chain = holder->AddComponent<RopeControll>();
    // These fields are set only after AddComponent has returned, so the chain can use them no
    // earlier than its start in the constructor's frame.
    chain->_anchor = anchor;
    chain->_player = end;
    // A short weightless link hanging 0.4 below its pivot.
    chain->_ropePrefab = [](engine::Scene& sc, engine::GameObject* parent) {
      engine::GameObject* link = sc.CreateObject("Link", parent);
      link->transform().SetLocalPosition({0, -0.4f});
      link->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
      // The +0.4 anchor cancels the -0.4 offset, which puts the pivot at the parent's origin,
      // level with the anchor object.
      link->AddComponent<engine::HingeJoint2D>()->SetAnchor({0, 0.4f});
      return link;
    };
  }

  static engine::Rigidbody2D* Body(engine::GameObject* o) {
    return o->GetComponent<engine::Rigidbody2D>();
  }
  // Reads the hinge without a null check, so pass only a link or the end; the anchor object has no
  // hinge.
  static engine::Rigidbody2D* JoinedTo(engine::GameObject* o) {
    return o->GetComponent<engine::HingeJoint2D>()->connectedBody();
  }

  // Declared before the engine and so destroyed after it, because the engine is handed its
  // address.
  engine::PhysicsWorld physics_;
  engine::Engine engine_;
  engine::GameObject* anchor = nullptr;
  engine::GameObject* end = nullptr;
  RopeControll* chain = nullptr;
};

TEST_F(RopeChainTest, StartsWithOneLinkBetweenAnchorAndEnd) {
  ASSERT_NE(chain->_lastRope, nullptr);
  EXPECT_EQ(chain->_curRope, chain->_lastRope);
  EXPECT_EQ(chain->_lastRope->transform().parent(), &chain->transform());
  EXPECT_EQ(JoinedTo(chain->_lastRope), Body(anchor));
  EXPECT_EQ(JoinedTo(end), Body(chain->_lastRope));
  engine::RunHeadlessFrames(engine_, 30);
  EXPECT_EQ(chain->segmentCount(), 1) << "a link within reach of the anchor adds nothing";
  EXPECT_NE(chain->_lastRope->GetComponent<engine::HingeJoint2D>()->joint(), nullptr);
}

TEST_F(RopeChainTest, InsertsAtTheAnchorWhenTheNewestLinkSagsPastOneUnit) {
  engine::GameObject* first = chain->_lastRope;
  // Exactly 1.0 away is not yet too far.
  first->transform().SetPosition({0, -1.0f});
  // Update is called directly instead of through a frame, so no physics step can move the link off
  // the exact distance under test.
  chain->Update();
  EXPECT_EQ(chain->segmentCount(), 1);

  first->transform().SetPosition({0, -1.01f});
  chain->Update();
  ASSERT_EQ(chain->segmentCount(), 2);
  engine::GameObject* second = chain->_lastRope;
  EXPECT_NE(second, first);
  EXPECT_EQ(chain->_curRope, second);
  // anchor <- second <- first <- end
  EXPECT_EQ(JoinedTo(second), Body(anchor));
  EXPECT_EQ(JoinedTo(first), Body(second));
  EXPECT_EQ(JoinedTo(end), Body(first));
}

TEST_F(RopeChainTest, ARunawayChainStopsAtItsCap) {
  chain->maxSegments = 4;
  // One link exists from the start, so three of the ten calls add a link and the other seven must
  // leave the chain at 4.
  for (int i = 0; i < 10; ++i) chain->CreateRope();
  EXPECT_EQ(chain->segmentCount(), 4);
  std::vector<engine::GameObject*> links;
  // Counts the real children as well, so a link created past the cap but left out of segmentCount
  // would still show.
  for (engine::Transform* t : chain->transform().children()) links.push_back(&t->gameObject());
  EXPECT_EQ(links.size(), 4u);
}

}  // namespace
