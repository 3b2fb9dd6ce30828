#include "board/toturiol_controller.h"

void ToturiolController::EnableNextBatch() {
  ++totalTutorialSteps;
  for (auto& batch : batches)
    if (batch) batch->setActive(false);
  // Past the last batch there is nothing to show.
  if (totalTutorialSteps >= 0 && totalTutorialSteps < static_cast<int>(batches.size()))
    if (auto& next = batches[static_cast<size_t>(totalTutorialSteps)]) next->setActive(true);
}
