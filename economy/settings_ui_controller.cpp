/*
 * Runs the settings screen's switches and language row. A click flips the screen's flag, has the
 * audio or haptic manager store the switch, and redraws the icons from what is stored. Start has
 * to take the flags from the store first, as the clicks work from them alone.
 */
#include "economy/settings_ui_controller.h"

#include "core/language.h"
#include "core/strings.h"
#include "economy/audio_manager.h"
#include "economy/haptic_controller.h"

namespace {
// Without its manager a switch reads 0, which shows as on.
int AudioStatus() { return AudioManager::instance ? AudioManager::instance->GetAudioStatus() : 0; }
int HapticStatus() { return HapticController::instance ? HapticController::instance->GetHapticStatus() : 0; }
}  // namespace

void SettingsUiController::Start() {
  isAudio = AudioStatus() != 1;
  isHaptic = HapticStatus() != 1;
  ShowVibrationSwitch();
  SetImages();
}

void SettingsUiController::OnEnable() { ShowVibrationSwitch(); }

void SettingsUiController::ShowVibrationSwitch() {
  eng::GameObject* row = vibrationRow.get();
  if (!row) return;
  const bool can = world().platform()->canVibrate();
  row->setActive(can);
  // The language row moves up into the hidden row's place, or back to its own fixed one, so
  // repeated calls do not shift it further.
  if (eng::GameObject* lang = languageRow.get())
    lang->transform().setAnchoredPosition(can ? languageRowAt : row->transform().anchoredPosition());
}

void SettingsUiController::SetImages() {
  if (eng::Image* s = soundImg.get()) {
    s->sprite = AudioStatus() == 1 ? soundOff : soundOn;
    // Comes after the sprite is set, as the size is taken from it.
    s->SetNativeSize();
  }
  if (eng::Image* v = vibrationImg.get()) {
    v->sprite = HapticStatus() == 1 ? vibrationOff : vibrationOn;
    v->SetNativeSize();
  }
}

void SettingsUiController::OnHapticClick() {
  SetHaptic();
  SetImages();
}

void SettingsUiController::OnAudioClick() {
  SetAudio();
  SetImages();
}

void SettingsUiController::SetHaptic() {
  bool was = isHaptic;
  isHaptic = !isHaptic;
  // The switch counts 1 as off, so the old flag gives the new value: vibration was on, 1 is
  // stored.
  if (HapticController* h = HapticController::instance.get()) h->SetHapticStatus(was ? 1 : 0);
}

void SettingsUiController::SetAudio() {
  bool was = isAudio;
  isAudio = !isAudio;
  if (AudioManager* a = AudioManager::instance.get()) a->SetAudioStatus(was ? 1 : 0);
}

void SettingsUiController::ToggleLanguageList(bool open) {
  if (eng::GameObject* l = languageList.get()) l->setActive(open);
}

void SettingsUiController::PickLanguage(const std::string& tag) {
  ChooseLanguage(world(), tag);
  ToggleLanguageList(false);
}

void SettingsUiController::Update() {
  // Compared at each Update, so a language change made elsewhere shows too, and the label is
  // written only when the name differs.
  if (eng::Text* t = languageName.get(); t && t->text != strings::current().name) t->text = strings::current().name;
}

void SettingsUiController::OnDisable() { ToggleLanguageList(false); }
