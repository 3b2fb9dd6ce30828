#include "board/level_manager.h"

#include "core/stored_values.h"

void LevelManager::Awake() { instance = this; }

void LevelManager::Init() { levelno = stored::Get(world(), stored::levelno); }
