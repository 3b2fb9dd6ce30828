#include "economy/economy_manager.h"

#include "core/keys.h"

eng::Ref<EconomyManager> EconomyManager::instance;

void EconomyManager::Awake() { instance = this; }

int EconomyManager::GetCurrentGems() { return world().store().GetInt(keys::totalGems, 0); }

void EconomyManager::SetTotalGems(int valueToAdd) {
  world().store().SetInt(keys::totalGems, valueToAdd + GetCurrentGems());
}

std::string EconomyManager::GetCurrentCrowns() { return world().store().GetString(keys::totalCrowns, "0"); }

void EconomyManager::SetTotalCrowns(std::string valueToSet) {
  world().store().SetString(keys::totalCrowns, valueToSet);
}
