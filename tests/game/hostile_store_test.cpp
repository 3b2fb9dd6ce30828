// Every stored key holding hostile values: extreme integers, huge and undefined floats,
// "Infinity", 10 KB of text and bytes that are not UTF-8. A scripted session (every
// screen opened, a merge, the power-ups, the board-wide operations, a level complete and
// a restart) runs clean (in the sanitizer build any undefined behaviour stops the
// test), and afterwards every number in the store is in the range the game can use.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/keys.h"
#include "core/stored_values.h"
#include "economy/score_manager.h"
#include "engine/numtext.h"
#include "engine/store.h"
#include "tests/game/scene_fixture.h"
#include "ui/level_controller.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

enum class Kind { Int, Float, String };

struct Key {
  std::string name;
  Kind kind;
  // How a test's parameter reads in its failure messages.
  friend std::ostream& operator<<(std::ostream& out, const Key& k) { return out << k.name; }
};

// Every key the game reads or writes, in the kind the game uses it.
const std::vector<Key>& AllKeys() {
  static const std::vector<Key> keys = {
      {std::string(keys::levelno), Kind::Int},
      {std::string(keys::coins), Kind::Int},
      {std::string(keys::totalGems), Kind::Int},
      {std::string(keys::totalCrowns), Kind::String},
      {std::string(keys::score), Kind::String},
      {std::string(keys::extraBigNumberAddition), Kind::Float},
      {std::string(keys::baseId_Incremental), Kind::Int},
      {std::string(keys::scoreMultipler), Kind::Int},
      {std::string(keys::highestBaseID), Kind::Int},
      {std::string(keys::isFirstInit), Kind::Int},
      {keys::ColumnKey("Column0", 0), Kind::Int},
      {std::string(keys::isUserNameSet), Kind::Int},
      {std::string(keys::currentUserName), Kind::String},
      {std::string(keys::currentAvatar), Kind::Int},
      {std::string(keys::isSound), Kind::Int},
      {std::string(keys::isHaptic), Kind::Int},
      {std::string(keys::tutorialDone), Kind::Int},
      {std::string(keys::privacyPolicyUrl), Kind::String},
      {std::string(keys::storePageUrl), Kind::String},
      {std::string(keys::dailyLastClaimDay), Kind::Int},
      {std::string(keys::dailyStreak), Kind::Int},
      {std::string(keys::dailyLatestDay), Kind::Int},
  };
  return keys;
}

struct Hostile {
  const char* name;
  eng::StoreValue value;  // in its own kind
  std::string text;       // how a string key holds it
};

// The values, each in its own kind; a string key gets the text of the number.
const std::vector<Hostile>& HostileValues() {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  static const std::vector<Hostile> values = {
      {"INT_MIN", INT_MIN, "-2147483648"},
      {"-1", -1, "-1"},
      {"0", 0, "0"},
      {"INT_MAX", INT_MAX, "2147483647"},
      {"1e308", static_cast<float>(1e308), "1e308"},  // a float that large is infinite
      {"NaN", kNaN, "NaN"},
      {"Infinity", std::string("Infinity"), "Infinity"},
      {"10 KB text", std::string(10 * 1024, 'W'), std::string(10 * 1024, 'W')},
      {"invalid UTF-8", std::string("\xff\xfe\xc3\x28 \xe2\x82", 7), std::string("\xff\xfe\xc3\x28 \xe2\x82", 7)},
  };
  return values;
}

void Put(eng::SettingsStore& s, const Key& key, const Hostile& h) {
  if (key.kind == Kind::String) {
    s.SetString(key.name, h.text);
  } else if (key.kind == Kind::Float && std::holds_alternative<int>(h.value)) {
    s.SetFloat(key.name, static_cast<float>(std::get<int>(h.value)));
  } else if (const int* i = std::get_if<int>(&h.value)) {
    s.SetInt(key.name, *i);
  } else if (const float* f = std::get_if<float>(&h.value)) {
    s.SetFloat(key.name, *f);
  } else {
    s.SetString(key.name, std::get<std::string>(h.value));
  }
}

// Presses on `from`, drags over `to`, releases.
void Chain(Game& g, NodeController* from, NodeController* to) {
  g.drag({from->transform().position(), to->transform().position()});
}

// Two blocks, one on the other in a column, that make a chain; the upper one is given
// the lower one's number when the board has no such pair.
std::pair<NodeController*, NodeController*> Pair(Game& g) {
  auto columns = g.columns();
  for (auto& col : columns)
    for (size_t i = 0; i + 1 < col.size(); ++i)
      if (col[i]->baseId == col[i + 1]->baseId) return {col[i], col[i + 1]};
  for (auto& col : columns)
    if (col.size() >= 2) {
      col[1]->UpdateNodeCharacteristics(col[0]->baseId, 0);
      return {col[0], col[1]};
    }
  return {nullptr, nullptr};
}

void TapIfShown(Game& g, const std::string& path) {
  eng::GameObject* o = g.world.findPath(path);
  if (o && o->activeInHierarchy()) g.tap(path);
}

// A wide spawn window can deal a board without a move, which ends the level; the
// session plays on with the pair it made.
void PlayOn() {
  if (GameManager::instance && GameManager::instance->gameState == GameStates::LevelFailed)
    GameManager::instance->gameState = GameStates::Running;
}

// The session: the menu's screens with their buttons, play, a merge, the new-block
// panel, pause, the bomb, the board-wide operations, a level complete and a restart.
void PlaySession(Game& g) {
  g.driver->setDrawInterval(30);  // the pictures are not looked at
  g.driver->wait(0.3);
  const char* menuScreens[][2] = {
      {"SettingsButton", "settingsPanel"}, {"DailyRewardButton", "dailyRewardPanel"},
      {"ShopButton", "shopPanel"},         {"LeaderBoardButton", "leaderBoardPanel"},
      {"ProfileButton", "mainprofilePanel"},
  };
  const char* inside[] = {"Sound/Switch",        "Vibration/Switch",    "PrivacyButton",       "RateButton",
                          "ClaimButton",         "Item0/WatchButton",   "Item1/WatchButton",   "Item2/WatchButton",
                          "CountryTab",          "LeagueTab",           "EditButton"};
  for (auto& screen : menuScreens) {
    g.tap(std::string("Canvas/menuPanel/") + screen[0]);
    for (const char* button : inside) TapIfShown(g, std::string("Canvas/") + screen[1] + "/Dialog/" + button);
    TapIfShown(g, "Canvas/profileEditPanel/Dialog/Avatar2");
    TapIfShown(g, "Canvas/profileEditPanel/Dialog/SaveButton");
    TapIfShown(g, "Canvas/profileEditPanel/Dialog/CloseButton");
    TapIfShown(g, std::string("Canvas/") + screen[1] + "/Dialog/CloseButton");
  }

  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.5);
  auto [a, b] = Pair(g);
  ASSERT_TRUE(a && b) << "no blocks on the board";
  ASSERT_TRUE(GameManager::instance);
  PlayOn();
  Chain(g, a, b);
  g.driver->wait(1.5);
  ASSERT_TRUE(ScoreManager::instance);
  EXPECT_GT(ScoreManager::instance->score, 0) << "the chain merged";

  // The new-block panel, as a new best opens it, and its reward (it waits for play).
  PlayOn();
  if (UiManager* ui = UiManager::instance.get()) ui->StartCoroutine(ui->ToggleNewBlockUnlocked(true, 0.1f));
  g.driver->wait(2.0);
  EXPECT_TRUE(g.world.findPath("Canvas/newBlockUnlockedPanel")->activeInHierarchy());
  TapIfShown(g, "Canvas/newBlockUnlockedPanel/Dialog/NoThanksButton");
  g.driver->wait(3.0);

  TapIfShown(g, "Canvas/gameplayPanel/mainUiPanel/PauseButton");
  TapIfShown(g, "Canvas/pausePanel/Dialog/PrivacyButton");
  TapIfShown(g, "Canvas/pausePanel/Dialog/ResumeButton");
  TapIfShown(g, "Canvas/gameplayPanel/mainUiPanel/BombButton");
  TapIfShown(g, "Canvas/shopPanel/Dialog/CloseButton");
  if (auto cols = g.columns(); !cols.empty() && !cols[2].empty()) {
    g.driver->pressWorld(cols[2][0]->transform().position());
    g.driver->frame();
    g.driver->release();
  }
  g.driver->wait(1.0);

  // The operations that no control calls, with the sums they make.
  if (GameController* board = GameController::instance.get()) {
    board->ScoreMultipler();
    board->RaiseBaseId();
    g.driver->wait(1.0);
    board->ShuffleNodes();
    board->StartCoroutine(board->GirlIsCleaned());
  }
  if (LevelController* level = LevelController::instance.get()) {
    level->LevelComplete();
    level->AddCoinsAnimation(50, 0.2f);
  }
  g.driver->wait(8.0);
  EXPECT_TRUE(g.world.findPath("Canvas/levelCOmpletePanel")->activeInHierarchy());
  TapIfShown(g, "Canvas/levelCOmpletePanel/Dialog/NextButton");
  g.driver->wait(1.0);
  // The app goes to the background and back, then quits: the columns write their snapshot.
  g.world.applicationPause(true);
  g.world.applicationPause(false);
  g.world.applicationQuit();
}

// Every number the store holds is one the game can use.
void ExpectInRange(eng::SettingsStore& s) {
  const stored::IntRange* ranges[] = {&stored::highestBaseID, &stored::baseId_Incremental, &stored::scoreMultipler,
                                      &stored::totalGems,     &stored::coins,              &stored::levelno,
                                      &stored::dailyStreak};
  for (const stored::IntRange* r : ranges) {
    const int v = s.GetInt(r->key, r->def);
    EXPECT_TRUE(v >= r->lo && v <= r->hi) << r->key << " = " << v;
  }
  const std::string score = s.GetString(keys::score, "0");
  const std::optional<double> parsed = eng::parseDouble(score);
  EXPECT_TRUE(parsed && std::isfinite(*parsed) && *parsed >= 0) << "score \"" << score.substr(0, 40) << "\"";
  for (const auto& [key, value] : s.Entries()) {
    if (key.rfind("Column", 0) != 0) continue;
    const int* id = std::get_if<int>(&value);
    ASSERT_NE(id, nullptr) << key;
    EXPECT_TRUE(*id >= 0 && *id < stored::kMaxFrontId) << key << " = " << *id;
  }
}

class HostileStore : public ::testing::TestWithParam<Key> {};

TEST_P(HostileStore, ASessionRunsCleanAndLeavesEveryNumberInRange) {
  const Key& key = GetParam();
  for (const Hostile& h : HostileValues()) {
    SCOPED_TRACE(key.name + " = " + h.name);
    auto store = std::make_shared<eng::MemoryStore>();
    Put(*store, key, h);
    const int* before = key.kind == Kind::Int ? std::get_if<int>(&h.value) : nullptr;
    {
      Game g(store, true);
      PlaySession(g);
    }
    ExpectInRange(*store);
    // Progress heals to the nearest value the game can use; it never starts over.
    const stored::IntRange* growing[] = {&stored::highestBaseID, &stored::baseId_Incremental,
                                         &stored::scoreMultipler, &stored::levelno};
    for (const stored::IntRange* r : growing) {
      if (before && r->key == key.name) {
        EXPECT_GE(store->GetInt(r->key), stored::Clamp(*r, *before));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HostileStore, ::testing::ValuesIn(AllKeys()),
                         [](const ::testing::TestParamInfo<Key>& info) {
                           std::string name;
                           for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
