// The language the game speaks: the system's until the player picks one in the
// settings; a pick changes every text on the screen at once and is kept for the next
// launch; Arabic sets its labels from the right.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/keys.h"
#include "core/strings.h"
#include "engine/ui.h"
#include "tests/game/scene_fixture.h"

namespace {

using scenetest::Game;

// Tests after these in the same program speak English again.
struct Language : ::testing::Test {
  void TearDown() override { strings::use("en"); }
};

std::string TextAt(Game& g, const std::string& path) {
  eng::GameObject* o = g.world.findPath(path);
  eng::Text* t = o ? o->getComponent<eng::Text>() : nullptr;
  return t ? t->text : "<no text at " + path + ">";
}

const char* const kPlay = "Canvas/menuPanel/PlayButton/Text";
const char* const kSettingsTitle = "Canvas/settingsPanel/Dialog/Title";
const char* const kLanguageButton = "Canvas/settingsPanel/Dialog/Language/LanguageButton";

TEST_F(Language, PickedInTheSettingsItChangesEveryTextAtOnceAndStays) {
  auto store = std::make_shared<eng::MemoryStore>();
  {
    Game g(store, true, 7, "", "none", {"de-DE"});
    g.driver->wait(0.5);
    EXPECT_EQ(TextAt(g, kPlay), "SPIELEN");  // the system's language
    g.tap("Canvas/menuPanel/SettingsButton");
    g.driver->wait(0.5);
    EXPECT_EQ(TextAt(g, kSettingsTitle), "EINSTELLUNGEN");
    EXPECT_EQ(TextAt(g, kLanguageButton + std::string("/Text")), "Deutsch");
    // back closes the list, not the settings
    g.tap(kLanguageButton);
    g.driver->wait(0.5);
    EXPECT_TRUE(g.world.findPath("Canvas/settingsPanel/languagePanel")->activeSelf());
    g.world.pressBack();
    g.driver->frame();
    EXPECT_FALSE(g.world.findPath("Canvas/settingsPanel/languagePanel")->activeSelf());
    EXPECT_TRUE(g.world.findPath("Canvas/settingsPanel")->activeSelf());
    g.tap(kLanguageButton);
    g.driver->wait(0.5);
    g.tap("Canvas/settingsPanel/languagePanel/Dialog/Language_ja");
    g.driver->frame();
    EXPECT_FALSE(g.world.findPath("Canvas/settingsPanel/languagePanel")->activeSelf());
    EXPECT_EQ(TextAt(g, kSettingsTitle), "設定");
    EXPECT_EQ(TextAt(g, kLanguageButton + std::string("/Text")), "日本語");
    EXPECT_EQ(TextAt(g, kPlay), "プレイ");  // behind the settings too
    EXPECT_EQ(store->GetString(keys::language, ""), "ja");
  }
  // the next launch speaks the picked one, whatever the system's
  Game g(store, true, 7, "", "none", {"de-DE"});
  g.driver->wait(0.2);
  EXPECT_EQ(TextAt(g, kPlay), "プレイ");
  EXPECT_FALSE(g.world.rightToLeft);
}

TEST_F(Language, ArabicSetsItsLabelsFromTheRight) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, true, 7, "", "none", {"ar-EG", "en-US"});
  g.driver->wait(0.5);
  EXPECT_EQ(strings::current().tag, "ar");
  EXPECT_TRUE(g.world.rightToLeft);
  g.tap("Canvas/menuPanel/SettingsButton");
  g.driver->wait(0.5);
  // a label aligned to the left sits at the right end of its box
  int lefts = 0;
  for (const auto& t : g.driver->renderer()->lastTexts()) {
    if (!t.text || t.text->alignment != eng::TextAlign::Left) continue;
    ++lefts;
    EXPECT_NEAR(t.drawnX + t.drawnW, t.x + t.w, 2) << t.shown;
  }
  EXPECT_GE(lefts, 3);  // sound, vibration, language
  EXPECT_EQ(TextAt(g, "Canvas/settingsPanel/Dialog/Sound/Label"), "الصوت");
}

}  // namespace
