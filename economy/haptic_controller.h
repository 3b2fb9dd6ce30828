// Haptic pulses through the platform's haptics, unless the player switched vibration
// off ("isHaptic" 1).
#pragma once
#include "economy/haptics.h"
#include "engine/world.h"

class HapticController : public eng::Component {
 public:
  static inline eng::Service<HapticController> instance;
  bool canPlayHaptic = true;  // scene; not read
  int pulseCount = 0;  // pulses sent to the platform

  void Awake() override;
  // One pulse of the given kind unless vibration is off or nothing here can vibrate.
  void PlayHaptic(HapticTypes type = HapticTypes::LightImpact);
  // Whether this platform can vibrate at all (the settings screen shows the switch).
  bool CanVibrate();
  // The stored switch: 1 means off.
  int GetHapticStatus();
  // Stores the switch.
  void SetHapticStatus(int status);
};
