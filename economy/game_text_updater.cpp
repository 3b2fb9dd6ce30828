/*
 * Writes the gem and crown balances into the currency labels at Start and at each call of
 * UpdateGameEconomyText. It does not watch the store, so the labels stay old after a change until
 * that method is called.
 */
#include "economy/game_text_updater.h"

#include <string>

#include "core/keys.h"
#include "core/stored_values.h"
#include "economy/economy_manager.h"

void GameTextUpdater::Start() { UpdateGameEconomyText(); }

void GameTextUpdater::UpdateGameEconomyText() {
  // Without the manager the same keys are read directly.
  EconomyManager* economy = EconomyManager::instance.get();
  // Both ways end in stored::Get, so the label shows a value in range.
  const int gems = economy ? economy->GetCurrentGems() : stored::Get(world(), stored::totalGems);
  const std::string crowns =
      economy ? economy->GetCurrentCrowns() : world().store().GetString(keys::totalCrowns, "0");
  const std::string gemsLabel = std::to_string(gems);
  if (gemsText) gemsText->text = gemsLabel;
  if (crownsText) crownsText->text = crowns;
  if (bestScoreFromProfile) bestScoreFromProfile->text = crowns;
  if (gemsTextFromDoubleBlock) gemsTextFromDoubleBlock->text = gemsLabel;
  if (gemsTextFromShop) gemsTextFromShop->text = gemsLabel;
}
