// Two whole games side by side: each world has its own services, and play in one
// leaves the other as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "board/color_container.h"
#include "board/level_manager.h"
#include "economy/audio_manager.h"
#include "economy/economy_manager.h"
#include "economy/haptic_controller.h"
#include "economy/score_manager.h"
#include "gameplay/idle_hint.h"
#include "gameplay/out_of_moves.h"
#include "services/adverts.h"
#include "services/analytics_controller.h"
#include "tests/game/scene_fixture.h"
#include "ui/confirm_panel.h"
#include "ui/level_controller.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

// X of each game is there, lives in that game's world, and is not the other's.
template <class X>
void ExpectOwn(const char* name, const Game& a, const Game& b) {
  X* xa = X::instance.in(a.world);
  X* xb = X::instance.in(b.world);
  ASSERT_TRUE(xa && xb) << name;
  EXPECT_EQ(&xa->world(), &a.world) << name;
  EXPECT_EQ(&xb->world(), &b.world) << name;
}

void ExpectEveryServiceOwn(const Game& a, const Game& b) {
  ExpectOwn<GameManager>("GameManager", a, b);
  ExpectOwn<GameController>("GameController", a, b);
  ExpectOwn<ColorContainer>("ColorContainer", a, b);
  ExpectOwn<LevelManager>("LevelManager", a, b);
  ExpectOwn<NodeSelectionController>("NodeSelectionController", a, b);
  ExpectOwn<ScoreManager>("ScoreManager", a, b);
  ExpectOwn<EconomyManager>("EconomyManager", a, b);
  ExpectOwn<AudioManager>("AudioManager", a, b);
  ExpectOwn<HapticController>("HapticController", a, b);
  ExpectOwn<UiManager>("UiManager", a, b);
  ExpectOwn<LevelController>("LevelController", a, b);
  ExpectOwn<ScriptController>("ScriptController", a, b);
  ExpectOwn<ConfirmPanel>("ConfirmPanel", a, b);
  ExpectOwn<AnalyticsController>("AnalyticsController", a, b);
  ExpectOwn<_Ads>("_Ads", a, b);
  ExpectOwn<TimerAd>("TimerAd", a, b);
  ExpectOwn<IdleHint>("IdleHint", a, b);
  ExpectOwn<OutOfMoves>("OutOfMoves", a, b);
}

TEST(TwoWorlds, EachGameHasItsOwnServicesAndPlaysAlone) {
  Game a(std::make_shared<eng::MemoryStore>(), true, 7);
  Game b(std::make_shared<eng::MemoryStore>(), true, 7);
  for (int i = 0; i < 30; ++i) {
    a.driver->frame();
    b.driver->frame();
  }
  ExpectEveryServiceOwn(a, b);

  // Play and a merge in a; b stays on its menu with its score.
  a.tap("Canvas/menuPanel/PlayButton");
  a.driver->wait(1.0);
  auto cols = a.columns();
  ASSERT_EQ(cols.size(), 5u);
  NodeController *first = nullptr, *second = nullptr;
  for (int c = 0; c + 1 < 5 && !first; ++c)
    for (int i = 0; i < 5 && !first; ++i)
      if (cols[c][i]->baseId == cols[c + 1][i]->baseId) first = cols[c][i], second = cols[c + 1][i];
  ASSERT_NE(first, nullptr) << "no equal neighbours side by side with this seed";
  const double gained = std::ldexp(1.0, first->baseId + 2);
  a.drag({first->transform().position(), second->transform().position()});
  a.driver->wait(0.5);
  b.driver->wait(0.5);

  EXPECT_EQ(GameManager::instance.in(a.world)->gameState, GameStates::Running);
  EXPECT_EQ(GameManager::instance.in(b.world)->gameState, GameStates::Loading);
  EXPECT_EQ(ScoreManager::instance.in(a.world)->score, gained);
  EXPECT_EQ(ScoreManager::instance.in(b.world)->score, 0);
  EXPECT_EQ(UiManager::instance.in(a.world)->scoreText->text, ScoreManager::DisplayText(gained));
  EXPECT_EQ(UiManager::instance.in(b.world)->scoreText->text, "0");
  EXPECT_TRUE(UiManager::instance.in(b.world)->menuPanel->activeSelf());
  ExpectEveryServiceOwn(a, b);

  // Between frames a read names the world that ran last, or the one a scope picks.
  EXPECT_EQ(GameManager::instance.get(), GameManager::instance.in(b.world));
  eng::World::Use use(a.world);
  EXPECT_EQ(ScoreManager::instance->score, gained);
}

}  // namespace
