// The idle hint: after a few seconds in play without a touch, a finger traces the first
// few blocks of the legal chain that makes the biggest block, leaving a light trail,
// every few seconds until the next touch. Never in the tutorial, never while a panel
// covers the board.
#pragma once
#include <vector>

#include "engine/sprite.h"
#include "engine/world.h"

class NodeController;

class IdleHint : public eng::Component {
 public:
  static inline eng::Service<IdleHint> instance;
  eng::Ref<eng::SpriteRenderer> finger;  // scene: drawn over the blocks, its tip at its centre
  eng::Ref<eng::LineRenderer> trail;     // scene: from the first block to the finger
  float idleSeconds = 5;      // without input before the hint shows
  size_t blocksShown = 4;     // the chain's first blocks the finger traces
  float pressSeconds = 0.3f;  // the finger pressing on the first block
  float stepSeconds = 0.45f;  // from one block to the next
  float holdSeconds = 0.5f;   // resting on the last block
  float restSeconds = 1.2f;   // hidden between two traces
  float pressScale = 1.25f;   // the finger's size as it comes down
  static constexpr double kStepsPerSecond = 20;  // positions of the finger a second

  void Awake() override;
  // Counts idle time, picks the chain, moves the finger along it; stops on a touch.
  void Update() override;
  // Hides the finger and the trail.
  void OnDisable() override;
  // The blocks the hint is showing now (empty when none).
  const std::vector<eng::Ref<NodeController>>& showing() const { return shown_; }

 private:
  void Stop();
  void Draw(double at);
  double idle_ = 0;
  double phase_ = 0;
  std::vector<eng::Ref<NodeController>> shown_;
};
