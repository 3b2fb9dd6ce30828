// A window or a page sleeps between the frames the world asks for (World::nextDue) and
// wakes for input: these tests keep the books of such a loop beside the game run every
// 1/60 s, and check that every change of the picture comes in a frame the loop runs
// (an animation that moves without asking for its frames would stall or jump in it),
// and that at rest it runs few frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "core/keys.h"
#include "engine/store.h"
#include "gameplay/idle_hint.h"
#include "gameplay/out_of_moves.h"
#include "tests/game/scene_fixture.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

// A loop that sleeps, on the fixed clock's animation frames of 1/60 s: it runs a frame
// when input comes or when the time the last frame it ran asked for (World::nextDue)
// is at most half a frame away, and then steps the world to that time, as the page
// does. With `everyFrame` the world is stepped in every frame all the same, and the
// loop only keeps the books: a frame that changes the picture while the loop would
// sleep is an animation that did not ask for its frame.
struct SleepingLoop {
  Game& g;
  bool everyFrame;
  double now, last;  // the animation frames' clock; the time of the last step
  double dueAt = 0;
  int ran = 0;
  int ranForNothing = 0;  // frames run for the world's own asking that changed nothing
  std::vector<std::string> unasked;  // frames that changed the picture while the loop slept
  std::string where;  // the part of the test, for the messages

  SleepingLoop(Game& game, bool stepEveryFrame)
      : g(game), everyFrame(stepEveryFrame), now(game.world.time()), last(game.world.time()) {}

  void frame(bool input = false) {
    eng::World& w = g.world;
    constexpr double kHalf = headless::Driver::kFrameTime / 2;
    now += headless::Driver::kFrameTime;
    const bool awake = input || now + 1e-9 >= dueAt - kHalf;
    if (!awake && !everyFrame) return;
    const double at = everyFrame ? now : std::max({now, awake && !input ? dueAt : 0.0, last});
    w.step(at - last);
    last = at;
    if (awake) {
      ++ran;
      if (!input && !w.visibleChange()) ++ranForNothing;
      const double due = w.nextDue();  // asked before the frame ends, as a back end asks
      dueAt = at + due;
      w.allowLongStep(due);
    } else if (w.visibleChange()) {
      unasked.push_back(where + " at " + std::to_string(w.time()));
    }
    w.endFrame();
  }
  void wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
  }
  // Frames run over `seconds` at rest.
  int ranOver(double seconds) {
    const int before = ran;
    wait(seconds);
    return ran - before;
  }
  void tapAt(eng::Vec2 screen) {
    g.driver->press(screen);
    frame(true);
    g.driver->release();
    frame(true);
  }
  void tap(const std::string& path) {
    eng::GameObject* o = g.world.findPath(path);
    ASSERT_NE(o, nullptr) << path;
    for (int i = 0; i < 60 && eng::TapGuard::covers(o); ++i) frame();
    tapAt(eng::UiGeometry::screenRect(*o, g.world.viewport().playArea).center());
  }
  void tapWorld(eng::Vec3 at) { tapAt(g.driver->toScreen(at)); }
  // Taps each path in turn and waits the time given after it.
  void tapThenWait(std::initializer_list<std::pair<const char*, double>> taps) {
    for (const auto& [path, then] : taps) {
      tap(path);
      wait(then);
    }
  }
  // The back action, then a wait.
  void back(double then) {
    g.world.pressBack();
    frame(true);
    wait(then);
  }
  // A finger down on the first point, over the others a few frames each, and up.
  void drag(const std::vector<eng::Vec3>& path) {
    g.driver->pressWorld(path.front());
    frame(true);
    for (size_t i = 1; i < path.size(); ++i) {
      g.driver->moveWorld(path[i]);
      frame(true);
      frame();
    }
    g.driver->release();
    frame(true);
  }
};

std::shared_ptr<eng::MemoryStore> storeWithGems(int gems) {
  auto store = std::make_shared<eng::MemoryStore>();
  store->SetInt(keys::totalGems, gems);
  return store;
}

TEST(AtRest, AStillMenuAsksForNoFrameAndTheBoardOnlyForItsAnimationsSteps) {
  Game g(storeWithGems(0), true);
  SleepingLoop loop(g, false);
  loop.wait(3);  // the menu's entrance
  // Nothing moves on the menu: no frame in ten seconds (a day's turn is looked for
  // less often than that).
  EXPECT_EQ(loop.ranOver(10), 0);
  loop.tap("Canvas/menuPanel/PlayButton");
  loop.wait(5.5);  // the board comes in; five seconds untouched bring the hint
  ASSERT_NE(IdleHint::instance.get(), nullptr);
  ASSERT_FALSE(IdleHint::instance->showing().empty());
  // Nine seconds of the finger (20 steps a second while it moves, then still on the
  // last block and hidden), the mascot's bobs (16 steps every 4.5 s) and blinks (two
  // changes every 3.2 s), and the frames that draw a size settled: each frame the loop
  // runs changes the picture.
  loop.ranForNothing = 0;
  const int ran = loop.ranOver(9);
  EXPECT_GT(ran, 9 * 10);
  EXPECT_LE(loop.ranForNothing, 1);
}

// Through the menu, panels, a text field, play, a drag and its merge, both power-ups
// and a board without moves: every change of the picture comes in a frame that input
// or the world's own request runs.
TEST(AtRest, EveryChangeOfThePictureComesInAFrameTheWorldAskedFor) {
  Game g(storeWithGems(1000), true);
  SleepingLoop loop(g, true);
  auto step = [&](const char* where, auto&& what) {
    loop.where = where;
    what();
  };
  step("menu", [&] { loop.wait(3); });
  step("settings", [&] {
    loop.tapThenWait({{"Canvas/menuPanel/SettingsButton", 1}});
    loop.back(1);
  });
  step("name field", [&] {
    loop.tapThenWait({{"Canvas/menuPanel/ProfileButton", 0.5},
                      {"Canvas/mainprofilePanel/Dialog/EditButton", 0.5},
                      {"Canvas/profileEditPanel/Dialog/NameField", 2},  // the caret blinks
                      {"Canvas/profileEditPanel/Dialog/SaveButton", 0.5}});
    for (int i = 0; i < 3; ++i) loop.back(0.5);
  });
  step("play", [&] { loop.tapThenWait({{"Canvas/menuPanel/PlayButton", 2}}); });
  step("merge", [&] {
    auto cols = g.columns();
    for (auto& col : cols)
      for (NodeController* n : col) n->UpdateNodeCharacteristics(0, 0);
    loop.frame(true);  // changed from outside: the test's own doing
    loop.drag({cols[0][0]->transform().position(), cols[0][1]->transform().position(),
               cols[1][1]->transform().position()});
    loop.wait(2);
    loop.wait(6);  // the hint begins
  });
  step("bomb", [&] {
    GameManager::instance->BustBlock();
    loop.frame(true);
    loop.wait(0.5);
    loop.tapWorld(g.columns()[2][2]->transform().position());
    loop.wait(1.5);
  });
  step("swap", [&] {
    GameManager::instance->Swappig();
    loop.frame(true);
    loop.wait(0.5);
    auto cols = g.columns();
    loop.tapWorld(cols[0][0]->transform().position());
    loop.tapWorld(cols[4][4]->transform().position());
    loop.wait(1.5);
  });
  step("stuck", [&] {
    auto cols = g.columns();
    for (int c = 0; c < static_cast<int>(cols.size()); ++c)
      for (int r = 0; r < static_cast<int>(cols[c].size()); ++r)
        cols[c][r]->UpdateNodeCharacteristics(c % 2 + 2 * (r % 2), 0);
    loop.frame(true);
    loop.wait(3);
    EXPECT_TRUE(OutOfMoves::instance->pointingAtPowerUps());
  });
  EXPECT_EQ(loop.unasked, std::vector<std::string>{});
}

}  // namespace
