// The menu screen.
#include <functional>
#include <iterator>

#include "core/game_manager.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "meta/decorations.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;

// Builds the menu and stores in UiManager the panel, the badge's image and text, and the reference
// block. Unlike the other full screens, it is neither registered with the panel stack nor hidden
// here, so it is active when the function returns.
void buildMenu(GameObject* canvas, UiManager* ui) {
  GameObject* menu = overlayPanel(canvas, "menuPanel");
  ui->menuPanel = menu;
  GameObject* title = kit::uiObject(menu, "Title", layout::kTitlePos, layout::kTitleSize);
  kit::image(title, art::title())->raycastTarget = false;

  // Created before the caption and the badge, so it draws beneath them. All three take their
  // height from kBadgePos and therefore move together when that changes.
  GameObject* card = kit::uiObject(menu, "BestCard", {0, layout::kBadgePos.y - 30}, layout::kBestCardSize);
  kit::image(card, art::panel(layout::kBestCardSize, 60, palette::kPanel, palette::kPanelBottom, palette::kPanelEdge));
  // Half the badge's size leads to its lower edge, and the caption's centre is 50 below that.
  GameObject* caption =
      kit::uiObject(menu, "BestCaption", {0, layout::kBadgePos.y - layout::kBadgeSize / 2 - 50}, {700, 80});
  kit::label(caption, "menu.bestBlock", 54, palette::kTextSoft, 5);
  GameObject* badge =
      kit::uiObject(menu, "highestBlockImg", layout::kBadgePos, {layout::kBadgeSize, layout::kBadgeSize});
  // Starting values that agree with each other: 16 is the fourth power of two, and index 3 is the
  // fourth block colour.
  ui->highestBlockImg = kit::image(badge, art::badgeDisc(layout::kBadgeSize), palette::kBlocks[3]);
  GameObject* badgeText = kit::uiFill(badge, "highestBlockTxt");
  ui->highestBlockTxt = kit::text(badgeText, "16", 96, palette::kLabel, 8);
  // The badge's top edge is at 0.5 of its size, so 0.55 puts the crown's centre just above the
  // rim. As a child of the badge it follows it.
  GameObject* crown = kit::uiObject(badge, "Crown", {0, layout::kBadgeSize * 0.55f}, {120, 120});
  kit::image(crown, art::crown(120))->raycastTarget = false;
  crown->transform().localEulerAngles = {0, 0, 12};
  crown->addComponent<RotateSample>();  // a turn each time the menu shows
  // referenceBlock returns the controller while this field takes the object, hence the address of
  // its gameObject. Passing true sets isMenuObject in place of isRefObject.
  ui->highestBlockRef = &referenceBlock(menu, "bestBlockRef", true)->gameObject();

  kit::button(menu, "PlayButton", layout::kPlayButtonPos, layout::kPlayButtonSize, "menu.play", palette::kButtonGreen,
              palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                // OnPlay comes before GameStart. Each manager is looked up at the press and tested
                // separately, so a missing one does not stop the other's call.
                if (UiManager* u = UiManager::instance.get()) u->OnPlay();
                if (GameManager* gm = GameManager::instance.get()) gm->GameStart();
              });
  GameObject* tip = kit::uiObject(menu, "Tip", {0, layout::kPlayButtonPos.y - 150}, {1000, 110});  // room for two lines
  kit::label(tip, "menu.tip", 44, palette::kTextSoft, 4);

  // A row of round buttons to the other screens.
  struct Entry {
    // One row of the button table. The action is a bare function pointer, which is enough because
    // the lambdas capture nothing and find the manager when pressed.
    const char* name;
    eng::Sprite icon;
    void (*action)();
  };
  // The icons are drawn at the same size that is later passed to iconButton, so the two have to
  // come from one value.
  const float s = layout::kMenuButtonSize;
  const Entry entries[] = {
      {"SettingsButton", art::gearIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleSettings(true);
       }},
      {"DailyRewardButton", art::giftIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleDailyReward(true);
       }},
      {"ShopButton", art::gem(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(true);
       }},
      {"LeaderBoardButton", art::trophyIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleLeaderBoard(true);
       }},
      {"ProfileButton", art::personIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleMainProfilePanel(true);
       }},
  };
  // The count comes from the table, so adding an entry also centres the row anew; the gap and the
  // button size stay as they are.
  int n = static_cast<int>(std::size(entries));
  for (int i = 0; i < n; ++i) {
    // Spreads the buttons evenly around the middle. Five entries give -2, -1, 0, 1 and 2 gaps;
    // four would give -1.5, -0.5, 0.5 and 1.5, which is why the division must be in floating
    // point.
    float x = (i - (n - 1) / 2.f) * layout::kMenuButtonGap;
    kit::iconButton(menu, entries[i].name, {x, layout::kMenuRowY}, s, entries[i].icon, palette::kPanelEdge,
                    palette::kPanel, palette::kPanelBottom, entries[i].action);
  }
}

}  // namespace scenes
