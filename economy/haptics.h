// The platform's haptics: one short pulse of the light-impact kind.
#pragma once

// The pulse kinds the game asks for.
enum class HapticTypes { LightImpact };

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  // One short light pulse.
  virtual void LightImpact() = 0;
};

// Desktop: no vibration motor.
class NoHaptics : public HapticsDevice {
 public:
  void LightImpact() override {}
};
