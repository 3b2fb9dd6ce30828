// Copies the gem balance and the crowns text into the currency labels.
#pragma once
#include "engine/ui.h"
#include "engine/world.h"

class GameTextUpdater : public eng::Component {
 public:
  eng::Ref<eng::Text> gemsText;                 // scene
  eng::Ref<eng::Text> crownsText;               // scene
  eng::Ref<eng::Text> gemsTextFromDoubleBlock;  // scene
  eng::Ref<eng::Text> gemsTextFromShop;         // scene
  eng::Ref<eng::Text> bestScoreFromProfile;     // scene

  // Runs UpdateGameEconomyText.
  void Start() override;
  // Writes the balances into every label that is set.
  void UpdateGameEconomyText();
};
