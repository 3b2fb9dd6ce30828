// The game-state singleton: the display name, the best block and the state rules.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "core/game_manager.h"
#include "core/keys.h"

namespace {

// A world sharing one store across "launches", with the manager on a child of a root
// as the persistent tree has it.
struct Launch {
  eng::World w;
  GameManager* gm;
  // The store is set before the manager is added, because adding it or the frame that follows may
  // already read the saved name. After the constructor the manager has had one frame.
  explicit Launch(std::shared_ptr<eng::SettingsStore> store, uint32_t seed = 3) : w(seed) {
    w.setStore(std::move(store));
    gm = w.create("Persistent")->createChild("GameManager")->addComponent<GameManager>();
    w.frame();
  }
};

TEST(GameManagerName, FirstLaunchMakesAGuestNameTheNextReusesIt) {
  auto store = std::make_shared<eng::MemoryStore>();
  std::string first;
  {
    // This world is gone at the closing brace, before the second launch is built, so the name can
    // reach that launch only through the store.
    Launch l(store, 11);
    first = l.gm->userName;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(first, m, std::regex("Guest (\\d{3})(\\d{3})(\\d{3})"))) << first;
    for (int g = 1; g <= 3; ++g) {
      int v = std::stoi(m[g]);
      // Each group lies between 111 and 998, so none starts with a zero and the name has nine
      // digits in all.
      EXPECT_GE(v, 111);
      EXPECT_LE(v, 998);
    }
    EXPECT_EQ(store->GetInt(keys::isUserNameSet), 1);
    EXPECT_EQ(store->GetString(keys::currentUserName), first);
    EXPECT_EQ(GameManager::instance.get(), l.gm);
  }
  Launch again(store, 99);  // another seed would make another name
  EXPECT_EQ(again.gm->userName, first);
}

TEST(GameManagerName, FlagSetButNameMissingReadsOoo) {
  auto store = std::make_shared<eng::MemoryStore>();
  // Only the flag is written. The manager then looks for a name, finds none and falls back to
  // "ooo", and the last check shows that this fallback is not saved under the name key.
  store->SetInt(keys::isUserNameSet, 1);
  Launch l(store);
  EXPECT_EQ(l.gm->userName, "ooo");
  EXPECT_FALSE(store->HasKey(keys::currentUserName));
}

TEST(GameManagerState, LevelEndsActOnlyFromRunning) {
  struct Case {
    GameStates from;
    GameStates afterComplete, afterFailed;
  } cases[] = {
      {GameStates::Running, GameStates::LevelComplete, GameStates::LevelFailed},
      {GameStates::Loading, GameStates::Loading, GameStates::Loading},
      {GameStates::powerUpState, GameStates::powerUpState, GameStates::powerUpState},
  };
  Launch l(std::make_shared<eng::MemoryStore>());
  for (const Case& c : cases) {
    l.gm->gameState = c.from;
    l.gm->LevelComplete(1.f);
    EXPECT_EQ(l.gm->gameState, c.afterComplete) << ToString(c.from);
    // The state is put back between the two calls. Without this, LevelFailed in the Running row
    // would start from LevelComplete, which is not the state the row names.
    l.gm->gameState = c.from;
    l.gm->LevelFailed(1.f);
    EXPECT_EQ(l.gm->gameState, c.afterFailed) << ToString(c.from);
  }
  l.gm->gameState = GameStates::Loading;
  l.gm->GameStart();
  EXPECT_EQ(l.gm->gameState, GameStates::Running);
}

TEST(GameManagerBest, DefaultsToFourAndStoresWhatItIsGiven) {
  auto store = std::make_shared<eng::MemoryStore>();
  Launch l(store);
  EXPECT_EQ(l.gm->GetHighestID(), 4);
  l.gm->SetHighestID(10);
  // Read straight from the store, so a value kept only in the manager would not pass.
  EXPECT_EQ(store->GetInt(keys::highestBaseID), 10);
  EXPECT_EQ(l.gm->GetHighestID(), 10);
  EXPECT_EQ(keys::ColumnKey("Column3", 4), "Column3_4");
}

}  // namespace
