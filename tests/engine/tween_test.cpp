// Tweens: end values, durations, completions, stopping and vanished targets.
#include <gtest/gtest.h>

#include "engine/world.h"

using namespace eng;

namespace {

// One row of the table below: start launches a tween on a new object, read fetches the vector it
// drives, and end is what read should return afterwards. Both are plain function pointers, so the
// lambdas that fill them cannot capture.
struct Case {
  const char* name;
  Tween (*start)(World&, GameObject*);
  Vec3 (*read)(GameObject*);
  Vec3 end;
};

Vec3 pos(GameObject* g) { return g->transform().position(); }
Vec3 local(GameObject* g) { return g->transform().localPosition; }
Vec3 scale(GameObject* g) { return g->transform().localScale; }

TEST(Tweens, EachKindReachesItsEndInItsDurationAndCompletesOnce) {
  const Case cases[] = {
      {"move", [](World& w, GameObject* g) { return w.tweens().move(g, {1, 2, 0}, 0.5f); }, pos, {1, 2, 0}},
      {"localY", [](World& w, GameObject* g) { return w.tweens().moveLocalY(g, -0.855f, 0.5f); }, local, {0.3f, -0.855f, 0}},
      {"scale", [](World& w, GameObject* g) { return w.tweens().scale(g, {2, 2, 2}, 0.5f); }, scale, {2, 2, 2}},
      {"scaleY", [](World& w, GameObject* g) { return w.tweens().scaleY(g, 0.f, 0.5f); }, scale, {1, 0, 1}},
      {"punch", [](World& w, GameObject* g) { return w.tweens().punchScale(g, {0.7f, 0.7f, 0.7f}, 0.5f, 1, 0); }, scale, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    World w;
    GameObject* parent = w.create("p");
    // Makes world and local x differ, 0.4 against 0.3. A move that stored its world target as a
    // local position would end at x = 1.1 instead of 1.
    parent->transform().localPosition = {0.1f, 0, 0};
    GameObject* g = parent->createChild("g");
    g->transform().localPosition = {0.3f, 0, 0};
    int completions = 0;
    c.start(w, g).setEase(Ease::Linear).onComplete([&] { ++completions; });
    // 29 frames make about 0.483 s, just short of the duration, so the callback must not have run
    // yet.
    for (int i = 0; i < 29; ++i) w.frame();
    EXPECT_EQ(completions, 0) << c.name;
    w.frame();  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(completions, 1) << c.name;
    Vec3 v = c.read(g);
    EXPECT_NEAR(v.x, c.end.x, 1e-5) << c.name;
    EXPECT_NEAR(v.y, c.end.y, 1e-5) << c.name;
    for (int i = 0; i < 10; ++i) w.frame();
    EXPECT_EQ(completions, 1) << c.name;
    EXPECT_EQ(w.tweens().count(), 0) << c.name;
  }
}

TEST(Tweens, PunchSwingsOutAndBack) {
  World w;
  GameObject* g = w.create("g");
  w.tweens().punchScale(g, {0.7f, 0.7f, 0.7f}, 0.5f, 1, 0);
  float peak = 1;
  // The end scale equals the start scale, so the swing shows only in between. A full punch would
  // reach 1.7 on x; 1.3 asks for less than half of that.
  for (int i = 0; i < 30; ++i) {
    w.frame();
    peak = std::max(peak, g->transform().localScale.x);
  }
  EXPECT_GT(peak, 1.3f);
  EXPECT_FLOAT_EQ(g->transform().localScale.x, 1);
}

TEST(Tweens, StopWithAndWithoutCompleting) {
  for (bool complete : {false, true}) {
    World w;
    GameObject* g = w.create("g");
    int completions = 0;
    w.tweens().moveLocalX(g, 10, 1).setEase(Ease::Linear).onComplete([&] { ++completions; });
    // A second tween on the same object, without a callback: kill must count both, while
    // completions rises to 1 at most.
    w.tweens().scale(g, 3, 1);
    for (int i = 0; i < 30; ++i) w.frame();
    EXPECT_EQ(w.tweens().kill(g, complete), 2);
    EXPECT_EQ(completions, complete ? 1 : 0);
    float x = g->transform().localPosition.x;
    // Half of the one-second linear tween has run, so stopping leaves x at 5; completing jumps it
    // to 10.
    EXPECT_NEAR(x, complete ? 10.f : 5.f, 1e-4);
    for (int i = 0; i < 60; ++i) w.frame();
    EXPECT_EQ(g->transform().localPosition.x, x);
    EXPECT_EQ(completions, complete ? 1 : 0);
  }
}

TEST(Tweens, ATweenWhoseTargetIsDestroyedEndsCleanly) {
  World w;
  GameObject* g = w.create("g");
  int completions = 0;
  w.tweens().move(g, {1, 1, 0}, 0.5f).onComplete([&] { ++completions; });
  for (int i = 0; i < 10; ++i) w.frame();
  w.destroy(g);
  // These frames run past the tween's planned end at frame 30, so a tween that outlived its target
  // would have completed by now.
  for (int i = 0; i < 40; ++i) w.frame();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(w.tweens().count(), 0);
}

TEST(Tweens, MoveEndsWhereTheTargetWasAtTheStart) {
  World w;
  GameObject* target = w.create("t");
  target->transform().localPosition = {1, 0, 0};
  GameObject* g = w.create("g");
  w.tweens().move(g, target->transform().position(), 0.15f).setEase(Ease::Linear);
  // The target is at x = 5 after 6 frames, before the 9-frame move ends. A move that followed it
  // would not finish at 1.
  w.tweens().moveLocalX(target, 5, 0.1f);
  for (int i = 0; i < 12; ++i) w.frame();
  EXPECT_NEAR(g->transform().position().x, 1, 1e-5);
}

TEST(Tweens, ValueTweenFeedsItsSetter) {
  World w;
  GameObject* g = w.create("g");
  float last = -1;
  w.tweens().value(g, 0, 60, 2, [&](float v) { last = v; }).setEase(Ease::Linear);
  // One second of two, so halfway from 0 to 60.
  for (int i = 0; i < 60; ++i) w.frame();
  EXPECT_NEAR(last, 30, 1e-3);
  for (int i = 0; i < 60; ++i) w.frame();
  EXPECT_FLOAT_EQ(last, 60);
}

}  // namespace
