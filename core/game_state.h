// The game states and power-up modes.
#pragma once

enum class GameStates : int {
  Loading = 0,
  Ready = 1,
  Running = 2,
  LevelComplete = 3,
  LevelFailed = 4,
  powerUpState = 5,
  toturiolState = 6,
};

enum class PowerUps : int {
  none = 0,
  shuffle = 1,
  swapping = 2,
  bustBlock = 3,
};

// The enumerator's name ("Running", "bustBlock"), for logs and dumps.
const char* ToString(GameStates s);
const char* ToString(PowerUps p);
