// The daily reward screen.
#include <functional>
#include <string>

#include "core/localized_text.h"
#include "core/strings.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "meta/daily_reward.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// Builds the card once with every tile in its neutral state: the Today and Done layers start
// hidden, and the controller gets the tiles, the status line and the claim button to work on
// afterwards.
void buildDailyReward(GameObject* canvas, UiManager* ui) {
  GameObject* p = stackedPanel(canvas, ui, "dailyRewardPanel");
  ui->dailyRewardPanel = p;
  auto* daily = p->addComponent<DailyRewardController>();
  Vec2 size = layout::kDailyDialog;
  GameObject* d = closableDialog(p, size, 500, "daily.title", layout::kDialogTitleFont, palette::kGold, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleDailyReward(false);
  });
  for (int i = 0; i < DailyRewardController::kDays; ++i) {
    bool last = i == DailyRewardController::kDays - 1;
    // Three tiles to a row, the last day on a wide tile below. Index 4 gives row 1, column 1, so
    // its centre is (0, 80). The steps of 250 and 240 leave gaps of 30, and the last tile's 720
    // equals three tiles and two gaps. Only two rows fit above it: a third would be centred at y
    // -160 and overlap it.
    int row = i / 3, col = i % 3;
    Vec2 tileSize = last ? Vec2{720, 180} : Vec2{220, 210};
    Vec2 pos = last ? Vec2{0, -200} : Vec2{(col - 1) * 250.f, 320 - row * 240.f};
    GameObject* tile = kit::uiObject(d, "Day" + std::to_string(i + 1), pos, tileSize);
    kit::image(tile, art::panel(tileSize, 40, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    // Today's tile glows gold under its content.
    GameObject* today = kit::uiObject(tile, "Today", {0, 0}, tileSize + Vec2{16, 16});
    // The frame is 16 larger than the tile, so 8 units of it show on each side.
    kit::image(today,
               art::panel(tileSize + Vec2{16, 16}, 46, Color::rgb(0x3b4aa8), Color::rgb(0x2f3c8f), palette::kGold))
        ->raycastTarget = false;
    today->setActive(false);
    // The day is captured by value, so the text function doesn't depend on the loop variable.
    Localize(kit::text(kit::uiObject(tile, "Label", {last ? -230.f : 0.f, last ? 0.f : 70.f}, {200, 60}), "", 40,
                       palette::kTextSoft, 0),
             [day = i + 1] { return tr("daily.day", fmt::arg("day", day)); });
    kit::image(kit::uiObject(tile, "Gem", {last ? -20.f : -40.f, last ? 0.f : -10.f}, {80, 80}), art::gem(80))
        ->raycastTarget = false;
    // The amount is written once, from the rewards as they stand now; a later change to them
    // doesn't reach this text.
    kit::text(kit::uiObject(tile, "Amount", {last ? 120.f : 50.f, last ? 0.f : -10.f}, {140, 70}),
              std::to_string(daily->rewards[static_cast<size_t>(i)]), 48, palette::kText, 4);
    // Added after the label, gem and amount so that its overlay and check mark cover them.
    GameObject* done = kit::uiObject(tile, "Done", {0, 0}, tileSize);
    kit::image(done, art::panel(tileSize, 40, palette::kOverlay, palette::kOverlay, palette::kOverlay))->raycastTarget =
        false;
    kit::image(kit::uiObject(done, "Check", {0, 0}, {100, 100}), art::checkIcon(100))->raycastTarget = false;
    done->setActive(false);
    daily->dayTiles[static_cast<size_t>(i)] = tile;
  }
  daily->statusText = kit::text(kit::uiObject(d, "Status", {0, -340}, {760, 60}), "", 40, palette::kTextSoft, 0);
  eng::Ref<DailyRewardController> ref(daily);
  eng::Button* claim = kit::button(d, "ClaimButton", {0, -470}, {420, layout::kTouchMin}, "action.claim", palette::kButtonGreen,
                                   palette::kButtonGreenBottom, palette::kButtonGreenLip, [ref] {
                                     if (ref) ref->Claim();
                                   });
  daily->claimButton = claim;
  // The name must match the child that kit::button makes for its label, because the result is used
  // without a check.
  daily->claimText = claim->gameObject().find("Text")->getComponent<eng::Text>();
}

}  // namespace scenes
