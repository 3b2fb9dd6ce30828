// The game's facade over the analytics client: level progression events and hooks.
#pragma once
#include <memory>

#include "engine/world.h"
#include "services/analytics_client.h"

class AnalyticsController : public eng::Component {
 public:
  static inline eng::Service<AnalyticsController> instance;
  // The client events go to; on creation a JsonlAnalyticsClient over the platform's
  // analytics folder.
  std::shared_ptr<AnalyticsClient> client;

  // Registers the instance, makes the client and initialises it.
  void Awake() override;

  // Asks the client to initialise again.
  void Initialize();
  // Reports "LevelStart" with the displayed level number.
  void OnPlayAnalytics();
  // Reports "LevelComplete" with the displayed level number.
  void LevelCompleteAnalytics();
  // Reports "LevelFail" with the displayed level number.
  void LevelFailedAnalytics();
  // Called when the shop panel is shown or hidden; no behaviour.
  void OnShopOpened() {}
  // No behaviour.
  void OnShopClosed() {}
  // No behaviour.
  void NewBlockPanelOpened() {}
  // No behaviour.
  void RewardedWatchFromShop() {}
  // No behaviour.
  void RewardedCloseNoThanks() {}

 private:
  void Send(ProgressionStatus status, const char* label1);
};
