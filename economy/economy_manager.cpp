/*
 * Reads and writes the gem and crown balances in the world's store and keeps no copy of them.
 */
#include "economy/economy_manager.h"

#include "core/keys.h"
#include "core/stored_values.h"

void EconomyManager::Awake() { instance = this; }

int EconomyManager::GetCurrentGems() { return stored::Get(world(), stored::totalGems); }

// Spending more than the balance leaves 0: 3 gems and -5 store 0.
void EconomyManager::SetTotalGems(int valueToAdd) {
  stored::Add(world(), stored::totalGems, valueToAdd);
}

std::string EconomyManager::GetCurrentCrowns() { return world().store().GetString(keys::totalCrowns, "0"); }

void EconomyManager::SetTotalCrowns(std::string valueToSet) {
  world().store().SetString(keys::totalCrowns, valueToSet);
}
