// The board in play comes back on the next launch as it was left: saved at pause, at
// quit and on the way home, dealt afresh after a restart, a new board or a finished
// level, set aside when it cannot be read, and never half merged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/score_manager.h"
#include "tests/game/scene_fixture.h"
#include "ui/level_controller.h"
#include "ui/ui_manager.h"

namespace {

using Board = std::vector<std::vector<int>>;

struct Resume : ::testing::Test {
  std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
  std::unique_ptr<scenetest::Game> g;

  // A launch on the same store, to the menu and then into play.
  void Launch(uint32_t seed = 7) {
    g.reset();  // one game at a time: the managers' slots are shared
    g = std::make_unique<scenetest::Game>(store, true, seed);
    g->driver->wait(0.6);
    g->tap("Canvas/menuPanel/PlayButton");
    g->driver->wait(1.0);
  }
  Board Now() {
    Board b;
    for (auto& col : g->columns()) {
      b.emplace_back();
      for (NodeController* n : col) b.back().push_back(n->baseId);
    }
    return b;
  }
  // A board no fresh deal makes (blocks 64 to 1K; a fresh one draws 2 to 16), with one
  // chain: the pair of 64s at the foot of columns 0 and 1.
  Board Lay() {
    auto cols = g->columns();
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r) cols[c][r]->UpdateNodeCharacteristics(6 + (c + 2 * r) % 4 + (r == 0 ? 0 : 1), 0);
    cols[0][0]->UpdateNodeCharacteristics(5, 0);
    cols[1][0]->UpdateNodeCharacteristics(5, 0);
    return Now();
  }
  bool Fresh() {
    for (auto& col : Now())
      for (int id : col)
        if (id > 3) return false;
    return Now().size() == 5;
  }
  int Warnings() {
    int n = 0;
    for (const std::string& line : g->world.logLines()) n += line.find("saved board cannot be read") != std::string::npos;
    return n;
  }
};

TEST_F(Resume, ABoardSavedAtPauseOrQuitComesBackBlockForBlock) {
  struct Case {
    const char* name;
    std::function<void(eng::World&)> save;
    uint32_t nextSeed;
  };
  const Case cases[] = {
      {"pause", [](eng::World& w) { w.applicationPause(true); }, 7},
      {"pause, another seed", [](eng::World& w) { w.applicationPause(true); }, 99},
      {"quit", [](eng::World& w) { w.applicationQuit(); }, 7},
      {"quit, another seed", [](eng::World& w) { w.applicationQuit(); }, 12345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = std::make_shared<eng::MemoryStore>();
    Launch();
    Board left = Lay();
    c.save(g->world);
    Launch(c.nextSeed);
    EXPECT_EQ(Now(), left);
    // and it plays on: the pair merges and the board refills
    double score = ScoreManager::instance->score;
    auto cols = g->columns();
    g->drag({cols[0][0]->transform().position(), cols[1][0]->transform().position()});
    g->driver->wait(1.0);
    EXPECT_GT(ScoreManager::instance->score, score);
    for (auto& col : g->columns()) EXPECT_EQ(col.size(), 5u);
  }
}

TEST_F(Resume, AGameKilledAfterAMoveOrAPowerUpWithoutAPauseComesBackToTheBoardAfterIt) {
  // Each changes the board and is killed before anything else is saved: a move once it
  // has merged and refilled, a swap and a bomb at once (mid-flight, mid-blast).
  struct Case {
    const char* name;
    std::function<void(Resume&)> act;
    double wait;
    int gems;  // after it: a power-up's price stays paid
  };
  auto press = [](Resume& t, NodeController* n) {
    t.g->driver->pressWorld(n->transform().position());
    t.g->driver->frame();
    t.g->driver->release();
    t.g->driver->frame();
  };
  const Case cases[] = {
      {"move",
       [](Resume& t) {
         auto cols = t.g->columns();
         t.g->drag({cols[0][0]->transform().position(), cols[1][0]->transform().position()});
       },
       1.0, 250},
      {"swap",
       [&press](Resume& t) {
         GameManager::instance->Swappig();
         auto cols = t.g->columns();
         press(t, cols[0][2]);
         press(t, cols[3][4]);
       },
       0.05, 150},
      {"bomb",
       [&press](Resume& t) {
         GameManager::instance->BustBlock();
         press(t, t.g->columns()[2][1]);
       },
       0, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = std::make_shared<eng::MemoryStore>();
    store->SetInt(keys::totalGems, 250);
    Launch();
    const Board before = Lay();
    c.act(*this);
    g->driver->wait(c.wait);
    const Board after = Now();
    ASSERT_NE(after, before);
    const double score = ScoreManager::instance->score;
    // killed: the store as it stands now, nothing written by a pause, a quit or a teardown
    store = std::make_shared<eng::MemoryStore>(*store);
    Launch(99);
    const Board back = Now();
    ASSERT_EQ(back.size(), after.size());
    for (size_t col = 0; col < back.size(); ++col) {
      // a column the bomb left short is filled up on top
      const size_t kept = std::min(after[col].size(), back[col].size());
      EXPECT_EQ(std::vector<int>(back[col].begin(), back[col].begin() + kept),
                std::vector<int>(after[col].begin(), after[col].begin() + kept)) << "column " << col;
      EXPECT_EQ(back[col].size(), 5u);
    }
    EXPECT_EQ(ScoreManager::instance->score, score);
    EXPECT_EQ(g->world.store().GetInt(keys::totalGems), c.gems);
  }
}

TEST_F(Resume, HomeThenPlayGivesTheSameBoard) {
  Launch();
  Board left = Lay();
  g->tap("Canvas/gameplayPanel/mainUiPanel/PauseButton");
  g->driver->wait(0.5);
  g->tap("Canvas/pausePanel/Dialog/HomeButton");
  g->driver->wait(0.6);
  eng::GameObject* menu = g->world.findPath("Canvas/menuPanel");
  ASSERT_TRUE(menu && menu->activeInHierarchy());
  EXPECT_EQ(Now(), left) << "the board under the menu";
  g->tap("Canvas/menuPanel/PlayButton");
  g->driver->wait(1.0);
  EXPECT_EQ(Now(), left);
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
}

TEST_F(Resume, RestartNewBoardAndAFinishedLevelDealAFreshBoard) {
  struct Case {
    const char* name;
    std::function<void(Resume&)> end;
  };
  const Case cases[] = {
      {"restart", [](Resume&) { UiManager::instance->RestartScene(); }},
      {"new board",
       [](Resume& t) {
         LevelController::instance->LevelFailed();
         t.g->driver->wait(2.5);
         t.g->tap("Canvas/levelFailedPanel/Dialog/TryAgainButton");
       }},
      {"finished level",
       [](Resume& t) {
         LevelController::instance->LevelComplete();
         t.g->world.applicationPause(true);  // a save after the end keeps nothing
         t.g->world.applicationPause(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = std::make_shared<eng::MemoryStore>();
    Launch();
    Lay();
    g->world.applicationPause(true);
    g->world.applicationPause(false);
    c.end(*this);
    g->driver->wait(0.5);
    Launch(7);
    EXPECT_TRUE(Fresh());
  }
}

TEST_F(Resume, AnUnreadableSavedBoardIsSetAsideWithOneWarning) {
  struct Case {
    const char* name;
    std::function<void(eng::SettingsStore&)> spoil;
  };
  const Case cases[] = {
      {"a count past the column", [](eng::SettingsStore& s) { s.SetInt(keys::ColumnCountKey("Column2"), 6); }},
      {"a negative count", [](eng::SettingsStore& s) { s.SetInt(keys::ColumnCountKey("Column2"), -1); }},
      {"no count", [](eng::SettingsStore& s) { s.DeleteKey(keys::ColumnCountKey("Column4")); }},
      {"a count as text", [](eng::SettingsStore& s) { s.SetString(keys::ColumnCountKey("Column0"), "5"); }},
      {"a block missing", [](eng::SettingsStore& s) { s.DeleteKey(keys::ColumnKey("Column3", 4)); }},
      {"no block the game has", [](eng::SettingsStore& s) { s.SetInt(keys::ColumnKey("Column1", 2), 5000); }},
      {"a negative block", [](eng::SettingsStore& s) { s.SetInt(keys::ColumnKey("Column1", 0), -3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = std::make_shared<eng::MemoryStore>();
    Launch();
    Lay();
    g->world.applicationQuit();
    c.spoil(*store);
    Launch(7);
    EXPECT_TRUE(Fresh());
    EXPECT_EQ(Warnings(), 1);
    EXPECT_FALSE(store->HasKey(keys::savedBoard));
  }
}

TEST_F(Resume, ABoardSavedDuringAMergesFlightComesBackSettled) {
  Launch();
  Board before = Lay();
  double score = ScoreManager::instance->score;
  auto cols = g->columns();
  g->drag({cols[0][0]->transform().position(), cols[1][0]->transform().position()});
  g->driver->wait(0.07);  // the first block is on its way, the merge not done
  ASSERT_TRUE(NodeSelectionController::instance->merging());
  g->world.applicationPause(true);
  std::string storedScore = store->GetString(keys::score, "0");
  Launch(7);
  EXPECT_EQ(Now(), before) << "the merge is left out as a whole";
  EXPECT_EQ(ScoreManager::instance->score, score);
  EXPECT_EQ(storedScore, store->GetString(keys::score, "0"));

  // once the merge is in, the save holds its result
  cols = g->columns();
  g->drag({cols[0][0]->transform().position(), cols[1][0]->transform().position()});
  g->driver->wait(1.0);
  ASSERT_FALSE(NodeSelectionController::instance->merging());
  Board after = Now();
  g->world.applicationPause(true);
  Launch(7);
  EXPECT_EQ(Now(), after);
}

}  // namespace
