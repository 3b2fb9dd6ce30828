// Haptic pulses, unless the player switched vibration off ("isHaptic" 1).
#pragma once
#include <memory>

#include "economy/haptics.h"
#include "engine/world.h"

class HapticController : public eng::Component {
 public:
  static inline eng::Service<HapticController> instance;
  bool canPlayHaptic = true;  // scene; not read
  std::shared_ptr<HapticsDevice> device = std::make_shared<NoHaptics>();
  int pulseCount = 0;  // pulses sent to the device

  void Awake() override;
  // One pulse of the given kind unless vibration is off.
  void PlayHaptic(HapticTypes type = HapticTypes::LightImpact);
  // The stored switch: 1 means off.
  int GetHapticStatus();
  // Stores the switch.
  void SetHapticStatus(int status);
};
