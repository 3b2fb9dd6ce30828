// The tutorial: prepared batches of blocks shown one after another, one per merge.
#pragma once
#include <vector>

#include "engine/world.h"

class ToturiolController : public eng::Component {
 public:
  int totalTutorialSteps = 0;                    // scene: index of the batch shown last
  std::vector<eng::Ref<eng::GameObject>> batches;  // scene: in step order

  // Hides every batch and shows the next one.
  void EnableNextBatch();
};
