// Ends the level when the board has no legal chain left and the gems don't cover a
// power-up: the level-failed panel then offers a fresh board.
#pragma once
#include "engine/world.h"

class OutOfMoves : public eng::Component {
 public:
  float checkEvery = 0.5f;  // seconds between two looks at the board

  void Update() override;

 private:
  double nextCheck_ = 0;
};
