// The game-state singleton: the current state, the waiting power-up, the display
// name, the tutorial switch and the best block exponent.
#pragma once
#include <string>

#include "core/game_state.h"
#include "engine/world.h"

class GameManager : public eng::Component {
 public:
  static inline eng::Service<GameManager> instance;

  std::string userName;
  GameStates gameState = GameStates::Loading;  // scene
  PowerUps powerUps = PowerUps::none;          // scene
  int gameScene = 1;                           // scene; not read
  bool isToturial = false;                     // scene

  void Awake() override;
  // Makes or loads the display name.
  void Start() override;

  // Lets the board take chains.
  void GameStart();
  // From Running only; `delay` has no effect.
  void LevelComplete(float delay);
  void LevelFailed(float delay);
  // The best block's exponent H ("highestBaseID", default 4).
  int GetHighestID();
  void SetHighestID(int id);
  // The power-up buttons: 100 gems enter the swap / bomb mode; fewer open the shop.
  void Swappig();
  void BustBlock();
};
