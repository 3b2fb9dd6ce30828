// The settings screen.
#include <functional>

#include "core/strings.h"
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

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// The settings' language row: its caption and a button naming the language in use,
// which opens the list.
void buildLanguageRow(GameObject* d, SettingsUiController* sc, float y) {
  const Vec2 rowSize = layout::kSettingsRow;
  GameObject* row = kit::uiObject(d, "Language", {0, y}, rowSize);
  kit::image(row, art::panel(rowSize, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
  kit::label(kit::uiObject(row, "Label", {-150, 0}, {300, 100}), "settings.language", 52, palette::kText, 5, eng::TextAlign::Left);
  eng::Ref<SettingsUiController> ref(sc);
  eng::Button* pick = kit::button(row, "LanguageButton", {150, 0}, {300, layout::kTouchMin}, "", palette::kButtonBlue,
                                  palette::kButtonBlueBottom, palette::kButtonBlueLip, [ref] {
                                    // on the panel stack: back closes the list first
                                    UiManager* u = UiManager::instance.get();
                                    if (ref && u && ref->languageList) u->Open(ref->languageList, false);
                                  });
  sc->languageName = pick->gameObject().find("Text")->getComponent<eng::Text>();
  sc->languageRow = row;
  sc->languageRowAt = {0, y};
}

// Every language in its own name, two columns over the settings; a pick puts it in use.
void buildLanguageList(GameObject* settingsPanel, SettingsUiController* sc, UiManager* ui) {
  GameObject* list = overlayPanel(settingsPanel, "languagePanel");
  stackPanel(ui, list);
  const auto& langs = strings::languages();
  const int rows = static_cast<int>((langs.size() + 1) / 2);
  const float step = 150, top = 300;
  const Vec2 size{900, top + (rows - 1) * step + 140};
  GameObject* d = dialog(list, "Dialog", size);
  dialogTitle(d, size, size.y / 2 - 110, "settings.language", layout::kDialogTitleFont, palette::kText);
  eng::Ref<SettingsUiController> ref(sc);
  kit::iconButton(d, "CloseButton", {size.x / 2 - layout::kCloseInset, size.y / 2 - layout::kCloseInset},
                  layout::kCloseButtonSize, art::closeIcon(layout::kCloseButtonSize), palette::kRuby,
                  Color::rgb(0xd6284e), Color::rgb(0x99163a), [ref] {
                    if (ref) ref->ToggleLanguageList(false);
                  });
  for (size_t i = 0; i < langs.size(); ++i) {
    const float x = i % 2 ? 205 : -205, y = size.y / 2 - top + 20 - static_cast<float>(i / 2) * step;
    const std::string tag = langs[i].tag;
    eng::Button* b = kit::button(d, "Language_" + tag, {x, y}, {380, 120}, "", palette::kPanelEdge, palette::kPanel,
                                 palette::kPanelBottom, [ref, tag] {
                                   if (ref) ref->PickLanguage(tag);
                                 });
    b->gameObject().find("Text")->getComponent<eng::Text>()->text = langs[i].name;
  }
  sc->languageList = list;
  list->setActive(false);
}

void buildSettings(GameObject* canvas, UiManager* ui) {
  GameObject* p = stackedPanel(canvas, ui, "settingsPanel");
  ui->settingsPanel = p;
  auto* sc = p->addComponent<SettingsUiController>();
  float icon = layout::kSwitchSize;
  sc->soundOn = art::soundIcon(icon, true);
  sc->soundOff = art::soundIcon(icon, false);
  sc->vibrationOn = art::vibrationIcon(icon, true);
  sc->vibrationOff = art::vibrationIcon(icon, false);
  Vec2 size = layout::kSettingsDialog;
  GameObject* d = closableDialog(p, size, 300, "settings.title", layout::kDialogTitleFont, palette::kText, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleSettings(false);
  });
  struct Row {
    const char* name;
    const char* label;
    float y;
    bool sound;
  };
  const Vec2 rowSize = layout::kSettingsRow;
  for (const Row& r : {Row{"Sound", "settings.sound", 155, true}, Row{"Vibration", "settings.vibration", 0, false}}) {
    GameObject* row = kit::uiObject(d, r.name, {0, r.y}, rowSize);
    kit::image(row, art::panel(rowSize, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::label(kit::uiObject(row, "Label", {-110, 0}, {380, 100}), r.label, 60, palette::kText, 5, eng::TextAlign::Left);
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
  buildLanguageRow(d, sc, -150);
  kit::button(d, "PrivacyButton", {-165, -300}, layout::kSmallButtonSize, "settings.privacy", palette::kButtonBlue, palette::kButtonBlueBottom,
              palette::kButtonBlueLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenPrivacyPolicy();
              });
  kit::button(d, "RateButton", {165, -300}, layout::kSmallButtonSize, "settings.rate", palette::kButtonOrange, palette::kButtonOrangeBottom,
              palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenRateUs();
              });
  buildLanguageList(p, sc, ui);
}

}  // namespace scenes
