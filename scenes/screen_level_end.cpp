// The end-of-level screens: complete (next level, or a bonus through a video) and failed.
#include <functional>

#include "engine/sprite.h"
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

// Builds the completed screen, leaves it hidden, and then has buildOutOfMoves add the failed one.
// A caller of this function must not build that one again, or the canvas would hold two.
void buildLevelEnd(GameObject* canvas, UiManager* ui) {
  GameObject* done = overlayPanel(canvas, "levelCOmpletePanel");
  ui->levelCOmpletePanel = done;
  // An empty lambda is not the same as leaving `back` out: it still counts as a handler, so the
  // back action does nothing instead of closing the panel.
  stackPanel(ui, done, [] {});  // the level is over: only its buttons lead on
  GameObject* d = dialog(done, "Dialog", layout::kLevelDialog);
  // The box is made taller after creation, from 120 to 220. Around y 270 it covers 160 to 380,
  // which stays above the crown's top edge at 60 + 90 = 150.
  kit::label(kit::uiObject(d, "Title", {0, 270}, {740, 120}), "levelComplete.title", 88, palette::kGold, 8)
      ->gameObject()
      .rect.sizeDelta = {740, 220};
  GameObject* doneCrown = kit::uiObject(d, "Crown", {0, 60}, {180, 180});
  kit::image(doneCrown, art::crown(180))->raycastTarget = false;
  doneCrown->addComponent<RotateSample>();
  kit::button(d, "NextButton", {0, -95}, layout::kDialogButtonSize, "levelComplete.next", palette::kButtonGreen,
              palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                if (UiManager* u = UiManager::instance.get()) {
                  // Moving to the next level comes before the restart; the Restart button below
                  // runs the second call alone.
                  u->OnNextLevel();
                  u->RestartScene();
                }
              });
  kit::button(d, "BonusButton", {0, -250}, {420, layout::kTouchMin}, "levelComplete.bonusBomb", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->ChangeBoxToBomb();
              });
  kit::button(d, "RestartButton", {0, -400}, {420, layout::kTouchMin}, "action.restart", palette::kPanelEdge, palette::kPanel,
              palette::kPanelBottom, [] {
                if (UiManager* u = UiManager::instance.get()) u->RestartScene();
              });
  // overlayPanel leaves a panel active, so it has to be hidden here.
  done->setActive(false);

  buildOutOfMoves(canvas, ui);
}

}  // namespace scenes
