// The stored balances: gems (a count) and crowns (the score's display text).
#pragma once
#include <string>

#include "engine/world.h"

class EconomyManager : public eng::Component {
 public:
  static inline eng::Service<EconomyManager> instance;

  void Awake() override;
  // The gem balance.
  int GetCurrentGems();
  // Adds `valueToAdd` (negative spends) to the gem balance.
  void SetTotalGems(int valueToAdd);
  // The crowns text.
  std::string GetCurrentCrowns();
  // Stores the crowns text.
  void SetTotalCrowns(std::string valueToSet);
};
