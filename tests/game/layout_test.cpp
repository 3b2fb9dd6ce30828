// Every screen at a small phone, the default window, a tall large phone and a
// landscape window: no two active buttons overlap, no button covers a title, every
// button stays inside its dialog card (or the play area), and on the smallest phone
// page (360 x 800 CSS px, a window pixel a CSS px here) every touch target is at least
// 48 px each way. Every screen in every language at the
// small phone: each text fits its box (on two lines, shrunk, or ending in an
// ellipsis, never cut at its sides) and every text comes from the language's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/strings.h"
#include "engine/ui.h"
#include "meta/leader_board_manager.h"
#include "tests/game/scene_fixture.h"
#include "ui/confirm_panel.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

struct Size {
  int w, h;
  eng::Insets insets;  // a phone's notch and system bars
};
// 16:9, the smallest phone page, 20:9 and a landscape window, a 20:9 phone with a notch and a gesture bar, a
// landscape one with the notch at a side, a 4:3 tablet.
const Size kSizes[] = {{360, 640, {}},  {360, 800, {}},  {540, 960, {}},  {1440, 3200, {}},
                       {960, 540, {}},  {1080, 2400, {130, 0, 70, 0}}, {2400, 1080, {0, 130, 0, 130}},
                       {1536, 2048, {}}};
constexpr float kTouchPx = 48;

float Overlap(const eng::Rect& a, const eng::Rect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const eng::Rect& in, const eng::Rect& out) {
  const float e = 0.5f;  // rounding of the scale
  return in.x >= out.x - e && in.y >= out.y - e && in.x + in.w <= out.x + out.w + e && in.y + in.h <= out.y + out.h + e;
}

std::string PathOf(const eng::GameObject& g) {
  std::string p = g.name;
  for (const eng::GameObject* a = g.parent(); a; a = a->parent()) p = a->name + "/" + p;
  return p;
}

// One screen as the player sees it: the panel on top and how to get there.
struct Screen {
  const char* name;
  const char* panel;  // path of the panel whose buttons are checked
  std::function<void(Game&)> open;
};

UiManager& Ui() { return *UiManager::instance; }

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens{
      {"menu", "Canvas/menuPanel", [](Game&) {}},
      {"settings", "Canvas/settingsPanel", [](Game&) { Ui().ToggleSettings(true); }},
      {"shop", "Canvas/shopPanel", [](Game&) { Ui().ToggleShopPanel(true); }},
      {"daily", "Canvas/dailyRewardPanel", [](Game&) { Ui().ToggleDailyReward(true); }},
      {"league", "Canvas/leaderBoardPanel", [](Game&) { Ui().ToggleLeaderBoard(true); }},
      {"country", "Canvas/leaderBoardPanel",
       [](Game& g) {
         Ui().ToggleLeaderBoard(true);
         g.tap("Canvas/leaderBoardPanel/Dialog/CountryTab");
       }},
      {"profile", "Canvas/mainprofilePanel", [](Game&) { Ui().ToggleMainProfilePanel(true); }},
      {"profileEdit", "Canvas/profileEditPanel", [](Game&) { Ui().ToggleProfileEditPanel(true); }},
      {"quit", "Canvas/confirmPanel", [](Game&) { Ui().OnBack(); }},
      {"game", "Canvas/gameplayPanel", [](Game& g) { g.tap("Canvas/menuPanel/PlayButton"); }},
      {"swap", "Canvas/gameplayPanel",
       [](Game& g) {
         g.tap("Canvas/menuPanel/PlayButton");
         g.driver->wait(1.0);
         g.tap("Canvas/gameplayPanel/mainUiPanel/SwapButton");
       }},
      {"pause", "Canvas/pausePanel",
       [](Game& g) {
         g.tap("Canvas/menuPanel/PlayButton");
         g.driver->wait(1.0);
         Ui().TogglePausePanel(true);
       }},
      {"restart", "Canvas/confirmPanel",
       [](Game& g) {
         g.tap("Canvas/menuPanel/PlayButton");
         g.driver->wait(1.0);
         Ui().TogglePausePanel(true);
         g.tap("Canvas/pausePanel/Dialog/RestartButton");
       }},
      {"newBlock", "Canvas/newBlockUnlockedPanel",
       [](Game& g) {
         g.tap("Canvas/menuPanel/PlayButton");
         g.driver->wait(1.0);
         Ui().StartCoroutine(Ui().ToggleNewBlockUnlocked(true, 0));
         g.driver->wait(0.5);
       }},
      {"newBlockLater", "Canvas/newBlockUnlockedPanel",
       [](Game& g) {
         g.tap("Canvas/menuPanel/PlayButton");
         g.driver->wait(1.0);
         Ui().StartCoroutine(Ui().ToggleNewBlockUnlocked(true, 0));
         g.driver->wait(3.0);  // the no-thanks button has come
       }},
      {"levelComplete", "Canvas/levelCOmpletePanel", [](Game&) { Ui().levelCOmpletePanel->setActive(true); }},
      {"outOfMoves", "Canvas/levelFailedPanel",
       [](Game& g) {
         g.tap("Canvas/menuPanel/PlayButton");
         g.driver->wait(1.0);
         g.world.findPath("Canvas/levelFailedPanel")->setActive(true);
       }},
  };
  return screens;
}

TEST(Layout, EveryScreenAtEverySizeKeepsItsButtonsApartAndInside) {
  for (const Size& size : kSizes) {
    for (const Screen& screen : Screens()) {
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
      auto store = std::make_shared<eng::MemoryStore>();
      store->SetInt(keys::totalGems, 500);  // the power-ups open instead of the shop
      Game g(store, true);
      g.driver->setSafeInsets(size.insets);
      g.driver->resize(size.w, size.h);
      g.driver->setDrawInterval(1 << 20);  // layout needs no pictures; a saved one is drawn fresh
      g.driver->wait(0.5);
      screen.open(g);
      g.driver->wait(0.6);
      eng::GameObject* panel = g.world.findPath(screen.panel);
      ASSERT_TRUE(panel && panel->activeInHierarchy()) << screen.panel;
      const eng::Rect area = g.world.viewport().playArea, safe = g.world.viewport().safeArea;
      auto rectOf = [&](const eng::GameObject& o) { return eng::UiGeometry::screenRect(o, area); };

      std::vector<eng::GameObject*> buttons, titles;
      g.world.visit(
          [&](eng::GameObject& o) {
            bool under = false;
            for (eng::GameObject* a = &o; a; a = a->parent()) under = under || a == panel;
            if (!under || !o.activeInHierarchy()) return;
            if (auto* b = o.getComponent<eng::Button>(); b && b->isActiveAndEnabled()) buttons.push_back(&o);
            if (o.name == "Title") titles.push_back(&o);
          },
          false);
      ASSERT_FALSE(buttons.empty());
      for (size_t i = 0; i < buttons.size(); ++i) {
        eng::Rect r = rectOf(*buttons[i]);
        const std::string name = PathOf(*buttons[i]);
        for (size_t j = i + 1; j < buttons.size(); ++j)
          EXPECT_EQ(Overlap(r, rectOf(*buttons[j])), 0) << name << " overlaps " << PathOf(*buttons[j]);
        for (eng::GameObject* t : titles) EXPECT_EQ(Overlap(r, rectOf(*t)), 0) << name << " covers " << PathOf(*t);
        eng::GameObject* card = nullptr;
        for (eng::GameObject* a = buttons[i]->parent(); a && !card; a = a->parent())
          if (a->name == "Dialog") card = a;
        EXPECT_TRUE(Inside(r, card ? rectOf(*card) : safe)) << name << " leaves " << (card ? PathOf(*card) : "the safe area");
        if (size.w == 360 && size.h == 800) {
          EXPECT_GE(r.w, kTouchPx) << name;
          EXPECT_GE(r.h, kTouchPx) << name;
        }
      }
      if (size.w == 540 && size.h == 960) g.save(std::string("layout_") + screen.name + ".png");
    }
  }
}

TEST(Layout, EveryScreenInEveryLanguageFitsItsTexts) {
  const size_t missingBefore = strings::missing().size();
  // every screen, and the tutorial's first lesson
  std::vector<Screen> screens = Screens();
  screens.push_back({"tutorial", "Canvas/gameplayPanel", [](Game& g) { g.tap("Canvas/menuPanel/PlayButton"); }});
  for (const strings::Language& lang : strings::languages()) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(lang.tag + " " + screen.name);
      auto store = std::make_shared<eng::MemoryStore>();
      store->SetInt(keys::totalGems, 500);
      store->SetString(keys::language, lang.tag);
      Game g(store, screen.name != std::string("tutorial"));
      g.driver->resize(360, 640);
      g.driver->setDrawInterval(1 << 20);  // only the frame looked at is drawn
      g.driver->wait(0.5);
      screen.open(g);
      g.driver->wait(0.6);
      g.driver->setDrawInterval(1);
      g.driver->frame();
      ASSERT_EQ(strings::current().tag, lang.tag);
      ASSERT_NE(g.driver->renderer(), nullptr);
      int texts = 0;
      for (const sdl::Renderer::TextSetting& t : g.driver->renderer()->lastTexts()) {
        ++texts;
        EXPECT_FALSE(t.clipped) << "cut at its sides: \"" << t.shown << "\" (" << t.drawnW << " px in " << t.w << ")";
        // a label set on two lines stays inside its box's height (one line may reach past
        // it, as the English titles do)
        if (t.shown.find('\n') != std::string::npos) {
          EXPECT_LE(t.drawnH, t.h + 2) << "taller than its box: \"" << t.shown << "\"";
        }
      }
      EXPECT_GT(texts, 0);
      if (lang.tag != "en" && (screen.name == std::string("menu") || screen.name == std::string("newBlock") ||
                               screen.name == std::string("shop") || screen.name == std::string("settings")))
        g.save("language_" + lang.tag + "_" + screen.name + ".png");
    }
  }
  strings::use("en");
  // no text asked for is missing from a table
  const auto& missing = strings::missing();
  for (size_t i = missingBefore; i < missing.size(); ++i) ADD_FAILURE() << "no text for " << missing[i];
}

}  // namespace
