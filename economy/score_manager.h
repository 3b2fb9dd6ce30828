// The running score: adds each merge times the multiplier, stores it as text and
// shows it abbreviated in the score label and as the crowns.
#pragma once
#include <string>

#include "engine/world.h"

class ScoreManager : public eng::Component {
 public:
  static inline eng::Service<ScoreManager> instance;
  double score = 0;
  float levelUpRewardAmount = 2;  // scene; not read

  void Awake() override;
  // Adds `add` times the board's multiplier, stores and shows the score.
  void UpdateScore(double add);
  // Restores the stored score and shows it.
  void Init();
  // Stores 0 under "extraBigNumberAddition".
  void ResetExtraBigNumberAddition();

  // The display text of a score: "512", "1K", "1.02K", "MAX" when too big to show.
  static std::string DisplayText(double score);
};
