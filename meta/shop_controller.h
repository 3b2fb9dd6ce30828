// The gem shop: gems for watched rewarded adverts, with price labels and a counter.
#pragma once
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"

class ShopController : public eng::Component {
 public:
  std::vector<int> itemPrices;                 // scene: whole rupees
  std::vector<eng::Ref<eng::Text>> itemPricesTxts;  // scene
  std::vector<int> rewardToGive;               // scene; not read
  eng::Ref<eng::Text> gemsText;                // scene

  // Writes the labels once.
  void Start() override { InitializeUI(); }
  // Writes the gem counter and the "Rs. " price labels.
  void InitializeUI();
  // Watches a rewarded advert, then credits the gems only if the reward was earned.
  void AddGemsThroughReward(int gemsToAdd = 0);
  // Credits the gems now and refreshes every gem counter.
  void AddGems(int gemsToAdd = 0);
  // Does nothing.
  void AddGemsToAd() {}
};
