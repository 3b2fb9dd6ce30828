// Progress that must outlive a restart, and the name field, on the real scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/keys.h"
#include "economy/score_manager.h"
#include "tests/game/scene_fixture.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

// Makes the two lowest blocks of the first column 8s and merges them into a 16.
void MergeTwoEights(Game& g) {
  auto cols = g.columns();
  // This ASSERT leaves only the helper. The calling test records the failure and goes on to its
  // score checks.
  ASSERT_GE(cols.size(), 1u);
  ASSERT_GE(cols[0].size(), 2u);
  // Base id n stands for the block 2^(n+1), so id 2 gives 8. Both blocks need the same id to
  // merge, and the resulting 16 is what one call adds to the score.
  cols[0][0]->UpdateNodeCharacteristics(2, 0);
  cols[0][1]->UpdateNodeCharacteristics(2, 0);
  g.drag({cols[0][0]->transform().position(), cols[0][1]->transform().position()});
  g.driver->wait(1.0);
}

TEST(SceneProgress, TheStoredScoreSurvivesARestartAndTheNextMergeAddsToIt) {
  auto store = std::make_shared<eng::MemoryStore>();
  // The score is stored as text, and it has to be in the store before the game is built so that
  // loading finds it.
  store->SetString(keys::score, "1000");
  Game g(store, true);
  g.driver->wait(0.3);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  EXPECT_EQ(ScoreManager::instance->score, 1000);
  MergeTwoEights(g);
  EXPECT_EQ(store->GetString(keys::score), "1016");
  g.tap("Canvas/gameplayPanel/mainUiPanel/PauseButton");
  g.tap("Canvas/pausePanel/Dialog/RestartButton");
  g.tap("Canvas/confirmPanel/Dialog/YesButton");
  g.driver->wait(0.5);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  EXPECT_EQ(ScoreManager::instance->score, 1016);
  // The label rounds 1.016 thousand to 1.02K while the store keeps 1016 in full. That is why the
  // next merge gives exactly 1032 and not a sum built on the rounded label.
  EXPECT_EQ(UiManager::instance->scoreText->text, "1.02K");
  MergeTwoEights(g);
  EXPECT_EQ(store->GetString(keys::score), "1032");
  EXPECT_EQ(store->GetString(keys::totalCrowns), "1.03K");
}

TEST(SceneProgress, ANamePasteIsCutAtTheLimitAndAnEmptiedFieldKeepsTheName) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, true);
  g.driver->wait(0.3);
  const std::string guest = store->GetString(keys::currentUserName);
  g.tap("Canvas/menuPanel/ProfileButton");
  g.tap("Canvas/mainprofilePanel/Dialog/EditButton");
  g.tap("Canvas/profileEditPanel/Dialog/NameField");
  ASSERT_NE(g.world.ui().focusedField(), nullptr);
  EXPECT_EQ(g.world.ui().focusedField()->text, guest);  // the field opens with the current name
  // size() counts bytes, which is at least the number of characters, so this many backspaces empty
  // the field.
  for (size_t i = 0; i < guest.size(); ++i) g.world.typeBackspace();
  g.driver->frames(1);
  // A lone 0xff is not valid UTF-8, so the paste ends in a broken byte after a thousand good
  // characters. The saved name must be the first 20 alone.
  g.world.typeText(std::string(1000, 'x') + "\xff");
  g.driver->frames(2);
  g.save("scene_name_edit.png");
  g.tap("Canvas/profileEditPanel/Dialog/SaveButton");
  EXPECT_EQ(store->GetString(keys::currentUserName), std::string(20, 'x'));
  EXPECT_FALSE(UiManager::instance->profileEditPanel->activeSelf());

  // an emptied field keeps the name
  g.tap("Canvas/mainprofilePanel/Dialog/EditButton");
  g.tap("Canvas/profileEditPanel/Dialog/NameField");
  // More backspaces than the 20 characters present, so the last five land on an empty field.
  for (int i = 0; i < 25; ++i) g.world.typeBackspace();
  g.driver->frames(2);
  g.tap("Canvas/profileEditPanel/Dialog/SaveButton");
  // The default differs from the name, so a deleted key would fail here too.
  EXPECT_EQ(store->GetString(keys::currentUserName, "ooo"), std::string(20, 'x'));
}

// Captures profile_name_*.png: a name in each script players type, and one far too long.
TEST(SceneProgress, TheProfileDrawsNamesInTheirOwnScriptsAndCutsLongOnes) {
  std::string longName;
  for (int i = 0; i < 500; ++i) longName += "Alexandria";
  struct Case {
    const char* tag;
    std::string name;
  } cases[] = {
      {"latin", "Zo\xc3\xab M\xc3\xbcller"},
      {"arabic", "\xd8\xb3\xd8\xa7\xd8\xb1\xd8\xa9 \xd8\xa3\xd8\xad\xd9\x85\xd8\xaf"},
      {"hebrew", "\xd7\x93\xd7\x95\xd7\x93 \xd7\x9b\xd7\x94\xd7\x9f"},
      {"cjk", "\xe7\x8e\x8b\xe8\x8a\xb3 \xe3\x81\x95\xe3\x81\x8f\xe3\x82\x89 \xea\xb9\x80\xeb\xaf\xbc"},
      {"long", longName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    auto store = std::make_shared<eng::MemoryStore>();
    store->SetString(keys::currentUserName, c.name);
    store->SetInt(keys::isUserNameSet, 1);
    Game g(store, true);
    g.driver->wait(0.3);
    g.tap("Canvas/menuPanel/ProfileButton");
    g.driver->frames(20);
    eng::GameObject* label = g.world.findPath("Canvas/mainprofilePanel/Dialog/Name");
    ASSERT_NE(label, nullptr);
    // The component keeps the whole name, even the 5000 characters of the long case. Shortening is
    // left to the drawing.
    EXPECT_EQ(label->getComponent<eng::Text>()->text, c.name);
    eng::Rect r = eng::UiGeometry::screenRect(*label, g.world.viewport().playArea);
    // Counts pixels whose three upper bytes are all full, after the shift drops the lowest byte.
    // Blended glyph edges do not count, so ink is the solid white area inside the label's
    // rectangle.
    int ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
        ink += (g.driver->pixel(x, y) >> 8 & 0xffffff) == 0xffffff;
    EXPECT_GT(ink, 150);  // white glyphs, not an empty label
    g.save(std::string("profile_name_") + c.tag + ".png");
    g.tap("Canvas/mainprofilePanel/Dialog/EditButton");
    g.driver->frames(20);
    g.save(std::string("profile_edit_") + c.tag + ".png");
  }
}

}  // namespace
