/*
 * Keeps the game's state and display name, and passes the best block exponent straight to and from
 * the store, so no copy here can go stale. Play starts from whatever state is current, but a level
 * can end only while it is running. The power-up buttons change nothing themselves: they send an
 * event carrying this object, and its receiver sets the state and mode on it.
 */
#include "core/game_manager.h"

#include "core/events.h"
#include "core/keys.h"
#include "core/stored_values.h"

const char* ToString(GameStates s) {
  switch (s) {
    case GameStates::Loading: return "Loading";
    case GameStates::Ready: return "Ready";
    case GameStates::Running: return "Running";
    case GameStates::LevelComplete: return "LevelComplete";
    case GameStates::LevelFailed: return "LevelFailed";
    case GameStates::powerUpState: return "powerUpState";
    case GameStates::toturiolState: return "toturiolState";
  }
  return "?";
}

const char* ToString(PowerUps p) {
  switch (p) {
    case PowerUps::none: return "none";
    case PowerUps::shuffle: return "shuffle";
    case PowerUps::swapping: return "swapping";
    case PowerUps::bustBlock: return "bustBlock";
  }
  return "?";
}

void GameManager::Awake() {
  instance = this;
  stored::HealAll(world());
}

void GameManager::Start() {
  eng::SettingsStore& store = world().store();
  if (store.GetInt(keys::isUserNameSet, 0) != 0) {
    userName = store.GetString(keys::currentUserName, "ooo");
    return;
  }
  std::string name = "Guest ";
  // Each draw has three digits, so 111, 507 and 842 give "Guest 111507842".
  for (int i = 0; i < 3; ++i) name += std::to_string(world().random().range(111, 999));
  userName = name;
  eng::StoreBatch batch(store);  // the name and the mark that it is set go together
  store.SetString(keys::currentUserName, userName);
  store.SetInt(keys::isUserNameSet, 1);
}

void GameManager::GameStart() { gameState = GameStates::Running; }

void GameManager::LevelComplete(float) {
  // In any other state the call is dropped, so a failed level cannot turn complete and a power-up
  // mode is not cut short.
  if (gameState == GameStates::Running) gameState = GameStates::LevelComplete;
}

void GameManager::LevelFailed(float) {
  if (gameState == GameStates::Running) gameState = GameStates::LevelFailed;
}

void GameManager::Swappig() { world().events().send(PowerUpAsked{*this, PowerUps::swapping}); }

void GameManager::BustBlock() { world().events().send(PowerUpAsked{*this, PowerUps::bustBlock}); }

int GameManager::GetHighestID() { return stored::Get(world(), stored::highestBaseID); }

void GameManager::SetHighestID(int id) { stored::Set(world(), stored::highestBaseID, id); }
