// The gameplay screen.
#include <functional>

#include "core/game_manager.h"
#include "economy/game_text_updater.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;
using eng::Vec2;

// The screen has three parts under one safe-area root: the top bar, the bottom controls in a panel
// of their own, and the banners. The banners are siblings of the bottom panel, so they can stay up
// while it is hidden.
void buildGameplay(GameObject* canvas, UiManager* ui, GameTextUpdater* texts) {
  // over the safe area: the bar at its top, below a notch; the buttons at its bottom,
  // above the gesture bar
  GameObject* game = kit::uiFill(canvas, "gameplayPanel");
  game->addComponent<eng::SafeArea>();
  ui->gameplayPanel = game;

  // The bar's centre is at 960 - 95 - 10 = 855, so it spans 760 to 950 and stops 10 short of the
  // canvas top.
  GameObject* bar = kit::uiObject(game, "TopBar", {0, layout::kTopBarY}, {layout::kTopBarWidth, layout::kTopBarHeight});
  kit::pin(bar, {0.5f, 1});
  kit::image(bar, art::panel({layout::kTopBarWidth, layout::kTopBarHeight}, 56, palette::kPanel, palette::kPanelBottom,
                             palette::kPanelEdge));
  GameObject* caption = kit::uiObject(bar, "ScoreCaption", {0, 52}, {300, 50});
  kit::label(caption, "game.score", 38, palette::kTextSoft, 0);
  GameObject* score = kit::uiObject(bar, "scoreText", {0, -16}, {420, 110});
  ui->scoreText = kit::text(score, "0", layout::kScoreFont, palette::kText, 7);
  texts->gemsText = counter(bar, "Gems", {-layout::kCounterX, 0}, art::gem(layout::kIconSize));
  // The counter hands back its number's text; the button goes on that text's parent, so a tap on
  // the counter rather than just on the digits opens the shop.
  texts->gemsText->gameObject().parent()->addComponent<eng::Button>()->addListener([] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(true);
  });
  texts->crownsText = counter(bar, "Crowns", {layout::kCounterX, 0}, art::crown(layout::kIconSize));

  GameObject* bottom = kit::uiFill(game, "mainUiPanel");
  ui->mainUiPanel = bottom;
  float s = layout::kPowerButtonSize;
  // Collects the buttons and price labels so that one loop can pin them all after they are placed;
  // a new bottom control has to be added here too.
  std::vector<GameObject*> atBottom;
  atBottom.push_back(&kit::iconButton(bottom, "SwapButton", layout::kSwapButtonPos, s, art::swapIcon(s),
                                      palette::kButtonBlue, palette::kButtonBlueBottom, palette::kButtonBlueLip, [] {
                                        if (GameManager* gm = GameManager::instance.get()) gm->Swappig();
                                      })->gameObject());
  atBottom.push_back(&kit::iconButton(bottom, "BombButton", layout::kBombButtonPos, s, art::bombIcon(s),
                                      palette::kButtonOrange, palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                                        if (GameManager* gm = GameManager::instance.get()) gm->BustBlock();
                                      })->gameObject());
  for (auto [name, pos] :
       {std::pair{"SwapPrice", layout::kSwapButtonPos}, std::pair{"BombPrice", layout::kBombButtonPos}}) {
    // With s = 150 the label's centre is 93 below the button's, at y -893. It spans -918 to -868,
    // so its top just overlaps the button's lower edge at -875.
    GameObject* price = kit::uiObject(bottom, name, {pos.x, pos.y - s * 0.62f}, {200, 50});
    // The price shown is fixed text. The out-of-moves check holds its own 100, so a new price has
    // to be changed there as well.
    kit::text(price, "100", 36, palette::kGem, 4);
    atBottom.push_back(price);
  }
  atBottom.push_back(&kit::iconButton(bottom, "PauseButton", layout::kPauseButtonPos, layout::kPauseButtonSize,
                                      art::pauseIcon(layout::kPauseButtonSize), palette::kPanelEdge, palette::kPanel,
                                      palette::kPanelBottom, [] {
                                        if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(true);
                                      })->gameObject());
  // Pins to the bottom middle, as the bar is pinned to the top, so the controls follow the safe
  // area's lower edge.
  for (GameObject* g : atBottom) kit::pin(g, {0.5f, 0});

  // Makes a hidden speech bubble with one line of text and returns it. The text area is 70
  // narrower than the bubble and moved 18 to the right, which leaves 53 free on the left and 17 on
  // the right.
  auto banner = [&](const char* name, const char* line) {
    GameObject* p = kit::uiObject(game, name, layout::kHintBannerPos, layout::kHintBannerSize);
    kit::image(p, art::speechBubble(layout::kHintBannerSize));
    GameObject* t = kit::uiFill(p, "Text");
    t->transform().setAnchoredPosition({18, 0});
    t->rect.sizeDelta = {-70, -16};
    kit::label(t, line, layout::kHintFont, palette::kMascotInk, 0);
    p->setActive(false);
    return p;
  };
  ui->swappingPanel = banner("swappingPanel", "game.swapHint");
  ui->bustBlockPanel = banner("bustBlockPanel", "game.bombHint");
  // A power-up mode ends with its banner's cancel as with back: the gems come back.
  auto cancel = [] {
    if (UiManager* u = UiManager::instance.get()) u->CancelPowerUpMode();
  };
  for (GameObject* b : {ui->swappingPanel.get(), ui->bustBlockPanel.get()}) {
    stackPanel(ui, b, cancel);
    // where the bar's buttons were, which hide while the mode lasts
    kit::button(b, "CancelButton", Vec2{layout::kBombButtonPos.x, layout::kBombButtonPos.y} - layout::kHintBannerPos,
                {320, layout::kTouchMin}, "powerUp.cancel", palette::kPanelEdge, palette::kPanel, palette::kPanelBottom, cancel);
  }
  // This banner gets no cancel button and no place in the panel stack, and no field of ui keeps
  // it: its name is the only handle made here.
  banner("stuckHint", "game.stuckHint");
  // Switched off last, once all its children are built; the screen stays hidden until it is
  // activated.
  game->setActive(false);
}

}  // namespace scenes
