// The pulse kinds the game asks the platform's haptics for (eng::Platform::vibrate).
#pragma once
#include "engine/platform.h"

enum class HapticTypes { LightImpact };

// The platform's kind for a game kind.
inline eng::HapticKind ToPlatform(HapticTypes type) {
  switch (type) {
    case HapticTypes::LightImpact: return eng::HapticKind::LightImpact;
  }
  return eng::HapticKind::LightImpact;
}
