// The gem shop: gems for watched rewarded adverts, with price labels and a counter.
#pragma once
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"

class ShopController : public eng::Component {
 public:
  std::vector<int> itemPrices;                 // scene: whole rupees
  std::vector<eng::Ref<eng::Text>> itemPricesTxts;  // scene
  std::vector<int> rewardToGive;               // scene: gems of item i
  std::vector<int> videosToWatch;              // scene: videos item i takes; 0 or absent: a priced item
  eng::Ref<eng::Text> gemsText;                // scene

  // Writes the labels once.
  void Start() override { InitializeUI(); }
  // Writes the gem counter and each item's label: the videos it takes (and how many
  // are watched), or its "Rs. " price when it takes none.
  void InitializeUI();
  // Watches one rewarded advert towards item i; the video that completes the item
  // credits its gems and starts it again.
  void WatchVideoForItem(int item);
  // Videos watched so far towards item i.
  int VideosWatched(int item) const;
  // Watches a rewarded advert, then credits the gems only if the reward was earned.
  void AddGemsThroughReward(int gemsToAdd = 0);
  // Credits the gems now and refreshes every gem counter.
  void AddGems(int gemsToAdd = 0);
  // Does nothing.
  void AddGemsToAd() {}

 private:
  int VideosFor(size_t item) const;
  std::vector<int> watched_;  // per item, since the scene loaded
};
