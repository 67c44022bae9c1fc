// Callback order, creation and destruction during the frame walks, and
// routines ending with their owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"

namespace {

using Journal = std::vector<std::string>;

// Writes "<object>.<Hook>" for every hook; optional actions run inside hooks.
struct Recorder : engine::Behaviour {
  explicit Recorder(Journal* j) : journal(j) {}
  Journal* journal;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onDestroy;
  bool noteFixed = false;

  void Note(const char* hook) { journal->push_back(gameObject().name() + "." + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (noteFixed) Note("FixedUpdate");
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty scene takes index 0; a scene that a test registers later gets index 1.
    engine_.scenes.Register("Test", [](engine::Scene&) {});
    engine_.scenes.LoadScene(0);
  }
  engine::Scene& scene() { return *engine_.scenes.activeScene(); }
  // On an active object AddComponent runs Awake and OnEnable before it returns, so both are in the
  // journal without a frame. The scene owns the recorder, and the returned pointer is valid only
  // as long as its object lives.
  Recorder* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent)->AddComponent<Recorder>(&journal_);
  }
  void Frame() { engine_.RunFrame(engine::kHeadlessFrameSeconds); }
  // Empties the journal as it returns it, so each expectation sees just what happened since the
  // last Take. A bare Take() drops the lines of the setup.
  Journal Take() { return std::exchange(journal_, {}); }

  Journal journal_;  // before the engine: the scene's teardown still writes to it
  engine::Engine engine_;
};

TEST_F(Lifecycle, ParentAndChildrenGetTheirHooksInOrder) {
  Recorder* parent = nullptr;
  engine_.scenes.Register("Built", [&](engine::Scene& s) {
    auto* root = s.CreateObject("parent");
    parent = root->AddComponent<Recorder>(&journal_);
    for (const char* name : {"a", "b"})
      s.CreateObject(name, root)->AddComponent<Recorder>(&journal_);
  });
  // The builder runs inside this call, which also sets parent. Awake and OnEnable come in pairs,
  // object by object, before the next child exists.
  engine_.scenes.LoadScene(1);
  EXPECT_EQ(Take(), (Journal{"parent.Awake", "parent.OnEnable", "a.Awake", "a.OnEnable", "b.Awake",
                             "b.OnEnable"}));
  // Start runs for all three before the first Update, so even the parent's first Update finds its
  // children started.
  Frame();
  EXPECT_EQ(Take(), (Journal{"parent.Start", "a.Start", "b.Start", "parent.Update", "a.Update",
                             "b.Update"}));

  engine::GameObject& root = parent->gameObject();
  root.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"parent.OnDisable", "a.OnDisable", "b.OnDisable"}));
  Frame();
  EXPECT_EQ(Take(), Journal{});
  root.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"parent.OnEnable", "a.OnEnable", "b.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Journal{"parent.Update", "a.Update", "b.Update"}));  // Start only once

  scene().Destroy(&root);
  EXPECT_EQ(Take(), Journal{}) << "destruction waits for the end of the frame";
  Frame();
  // The whole subtree is disabled before the first OnDestroy, so no recorder is destroyed while
  // one of its relatives is still enabled.
  EXPECT_EQ(Take(), (Journal{"parent.OnDisable", "a.OnDisable", "b.OnDisable", "parent.OnDestroy",
                             "a.OnDestroy", "b.OnDestroy"}));
  EXPECT_EQ(scene().objectCount(), 0);
}

TEST_F(Lifecycle, AnInactiveObjectWakesOnlyWhenShownAndIsDestroyedWithoutDisable) {
  engine::GameObject* hidden = scene().CreateObject("hidden");
  // Hidden before the recorder is added; on an active object it would wake at once.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>(&journal_);
  Frame();
  EXPECT_EQ(Take(), Journal{});
  hidden->SetActive(true);
  hidden->SetActive(false);
  // No Start, since no frame ran while it was shown. The later destruction adds no second
  // OnDisable because the recorder is disabled already.
  EXPECT_EQ(Take(), (Journal{"hidden.Awake", "hidden.OnEnable", "hidden.OnDisable"}));
  scene().Destroy(hidden);
  Frame();
  EXPECT_EQ(Take(), Journal{"hidden.OnDestroy"});
}

TEST_F(Lifecycle, ObjectsDestroyedAndCreatedInsideUpdate) {
  Recorder* first = Make("first");
  Recorder* victim = Make("victim");
  Frame();
  Take();

  first->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    scene().Destroy(&victim->gameObject());  // later in this very walk
    Make("newborn");
  };
  Frame();
  // The victim is skipped at once but lives to the end of the frame; the new
  // object wakes at once and starts on the next frame.
  EXPECT_EQ(Take(), (Journal{"first.Update", "newborn.Awake", "newborn.OnEnable",
                             "victim.OnDisable", "victim.OnDestroy"}));
  Frame();
  // newborn.Start comes ahead of first.Update although newborn was made last: starts run before
  // the updates of a frame.
  EXPECT_EQ(Take(), (Journal{"newborn.Start", "first.Update", "newborn.Update"}));
}

TEST_F(Lifecycle, OnDestroyMayDestroyMoreAndCreateNewObjects) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Make("c");
  // Runs during the destruction at the end of the frame, so another object is marked and a new one
  // created while the engine is still destroying.
  a->onDestroy = [&](Recorder&) {
    scene().Destroy(&b->gameObject());
    Make("phoenix");
  };
  Recorder* self = Make("self");
  Frame();
  Take();

  self->onUpdate = [&](Recorder& me) {
    scene().Destroy(&me.gameObject());
    scene().Destroy(&me.gameObject());  // twice: still one OnDestroy
  };
  scene().Destroy(&a->gameObject());
  Frame();
  Journal j = Take();
  auto has = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) != j.end(); };
  EXPECT_TRUE(has("a.OnDestroy"));
  EXPECT_TRUE(has("b.OnDestroy")) << "an object destroyed from OnDestroy goes in the same frame";
  EXPECT_TRUE(has("phoenix.Awake"));
  EXPECT_FALSE(has("c.OnDestroy"));
  EXPECT_EQ(std::count(j.begin(), j.end(), "self.OnDestroy"), 1);
  Frame();
  // a, b and self are gone. c keeps its place and phoenix joins behind it, but its Start comes
  // first.
  EXPECT_EQ(Take(), (Journal{"phoenix.Start", "c.Update", "phoenix.Update"}));
  EXPECT_EQ(scene().objectCount(), 2);
}

TEST_F(Lifecycle, AChildMarkedBeforeItsParentIsDestroyedOnce) {
  Recorder* parent = Make("parent");
  Recorder* child = Make("child", &parent->gameObject());
  Recorder* grandchild = Make("grandchild", &child->gameObject());
  Frame();
  Take();

  // The grandchild is reached twice, by its own mark and through its parent's subtree; the child
  // is reached only through the parent. Each must still get one OnDestroy.
  scene().Destroy(&grandchild->gameObject());
  scene().Destroy(&parent->gameObject());
  Frame();
  Journal j = Take();
  for (const char* name : {"parent", "child", "grandchild"}) {
    EXPECT_EQ(std::count(j.begin(), j.end(), std::string(name) + ".OnDestroy"), 1) << name;
  }
  EXPECT_EQ(scene().objectCount(), 0);
}

// A routine counts frames; its frame holds a guard that notes when the
// coroutine itself is freed.
struct Ticker : engine::Behaviour {
  int ticks = 0;
  // Shared, so the flag can be read after the ticker and its coroutine are gone.
  std::shared_ptr<bool> freed = std::make_shared<bool>(false);

  struct Guard {
    std::shared_ptr<bool> flag;
    // The loop in Tick has no exit, so this runs when the suspended coroutine's frame is destroyed
    // and its locals with it.
    ~Guard() { *flag = true; }
  };
  engine::Routine Tick() {
    // Copies the pointer into the coroutine frame, so the guard does not depend on the ticker's
    // memory.
    Guard guard{freed};
    for (;;) {
      co_await engine::NextFrame();
      ++ticks;
    }
  }
  void Start() override { StartRoutine(Tick()); }
};

TEST_F(Lifecycle, RoutinesEndWithTheirOwner) {
  struct Case {
    const char* name;
    std::function<void(engine::Scene&, engine::GameObject*)> end;
  };
  const Case cases[] = {
      {"destroyed", [](engine::Scene& s, engine::GameObject* o) { s.Destroy(o); }},
      {"deactivated", [](engine::Scene&, engine::GameObject* o) { o->SetActive(false); }},
      {"parent destroyed", [](engine::Scene& s, engine::GameObject* o) { s.Destroy(o->parent()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* parent = scene().CreateObject("parent");
    auto* ticker = scene().CreateObject("ticker", parent)->AddComponent<Ticker>();
    engine::RunHeadlessFrames(engine_, 5);
    int ticks = ticker->ticks;
    EXPECT_GE(ticks, 3);
    std::shared_ptr<bool> freed = ticker->freed;
    // A Ref turns false when its object is destroyed, so it can be tested where a raw pointer
    // would dangle. Only the deactivated ticker survives, and its count must stand still.
    engine::Ref<Ticker> alive(ticker);
    engine::Ref<engine::GameObject> parentAlive(parent);
    c.end(scene(), &ticker->gameObject());
    // The first frame carries out a destruction; the second would show a stray tick.
    engine::RunHeadlessFrames(engine_, 2);
    EXPECT_TRUE(*freed) << "the coroutine frame is gone";
    EXPECT_EQ(engine_.routines.count(), 0);
    if (alive) {
      EXPECT_EQ(alive->ticks, ticks);
    }
    // The parent is left over in the first two cases and must go, so the next case starts with an
    // empty scene.
    if (parentAlive) scene().Destroy(parentAlive.get());
    engine::RunHeadlessFrames(engine_, 1);
    EXPECT_EQ(scene().objectCount(), 0);
  }
}

TEST_F(Lifecycle, ARoutineStartedInOnDestroyDiesWithItsOwner) {
  Recorder* r = Make("dying");
  auto started = std::make_shared<int>(0);
  r->onDestroy = [started](Recorder& self) {
    // The counter is passed as a parameter, not captured: parameters are copied into the coroutine
    // frame, while the lambda object is a temporary gone after this statement.
    self.StartRoutine([](std::shared_ptr<int> n) -> engine::Routine {
      ++*n;
      for (;;) {
        co_await engine::NextFrame();
        ++*n;
      }
    }(started));
  };
  scene().Destroy(&r->gameObject());
  engine::RunHeadlessFrames(engine_, 3);
  // One is allowed for a first stretch that runs as soon as the routine starts; a second count
  // would mean it was resumed after its owner was destroyed.
  EXPECT_LE(*started, 1);
  EXPECT_EQ(engine_.routines.count(), 0);
}

}  // namespace

// A behaviour found hidden or disabled is passed over until it is shown or
// enabled again, and then takes its turn in its old place: in the same walk
// when a behaviour before it brought it back, in the next walk when one after
// it did. Hiding a parent hides the behaviours below it the same way.
TEST_F(Lifecycle, HiddenAndDisabledBehavioursComeBackInTheirPlace) {
  Recorder* a = Make("a");
  engine::GameObject* holder = scene().CreateObject("holder");
  Make("b", holder);
  Recorder* c = Make("c");
  Frame();
  Take();

  holder->SetActive(false);
  c->SetEnabled(false);
  Frame();
  Frame();
  EXPECT_EQ(Take(), (Journal{"b.OnDisable", "c.OnDisable", "a.Update", "a.Update"}));

  // a comes first in the walk, so b and c are back before their turn and update in the same frame.
  a->onUpdate = [&](Recorder&) {
    holder->SetActive(true);
    c->SetEnabled(true);
  };
  Frame();
  EXPECT_EQ(Take(), (Journal{"a.Update", "b.OnEnable", "c.OnEnable", "b.Update", "c.Update"}));

  a->onUpdate = nullptr;
  a->gameObject().SetActive(false);
  Frame();
  // c comes last, so a's turn has passed when it is shown: this frame ends with a.OnEnable, and
  // a.Update waits for the next one, ahead of b and c.
  c->onUpdate = [&](Recorder&) { a->gameObject().SetActive(true); };
  Frame();
  c->onUpdate = nullptr;
  Frame();
  EXPECT_EQ(Take(), (Journal{"a.OnDisable", "b.Update", "c.Update", "b.Update", "c.Update",
                             "a.OnEnable", "a.Update", "b.Update", "c.Update"}));
}

namespace {

// Behaviours with only some of the per-frame hooks of their own.
struct FixedOnly : engine::Behaviour {
  explicit FixedOnly(Journal* j) : journal(j) {}
  Journal* journal;
  void FixedUpdate() override { journal->push_back(gameObject().name() + ".FixedUpdate"); }
};
struct LateOnly : engine::Behaviour {
  explicit LateOnly(Journal* j) : journal(j) {}
  Journal* journal;
  void LateUpdate() override { journal->push_back(gameObject().name() + ".LateUpdate"); }
};
struct NoHooks : engine::Behaviour {};

// Each walk calls only the behaviours that have that hook, in the order they
// woke, however the others around them come, go, hide and are destroyed.
TEST_F(Lifecycle, EachWalkKeepsItsOrderAcrossBehavioursWithoutItsHook) {
  auto fixed = [&](const char* name) {
    return scene().CreateObject(name)->AddComponent<FixedOnly>(&journal_);
  };
  auto late = [&](const char* name) {
    return scene().CreateObject(name)->AddComponent<LateOnly>(&journal_);
  };
  // One fixed step per frame.
  auto step = [&] { engine_.RunFrame(engine::Time::kFixedDeltaTime); };
  // The kinds are interleaved, so each walk has to pass over behaviours without its hook.
  fixed("f1");
  scene().CreateObject("plain")->AddComponent<NoHooks>();
  late("l1");
  Recorder* r1 = Make("r1");
  LateOnly* l2 = late("l2");
  fixed("f2");
  EXPECT_EQ(Take(), (Journal{"r1.Awake", "r1.OnEnable"}));
  // Within a frame the phases run as Start, FixedUpdate, Update, LateUpdate, each over its own
  // behaviours in waking order.
  step();
  EXPECT_EQ(Take(), (Journal{"r1.Start", "f1.FixedUpdate", "f2.FixedUpdate", "r1.Update",
                             "l1.LateUpdate", "l2.LateUpdate"}));
  for (int i = 0; i < 3; ++i) {
    step();
    EXPECT_EQ(Take(), (Journal{"f1.FixedUpdate", "f2.FixedUpdate", "r1.Update", "l1.LateUpdate",
                               "l2.LateUpdate"}));
  }

  // One goes, one hides, new ones join at the end of each walk.
  scene().Destroy(&r1->gameObject());
  l2->gameObject().SetActive(false);
  step();
  Take();
  late("l3");
  Make("r2");
  fixed("f3");
  EXPECT_EQ(Take(), (Journal{"r2.Awake", "r2.OnEnable"}));
  step();
  EXPECT_EQ(Take(), (Journal{"r2.Start", "f1.FixedUpdate", "f2.FixedUpdate", "f3.FixedUpdate",
                             "r2.Update", "l1.LateUpdate", "l3.LateUpdate"}));
  // l3 joined while l2 was hidden, yet l2 returns between l1 and l3: its place was kept.
  l2->gameObject().SetActive(true);
  step();
  EXPECT_EQ(Take(), (Journal{"f1.FixedUpdate", "f2.FixedUpdate", "f3.FixedUpdate", "r2.Update",
                             "l1.LateUpdate", "l2.LateUpdate", "l3.LateUpdate"}));
}

// A scene's end (another scene loading): its roots go newest first, each
// root's whole tree at once, OnDisable through the tree before OnDestroy.
// An object made earlier is still whole while a later one's OnDestroy runs,
// never the other way round: what a behaviour's OnDestroy must not count on.
TEST_F(Lifecycle, AScenesEndDestroysItsRootsNewestFirst) {
  Make("First");
  Recorder* second = Make("Second");
  Make("Child", &second->gameObject());
  Make("Third");
  Frame();
  Take();
  engine_.scenes.Register("Next", [](engine::Scene&) {});
  engine_.scenes.LoadScene(1);
  Frame();
  EXPECT_EQ(Take(), (Journal{"Third.OnDisable", "Third.OnDestroy", "Second.OnDisable",
                             "Child.OnDisable", "Second.OnDestroy", "Child.OnDestroy",
                             "First.OnDisable", "First.OnDestroy"}));
}

// A behaviour's Start comes before its first FixedUpdate, in the same frame:
// Start runs ahead of the fixed steps as well as ahead of Update.
TEST_F(Lifecycle, StartRunsBeforeTheFirstFixedStep) {
  Frame();
  Recorder* r = Make("Body");
  r->noteFixed = true;
  Take();
  // A frame long enough to owe a fixed step.
  engine_.RunFrame(0.05);
  Journal seen = Take();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Body.Start");
  EXPECT_EQ(seen[1], "Body.FixedUpdate");
  EXPECT_EQ(seen.back(), "Body.Update");
}

TEST_F(Lifecycle, ConnectionsKeptForABehaviourEndAsItIsDestroyed) {
  // A scene builder subscribes a behaviour to an event that outlives it (a
  // button elsewhere, a network): destroyed, the behaviour hears no more,
  // while a second behaviour's subscription goes on.
  engine::Event<> event;
  Recorder* gone = Make("Gone");
  Recorder* stays = Make("Stays");
  Frame();
  Take();
  int goneCalls = 0, staysCalls = 0;
  gone->KeepConnection(event.Connect([&goneCalls, gone] {
    ++goneCalls;
    gone->Note("Heard");
  }));
  stays->KeepConnection(event.Connect([&staysCalls] { ++staysCalls; }));
  // Its own OnDestroy may still raise the event and hear it.
  gone->onDestroy = [&event](Recorder&) { event.Invoke(); };
  scene().Destroy(&gone->gameObject());
  Frame();
  event.Invoke();
  EXPECT_EQ(goneCalls, 1);
  EXPECT_EQ(staysCalls, 2);
  EXPECT_EQ(event.listenerCount(), 1);
  EXPECT_EQ(Take(), (Journal{"Stays.Update", "Gone.OnDisable", "Gone.OnDestroy", "Gone.Heard"}));
}

}  // namespace
