#include "ui/level_manager.h"

#include "core/keys.h"

eng::Ref<LevelManager> LevelManager::instance;

void LevelManager::Awake() { instance = this; }

void LevelManager::Init() { levelno = world().store().GetInt(keys::levelno, 0); }
