// The reward meter: readings, bands, the clock's phase and the modes that don't read.
#include <gtest/gtest.h>

#include <numbers>

#include "ui/ping_pong_movement.h"

namespace {

struct Meter : ::testing::Test {
  eng::World w;
  PingPongMovement* m = nullptr;
  // The object stays inactive while the fields are filled in, so the component is first enabled
  // with its type, axis, target and speed already set.
  void make(bool ui, PingPongMovement::Type type, PingPongMovement::Axis axis) {
    eng::GameObject* g = w.create("pointer");
    g->layer = ui ? eng::kUiLayer : 0;
    g->setActive(false);
    m = g->addComponent<PingPongMovement>();
    m->type = type;
    m->axis = axis;
    m->targetValue = 300;
    m->speed = 2;
    g->setActive(true);
  }
};

// With targetValue 300 the table expects current = x / 100 and a reading that drops the sign and
// rounds halves to even: 150 and 250 both read 2, -50 reads 0, -200 reads 2.
TEST_F(Meter, ReadingsAndBands) {
  make(true, PingPongMovement::Type::positon, PingPongMovement::Axis::x);
  struct Case { float x, current; int reading; } cases[] = {
      {150, 1.5f, 2}, {-50, -0.5f, 0}, {0, 0, 0}, {49, 0.49f, 0}, {100, 1, 1},
      {-200, -2, 2}, {250, 2.5f, 2}, {260, 2.6f, 3}, {300, 3, 3},
  };
  for (const Case& c : cases) {
    m->transform().setAnchoredPosition({c.x, 0});
    m->PingPongPosition();
    EXPECT_NEAR(m->currentValue, c.current, 1e-5) << c.x;
    EXPECT_EQ(m->GetMeterValue(), c.reading) << c.x;
  }
}

TEST_F(Meter, FollowsTheClockNotTheMomentItWasEnabled) {
  make(false, PingPongMovement::Type::positon, PingPongMovement::Axis::x);
  m->PingPongPosition();  // t = 0: the centre
  EXPECT_FLOAT_EQ(m->transform().localPosition.x, 0);
  // a quarter period (pi / 2 / speed seconds) later it stands at +T
  int frames = static_cast<int>(std::numbers::pi / 2 / 2 * 60 + 0.5);
  m->setEnabled(false);
  // A quarter period is pi / 4 s, or 47.1 frames at 60 a second, so 47 run; the tolerance of 1
  // below covers the difference.
  for (int i = 0; i < frames; ++i) w.frame();
  EXPECT_FLOAT_EQ(m->transform().localPosition.x, 0);  // disabled: it stays put
  m->setEnabled(true);
  m->PingPongPosition();
  // A swing timed from setEnabled would still be at the centre here.
  EXPECT_NEAR(m->transform().localPosition.x, 300, 1.0);
}

TEST_F(Meter, RockingAndUiZNeverChangeTheReading) {
  make(false, PingPongMovement::Type::rotation, PingPongMovement::Axis::z);
  // Set by hand to a value other than the initial 0, so a write by the rocking would show.
  m->currentValue = 1.25f;
  for (int i = 0; i < 30; ++i) w.frame();
  EXPECT_FLOAT_EQ(m->currentValue, 1.25f);
  EXPECT_NE(m->transform().localEulerAngles.z, 0);

  // The first pointer stays in the same world; m now names the second.
  make(true, PingPongMovement::Type::positon, PingPongMovement::Axis::z);
  m->transform().setAnchoredPosition({40, 60});
  for (int i = 0; i < 30; ++i) w.frame();
  EXPECT_EQ(m->transform().anchoredPosition(), (eng::Vec2{40, 60}));
  EXPECT_FLOAT_EQ(m->currentValue, 0);  // nothing is read on z: the reading stays at 0
}

}  // namespace
