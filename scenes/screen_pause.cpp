// The pause screen.
#include <functional>

#include "engine/sprite.h"
#include "core/strings.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/confirm_panel.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;

// Builds the pause screen hidden. Its buttons keep no state of their own: each handler looks up
// the current manager when pressed and does nothing if there is none.
void buildPause(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "pausePanel");
  ui->pausePanel = p;
  p->showsSoon = layout::kSoonPause;
  // Back does the same as Resume, through the same call, so both ways out leave the pause in the
  // same manner.
  stackPanel(ui, p, [] {
    if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(false);
  });
  GameObject* d = dialog(p, "Dialog", layout::kPauseDialog);
  // Made with label directly instead of dialogTitle: there is no close button here, so the title
  // need not be narrowed for one.
  kit::label(kit::uiObject(d, "Title", {0, 330}, {700, 120}), "pause.title", 100, palette::kText, 8);
  kit::button(d, "ResumeButton", {0, 160}, layout::kDialogButtonSize, "pause.resume", palette::kButtonGreen,
              palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(false);
              });
  kit::button(d, "RestartButton", {0, -10}, layout::kDialogButtonSize, "action.restart", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                // Restarting from here would drop a board in play, so it goes through a question.
                // The text is looked up at the press. The inner lambda finds UiManager again
                // because the answer comes later than the press. Without a ConfirmPanel the press
                // has no effect.
                if (ConfirmPanel* c = ConfirmPanel::instance.get())
                  c->Ask(tr("pause.restartAsk"), [] {
                    if (UiManager* u = UiManager::instance.get()) u->RestartScene();
                  });
              });
  // The lower buttons stand in two columns at -165 and 165; at a width of 300 that leaves 30
  // between them.
  kit::button(d, "SettingsButton", {-165, -170}, {300, layout::kTouchMin}, "settings.title", palette::kPanelEdge, palette::kPanel,
              palette::kPanelBottom, [] {
                // The pause panel is not closed by this handler, which only asks for the settings
                // to be shown.
                if (UiManager* u = UiManager::instance.get()) u->ToggleSettings(true);
              });
  kit::button(d, "HomeButton", {165, -170}, {300, layout::kTouchMin}, "pause.home", palette::kPanelEdge, palette::kPanel,
              palette::kPanelBottom, [] {
                // Unlike Restart, this handler puts no question of its own before the call.
                if (UiManager* u = UiManager::instance.get()) u->GoHome();
              });
  kit::button(d, "PrivacyButton", {-165, -320}, layout::kSmallButtonSize, "settings.privacy", palette::kButtonBlue, palette::kButtonBlueBottom,
              palette::kButtonBlueLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenPrivacyPolicy();
              });
  kit::button(d, "RateButton", {165, -320}, layout::kSmallButtonSize, "settings.rate", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenRateUs();
              });
  // Comes last, as overlayPanel returns an active panel.
  p->setActive(false);
}

}  // namespace scenes
