// The settings screen.
#include <functional>

#include "economy/settings_ui_controller.h"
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

void buildSettings(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "settingsPanel");
  ui->settingsPanel = p;
  stackPanel(ui, p);
  p->setActive(false);
  auto* sc = p->addComponent<SettingsUiController>();
  float icon = layout::kSwitchSize;
  sc->soundOn = art::soundIcon(icon, true);
  sc->soundOff = art::soundIcon(icon, false);
  sc->vibrationOn = art::vibrationIcon(icon, true);
  sc->vibrationOff = art::vibrationIcon(icon, false);
  Vec2 size = layout::kSettingsDialog;
  GameObject* d = dialog(p, "Dialog", size);
  dialogTitle(d, size, 300, "SETTINGS", layout::kDialogTitleFont, palette::kText);
  closeButton(d, size, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleSettings(false);
  });
  struct Row {
    const char* name;
    const char* label;
    float y;
    bool sound;
  };
  for (const Row& r : {Row{"Sound", "SOUND", 130, true}, Row{"Vibration", "VIBRATION", -50, false}}) {
    GameObject* row = kit::uiObject(d, r.name, {0, r.y}, {640, 160});
    kit::image(row, art::panel({640, 160}, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::text(kit::uiObject(row, "Label", {-110, 0}, {380, 100}), r.label, 60, palette::kText, 5, eng::TextAlign::Left);
    GameObject* sw = kit::uiObject(row, "Switch", {210, 0}, {icon, icon});
    auto* img = kit::image(sw, r.sound ? sc->soundOn : sc->vibrationOn);
    auto* b = sw->addComponent<eng::Button>();
    eng::Ref<SettingsUiController> ref(sc);
    if (r.sound) {
      sc->soundImg = img;
      b->addListener([ref] {
        if (ref) ref->OnAudioClick();
      });
    } else {
      sc->vibrationImg = img;
      sc->vibrationRow = row;
      b->addListener([ref] {
        if (ref) ref->OnHapticClick();
      });
    }
  }
  kit::button(d, "PrivacyButton", {-165, -260}, layout::kSmallButtonSize, "PRIVACY", palette::kButtonBlue, palette::kButtonBlueBottom,
              palette::kButtonBlueLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenPrivacyPolicy();
              });
  kit::button(d, "RateButton", {165, -260}, layout::kSmallButtonSize, "RATE US", palette::kButtonOrange, palette::kButtonOrangeBottom,
              palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenRateUs();
              });
}

}  // namespace scenes
