// The object model, the frame loop, routines, delayed calls and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

using namespace eng;

namespace {

// Records every lifecycle call with the frame it happened in.
struct Probe : Component {
  std::vector<std::string>* calls;
  int fixed = 0, updates = 0;
  explicit Probe(std::vector<std::string>* c) : calls(c) {}
  // Appends an entry such as "Start@1". The frame count is 0 until the first frame runs, so calls
  // made while a test sets up read "@0".
  void note(const char* what) { calls->push_back(std::string(what) + "@" + std::to_string(world().frameCount())); }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    // Only the first Update is noted, so the tests can rely on fixed positions in the list and on
    // its last entry; the counter still rises on every call.
    if (updates++ == 0) note("Update");
  }
  void FixedUpdate() override { ++fixed; }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
};

// Runs a routine and logs when each of its steps ran, by frame.
struct Stepper : Component {
  std::vector<int64_t> stamps;
  // Takes five stamps around four waits, so the size of stamps tells how far the routine got and
  // each value tells in which frame that part ran.
  Routine Waits() {
    stamps.push_back(world().frameCount());
    co_await Wait(0.05);
    stamps.push_back(world().frameCount());
    co_await NextFrame();
    stamps.push_back(world().frameCount());
    co_await NextFixedStep();
    stamps.push_back(world().frameCount());
    co_await Wait(1.0);
    stamps.push_back(world().frameCount());
  }
};

TEST(Lifecycle, OrderAndFixedStepsOverOneSecond) {
  World w;
  std::vector<std::string> calls;
  GameObject* g = w.create("probe");
  auto* p = g->addComponent<Probe>(&calls);
  // Both calls happen inside addComponent, before any frame; Start and Update wait for the first
  // frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"Awake@0", "OnEnable@0"}));
  for (int i = 0; i < 60; ++i) w.frame();
  EXPECT_EQ(calls[2], "Start@1");
  EXPECT_EQ(calls[3], "Update@1");
  EXPECT_EQ(p->fixed, 50);  // 50 steps of 0.02 s in a second of 1/60 s frames
  EXPECT_EQ(p->updates, 60);

  // OnDisable runs within setActive itself, so it carries the number of the frame that has just
  // finished.
  g->setActive(false);
  EXPECT_EQ(calls.back(), "OnDisable@60");
  // destroy only marks the object. OnDestroy comes with endFrame, which does not advance the frame
  // count, hence 60 again.
  w.destroy(g);
  EXPECT_TRUE(g->pendingDestroy());
  w.endFrame();
  EXPECT_EQ(calls.back(), "OnDestroy@60");
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  World w;
  std::vector<std::string> calls;
  GameObject* g = w.create("off");
  // Switched off before the component is added, so addComponent triggers no lifecycle call.
  // Activation later runs Awake and OnEnable on the spot, and Start follows in the next frame.
  g->setActive(false);
  g->addComponent<Probe>(&calls);
  w.frame();
  EXPECT_TRUE(calls.empty());
  g->setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Awake@1", "OnEnable@1"}));
  w.frame();
  EXPECT_EQ(calls[2], "Start@2");
}

TEST(Lifecycle, LongFramesAreClampedAndFixedStepsCapped) {
  World w;
  std::vector<std::string> calls;
  auto* p = w.create("p")->addComponent<Probe>(&calls);
  w.frame();
  // Taken after one ordinary frame, so that the difference below covers the stalled frame alone.
  int before = p->fixed;
  w.frame(3.0);  // a stall: clamped to 0.1 s, at most five steps
  EXPECT_LE(p->fixed - before, World::kMaxFixedSteps);
  // The clock advances by the clamped delta: about 0.0167 + 0.1 s, not 3.0167 s.
  EXPECT_NEAR(w.time(), 1.0 / 60 + World::kMaxDelta, 1e-9);
}

TEST(Routines, WaitsLandOnTheExpectedFrames) {
  World w;
  auto* s = w.create("s")->addComponent<Stepper>();
  w.frame();  // frame 1
  s->StartCoroutine(s->Waits());
  for (int i = 0; i < 120; ++i) w.frame();
  // started after frame 1 at t = 1/60; 0.05 s later is frame 4; then the next frame;
  // then the next frame with a fixed step; then one second (60 frames) on.
  ASSERT_EQ(s->stamps.size(), 5u);
  // No frame has passed since the start: the part before the first wait runs inside
  // StartCoroutine.
  EXPECT_EQ(s->stamps[0], 1);
  // The wait is due at 1/60 + 0.05 = 4/60 s; frame 3 ends at 3/60 s, too early.
  EXPECT_EQ(s->stamps[1], 4);
  EXPECT_EQ(s->stamps[2], 5);
  EXPECT_EQ(s->stamps[3], 6);
  EXPECT_EQ(s->stamps[4], 66);
  EXPECT_EQ(w.routineCount(), 0);
}

TEST(Routines, DroppedWhenTheObjectIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    World w;
    GameObject* g = w.create("s");
    auto* s = g->addComponent<Stepper>();
    s->StartCoroutine(s->Waits());
    w.frame();
    w.frame();
    // Two frames are about 0.033 s, so the routine is still inside its 0.05 s wait with one stamp
    // taken.
    ASSERT_EQ(s->stamps.size(), 1u);
    if (destroy) {
      w.destroy(g);
    } else {
      g->setActive(false);
    }
    // The routine is dropped by the call itself, without waiting for the end of the frame.
    EXPECT_EQ(w.routineCount(), 0) << destroy;
    for (int i = 0; i < 10; ++i) w.frame();
    // After a destroy the component is gone once a frame has ended, so s may be read only in the
    // deactivated case.
    if (!destroy) {
      EXPECT_EQ(s->stamps.size(), 1u);
      g->setActive(true);  // a routine does not come back with its object
      for (int i = 0; i < 10; ++i) w.frame();
      EXPECT_EQ(s->stamps.size(), 1u);
    }
  }
}

// The counter shows where Run stopped: 0 would mean it was cut off at the deactivation, 2 that it
// came back from the wait after it.
struct SelfDeactivator : Component {
  int after = 0;
  Routine Run() {
    co_await NextFrame();
    gameObject().setActive(false);  // drops this very routine while it runs
    ++after;
    co_await NextFrame();
    ++after;
  }
};

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  World w;
  GameObject* g = w.create("x");
  auto* c = g->addComponent<SelfDeactivator>();
  c->StartCoroutine(c->Run());
  for (int i = 0; i < 5; ++i) w.frame();
  EXPECT_EQ(c->after, 1);
  EXPECT_EQ(w.routineCount(), 0);
}

TEST(DelayedCalls, RunOnceAfterTheirTimeAndFollowTheirOwner) {
  World w;
  GameObject* g = w.create("i");
  auto* c = g->addComponent<Stepper>();
  int runs = 0;
  double at = -1;
  c->Invoke([&] { ++runs, at = w.time(); }, 0.2f);
  for (int i = 0; i < 30; ++i) w.frame();
  EXPECT_EQ(runs, 1);
  // 0.2 s is 12 frames. As a double, 0.2f lies slightly above 0.2, yet the call must land on frame
  // 12, not 13.
  EXPECT_NEAR(at, 12.0 / 60, 1e-9);

  c->Invoke([&] { ++runs; }, 0.1f);
  // Deactivating the owner drops the pending call; the 30 frames after it are 0.5 s, well past the
  // 0.1 s delay.
  g->setActive(false);
  for (int i = 0; i < 30; ++i) w.frame();
  EXPECT_EQ(runs, 1);
}

TEST(Handles, ReadAsDestroyedAfterTheEndOfFrame) {
  World w;
  GameObject* g = w.create("a");
  GameObject* kid = g->createChild("b");
  auto* c = kid->addComponent<Stepper>();
  Ref<GameObject> rg(g), rk(kid);
  Ref<Stepper> rc(c);
  // A handle to a derived component converts to one of its base, and both must notice the same
  // destruction.
  Ref<Component> base = rc;
  EXPECT_TRUE(rg && rk && rc && base);
  // Destroying the parent takes the child and the child's component with it, so all four handles
  // go empty together.
  w.destroy(g);
  EXPECT_TRUE(rk);  // still there until the end of the frame
  w.endFrame();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rk);
  EXPECT_FALSE(base);
  // destroyed() tells a handle whose object has gone from one that was never set; both are false
  // as a condition.
  EXPECT_TRUE(rc.destroyed());
  EXPECT_FALSE(Ref<GameObject>().destroyed());

  GameObject* h = w.create("h");
  auto* s = h->addComponent<Stepper>();
  Ref<Stepper> rs(s);
  w.destroy(s);  // a component alone
  w.endFrame();
  EXPECT_FALSE(rs);
  EXPECT_EQ(h->getComponent<Stepper>(), nullptr);
}

TEST(Objects, ParentsPathsSiblingsAndWorldPositions) {
  World w;
  GameObject* root = w.create("root");
  root->transform().localPosition = {1, 2, 0};
  root->transform().localScale = {2, 2, 1};
  GameObject* a = root->createChild("node");
  GameObject* b = a->createChild("Canvas")->createChild("valueText");
  a->transform().localPosition = {0.5f, 0, 0};
  EXPECT_EQ(root->find("node/Canvas/valueText"), b);
  EXPECT_EQ(w.findPath("root/node/Canvas/valueText"), b);
  EXPECT_EQ(w.findPath("Canvas/valueText"), b);  // from the first object of that name
  EXPECT_EQ(root->find("node/missing"), nullptr);
  EXPECT_EQ(b->path(), "root/node/Canvas/valueText");
  // The parent's scale applies before its offset: 1 + 2 * 0.5 = 2.
  EXPECT_FLOAT_EQ(a->transform().position().x, 2);

  // Re-parenting keeps the world position; sibling indices follow the child list.
  GameObject* other = w.create("other");
  GameObject* c1 = other->createChild("c1");
  GameObject* c2 = other->createChild("c2");
  // The local position has to change to hold the world one; keeping {0.5, 0} would put the node at
  // x = 0.5 under the new parent.
  a->setParent(other);
  EXPECT_FLOAT_EQ(a->transform().position().x, 2);
  EXPECT_FLOAT_EQ(a->transform().position().y, 2);
  // A re-parented object joins at the end of the child list, after c1 and c2. Moving it to 0 then
  // shifts those two up by one.
  EXPECT_EQ(a->siblingIndex(), 2);
  a->setSiblingIndex(0);
  EXPECT_EQ(other->child(0), a);
  EXPECT_EQ(c1->siblingIndex(), 1);
  EXPECT_EQ(c2->siblingIndex(), 2);
  a->setParent(nullptr);
  EXPECT_EQ(other->childCount(), 2);
  EXPECT_EQ(a->parent(), nullptr);

  // Active in hierarchy follows the parents.
  c1->setActive(false);
  GameObject* deep = c1->createChild("deep");
  // The object's own flag stays true under an inactive parent; only the hierarchy state is false.
  EXPECT_TRUE(deep->activeSelf());
  EXPECT_FALSE(deep->activeInHierarchy());
}

TEST(Scenes, KeptObjectsSurviveALoadAndTheRestIsDestroyed) {
  World w;
  int builds = 0;
  w.registerScene(0, [&](World& wo) { ++builds, wo.create("scene0"); });
  w.registerScene(1, [&](World& wo) { ++builds, wo.create("scene1"); });
  w.loadSceneNow(0);
  GameObject* keep = w.create("keep");
  w.dontDestroyOnLoad(keep);
  Ref<GameObject> s0(w.findPath("scene0")), rk(keep);
  w.loadScene(1);
  // step and endFrame are called apart, so the test can look at the world between them.
  w.step(1.0 / 60);
  EXPECT_TRUE(s0);  // the load happens at the end of the frame
  w.endFrame();
  EXPECT_FALSE(s0);
  EXPECT_TRUE(rk);
  EXPECT_NE(w.findPath("scene1"), nullptr);
  EXPECT_EQ(w.activeScene(), 1);
  EXPECT_EQ(builds, 2);
  w.loadScene(7);  // unknown: logged, nothing happens
  w.frame();
  EXPECT_EQ(w.activeScene(), 1);
  EXPECT_NE(w.logLines().back().find("7"), std::string::npos);
}

TEST(Random, RangesKeepTheirBounds) {
  World w(42);
  Random& r = w.random();
  // An empty or reversed range gives back its lower argument.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  bool sawLo = false, sawHi = false;
  // The integer range leaves out its upper bound, giving 888 possible values. 4000 draws are meant
  // to hit both ends, and the fixed seed makes the run repeatable.
  for (int i = 0; i < 4000; ++i) {
    int v = r.range(111, 999);
    ASSERT_GE(v, 111);
    ASSERT_LE(v, 998);
    sawLo |= v == 111;
    sawHi |= v == 998;
    float f = r.range(0.f, 0.2f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 0.2f);
    Vec2 p = r.insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.f);
  }
  EXPECT_TRUE(sawLo && sawHi);
  EXPECT_EQ(r.range(1.f, 1.f), 1.f);
  // Worlds with equal seeds must produce equal sequences, even when their draws alternate.
  World a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.random().range(0, 1000), b.random().range(0, 1000));
}

TEST(Links, OnlyWebLinksReachThePlatform) {
  // Records each link it is handed, so the test can see what got through without opening anything.
  struct Links : eng::Platform {
    std::vector<std::string> opened;
    bool openUrl(const std::string& url) override {
      opened.push_back(url);
      return true;
    }
  };
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"HTTP://example.org/a?b=c%20d", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https:", false},
      {"https:/x", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nrm", false},
      {"https://example.org/\xff\xfe", false},
      {"", false},
      {"https://" + std::string(10000, 'a'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 40));
    // A new world for each row, so the single log line expected below belongs to this link.
    eng::World w(1);
    Links links;
    w.setPlatform(&links);
    w.openUrl(c.url);
    EXPECT_EQ(links.opened.size(), c.opened ? 1u : 0u);
    ASSERT_EQ(w.logLines().size(), 1u);
    // The line may grow with an accepted link, but has a fixed limit for a refused one.
    EXPECT_LE(w.logLines().back().size(), c.opened ? c.url.size() + 20 : 120u);
    // links is declared after w and is therefore destroyed first; detaching it keeps the world
    // from holding a pointer to a dead platform.
    w.setPlatform(nullptr);
  }
}

}  // namespace
