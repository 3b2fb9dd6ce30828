// The daily reward: seven days of gems, one claim per local calendar day. A missed
// day starts the streak again at day one; only a claim locks the gift, so setting
// the clock back never allows a second claim and a clock once seen ahead (without a
// claim) and then set right shows today's true state.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui.h"
#include "engine/world.h"

// The local calendar day as a running day number.
class DayClock {
 public:
  virtual ~DayClock() = default;
  virtual int64_t Today() = 0;
};

class DailyRewardController : public eng::Component {
 public:
  static constexpr int kDays = 7;
  std::array<int, kDays> rewards{20, 30, 40, 50, 75, 100, 200};  // scene: gems of each day
  std::array<eng::Ref<eng::GameObject>, kDays> dayTiles;         // scene: "Done" and "Today" marks inside
  eng::Ref<eng::Button> claimButton;                             // scene
  eng::Ref<eng::Text> claimText;                                 // scene: the claim button's label
  eng::Ref<eng::Text> statusText;                                // scene
  std::shared_ptr<DayClock> clock;  // none: the platform's calendar (Platform::localDay)

  // Refreshes the tiles and the button each time the panel is shown.
  void OnEnable() override { Refresh(); }
  // The claim button: stores the claim, then credits the gems and shows it.
  void Claim();
  // Whether today's reward can be claimed.
  bool CanClaim();
  // The day (1..7) that a claim today would pay.
  int DayToClaim();
  void Refresh();

 private:
  int64_t SeeToday();
};
