// A line over every screen while the game's progress can't be saved (a full disk, a
// read-only folder), shown once each time saving starts to fail. While saving fails it
// also asks the store to try again now and then, so that space coming back is noticed
// without a new change.
#pragma once
#include <functional>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"

class StorageNotice : public eng::Component {
 public:
  static constexpr double kShownFor = 6;     // seconds the line stays up
  static constexpr double kRetryEvery = 2;   // seconds between two tries while saving fails
  std::function<std::string()> problem;      // why saving fails now; empty while it works
  std::function<void()> retry;               // tries the owed writes again
  eng::Ref<eng::GameObject> banner;
  eng::Ref<eng::Text> text;

  void Update() override;

 private:
  bool failing_ = false;  // the line was shown for this spell of failures
  double hideAt_ = 0;
  double nextRetry_ = 0;
};

namespace scenes {
// Adds the notice, kept across scene loads, reading the store's state through `problem`.
void addStorageNotice(eng::World& w, std::function<std::string()> problem, std::function<void()> retry);
}  // namespace scenes
