// What core tells the folders above it, as events of the world (the rule is in
// engine/service.h).
#pragma once
#include "core/game_state.h"

class GameManager;

// A power-up button was pressed (GameManager::Swappig, BustBlock): the chain's
// selection controller buys the mode, or opens the shop.
struct PowerUpAsked {
  GameManager& gm;
  PowerUps mode;
};
