// The settings screen: two switches for sound and vibration and their icons, and the
// language: a row naming the one in use, which opens a list of every language, each
// in its own name.
#pragma once
#include <string>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

class SettingsUiController : public eng::Component {
 public:
  eng::Sprite soundOn, soundOff;          // scene
  eng::Sprite vibrationOn, vibrationOff;  // scene
  eng::Ref<eng::Image> soundImg;          // scene
  eng::Ref<eng::Image> vibrationImg;      // scene
  eng::Ref<eng::GameObject> vibrationRow; // scene: shown only where something can vibrate
  bool isHaptic = true;                   // the screen's idea that vibration is on
  bool isAudio = true;                    // the screen's idea that sound is on
  eng::Ref<eng::Text> languageName;        // scene: the language in use, in its own name
  eng::Ref<eng::GameObject> languageList;  // scene: the list of languages
  eng::Ref<eng::GameObject> languageRow;   // scene: takes the vibration row's place when that one hides
  eng::Vec2 languageRowAt;                 // scene: its place below the vibration row

  // Takes both flags from the store (so the first click always changes what is
  // stored), then draws the icons.
  void Start() override;
  // Offers the vibration switch only where the platform can vibrate.
  void OnEnable() override;
  // Draws both icons from the stored switches.
  void SetImages();
  // The vibration button.
  void OnHapticClick();
  // The sound button.
  void OnAudioClick();
  // Flips the vibration flag and stores the state it had before the flip.
  void SetHaptic();
  // Flips the sound flag and stores the state it had before the flip.
  void SetAudio();
  // Opens or closes the list of languages.
  void ToggleLanguageList(bool open);
  // The player picked a language from the list: stored, in use on every screen at
  // once, and the list closes.
  void PickLanguage(const std::string& tag);
  void Update() override;
  // The list closes with the screen.
  void OnDisable() override;

 private:
  void ShowVibrationSwitch();
};
