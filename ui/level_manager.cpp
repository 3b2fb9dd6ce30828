/*
 * Awake only publishes the instance; the stored level reaches levelno through Init.
 */
#include "ui/level_manager.h"

#include "core/stored_values.h"

eng::Ref<LevelManager> LevelManager::instance;

void LevelManager::Awake() { instance = this; }

void LevelManager::Init() { levelno = stored::Get(world(), stored::levelno); }
