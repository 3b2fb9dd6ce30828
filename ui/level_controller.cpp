#include "ui/level_controller.h"

#include <string>

#include "core/strings.h"
#include "core/stored_values.h"
#include "engine/numtext.h"

eng::Ref<LevelController> LevelController::instance;

void LevelController::Awake() { instance = this; }

void LevelController::StartGame() {
  levelNo = stored::Get(world(), stored::levelno);
  if (levelText) levelText->text = tr("game.level", fmt::arg("level", levelNo + 1));
  if (coinText) coinText->text = eng::formatN(stored::Get(world(), stored::coins), 0);
  if (loading) loading->setActive(false);
}

void LevelController::ResetAll() {}

void LevelController::Restart() { world().loadScene(0); }

void LevelController::Continue() { Restart(); }

void LevelController::LevelComplete() {
  stored::Add(world(), stored::levelno, 1);
  Invoke([this] { LevelCompleteDelay(); }, 3.0f);
}

void LevelController::LevelCompleteDelay() {
  if (panel_LC) panel_LC->setActive(true);
}

void LevelController::LevelFailed() {
  Invoke([this] { LevelFailedDelay(); }, 2.0f);
}

void LevelController::LevelFailedDelay() {
  if (panel_LC) panel_LC->setActive(false);
  if (panel_LF) panel_LF->setActive(true);
}

void LevelController::LoadSceneAfterWait() {
  if (levelSequence.empty()) {
    world().warn("LevelController: levelSequence is empty");
    return;
  }
  int count = static_cast<int>(levelSequence.size());
  int level = stored::Get(world(), stored::levelno);
  world().loadScene(levelSequence[((level % count) + count) % count]);
}

void LevelController::AddCoinsAnimation(int noOfCoinsToAdd, float duration) {
  StartCoroutine(AddCoins(noOfCoinsToAdd, duration));
}

eng::Routine LevelController::AddCoins(int noOfCoins, float duration) {
  float elapsed = 0;
  const int before = stored::Get(world(), stored::coins);
  const int after = stored::Add(world(), stored::coins, noOfCoins);
  while (elapsed < duration) {
    float shown = eng::lerp(static_cast<float>(before), static_cast<float>(after), elapsed / duration);
    if (coinText) coinText->text = eng::formatN(shown, 0);
    elapsed += world().deltaTime();
    co_await eng::NextFrame{};
  }
  if (coinText) coinText->text = eng::formatN(after, 0);
}
