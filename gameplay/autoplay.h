// A bot that plays as a person would, through the pointer only: it finds a legal
// chain on the visible board, drags across it and releases; with no chain left it
// buys a bomb and blows up a block; when a panel holds the board it presses that
// panel's buttons. With a fixed seed it plays the same game.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/world.h"

class AutoPlayer : public eng::Component {
 public:
  explicit AutoPlayer(uint32_t seed = 7) : rng_(seed) {}
  void Update() override;

  int drags() const { return drags_; }
  int buttonPresses() const { return presses_; }
  int bombs() const { return bombs_; }

  // Words in the names of buttons the bot will press when the board is held, in order
  // of preference; links and restarts are never pressed.
  static const std::vector<const char*>& PreferredButtons();

 private:
  bool PressAPanelButton();
  bool PressButtonNamed(const char* word);
  bool StartADrag();
  bool BombABlock();
  void Tap(eng::Vec2 at);
  int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  std::mt19937 rng_;
  std::vector<eng::Vec2> path_;  // screen points still to visit while dragging
  int cooldown_ = 30;            // frames to wait before the next action
  int drags_ = 0, presses_ = 0, bombs_ = 0;
  bool pressed_ = false;
};
