// The idle hint: after a few seconds in play without a touch, the legal chain that
// makes the biggest block breathes gently every few seconds until the next touch. Never in the tutorial,
// never while a panel covers the board.
#pragma once
#include <vector>

#include "engine/world.h"

class NodeController;

class IdleHint : public eng::Component {
 public:
  static inline eng::Service<IdleHint> instance;
  float idleSeconds = 5;     // without input before the hint shows
  float pulseSeconds = 1.1f;  // one breath of the pulse
  float restSeconds = 1.5f;   // still between breaths
  static constexpr double kStepsPerSecond = 12;  // steps of the breath
  float pulseScale = 0.12f;   // how much the blocks grow at the top of a breath

  void Awake() override;
  // Counts idle time, picks the chain, pulses it; stops on a touch.
  void Update() override;
  // Puts the blocks back to their rest size.
  void OnDisable() override;
  // The blocks the hint is showing now (empty when none).
  const std::vector<eng::Ref<NodeController>>& showing() const { return shown_; }

 private:
  void Stop();
  double idle_ = 0;
  double phase_ = 0;
  std::vector<eng::Ref<NodeController>> shown_;
};
