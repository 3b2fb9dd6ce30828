/*
 * Sends a pulse to the platform and counts it, reading the stored switch each time, so a change of
 * the switch holds from the next pulse.
 */
#include "economy/haptic_controller.h"

#include "core/keys.h"

void HapticController::Awake() { instance = this; }

void HapticController::PlayHaptic(HapticTypes type) {
  if (GetHapticStatus() == 1 || !CanVibrate()) return;
  world().platform()->vibrate(ToPlatform(type));
  ++pulseCount;
}

bool HapticController::CanVibrate() { return world().platform()->canVibrate(); }

int HapticController::GetHapticStatus() { return world().store().GetInt(keys::isHaptic, 0); }

void HapticController::SetHapticStatus(int status) { world().store().SetInt(keys::isHaptic, status); }
