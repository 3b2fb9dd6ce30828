// The settings screen: two switches for sound and vibration and their icons.
#pragma once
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

 private:
  void ShowVibrationSwitch();
};
