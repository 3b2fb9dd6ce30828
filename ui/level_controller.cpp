/*
 * Keeps the level number and coins in the world's store and mirrors them in the labels. Finishing
 * or failing a level clears the saved board at once and shows its panel after a delay through
 * Invoke. Panels go through UiManager when it exists and are otherwise switched directly.
 */
#include "ui/level_controller.h"

#include <string>

#include "core/game_manager.h"
#include "core/saved_board.h"
#include "core/strings.h"
#include "core/stored_values.h"
#include "engine/numtext.h"
#include "ui/ui_manager.h"

void LevelController::Awake() { instance = this; }

void LevelController::StartGame() {
  levelNo = stored::Get(world(), stored::levelno);
  // The stored number counts from 0: 4 is shown as level 5.
  if (levelText) levelText->text = tr("game.level", fmt::arg("level", levelNo + 1));
  if (coinText) coinText->text = eng::formatN(stored::Get(world(), stored::coins), 0);
  if (loading) loading->setActive(false);
}

void LevelController::ResetAll() {}

void LevelController::Restart() {
  saved_board::Clear(world().store());  // a restart deals a fresh board
  world().loadScene(0);
}

void LevelController::Continue() { Restart(); }

void LevelController::LevelComplete() {
  // Stored before the 3 s delay, so progress doesn't depend on the panel appearing; levelNo and
  // its label follow at the next StartGame.
  stored::Add(world(), stored::levelno, 1);
  // The board is over: play stops and the next board starts fresh.
  if (GameManager* gm = GameManager::instance.get()) gm->LevelComplete(0);
  saved_board::Clear(world().store());
  Invoke([this] { LevelCompleteDelay(); }, 3.0f);
}

namespace {
void Show(const eng::Ref<eng::GameObject>& panel, bool on) {
  UiManager* ui = UiManager::instance.get();
  if (ui && on) ui->Open(panel, false);
  else if (ui) ui->Close(panel);
  else if (panel) panel->setActive(on);
}
}  // namespace

void LevelController::LevelCompleteDelay() { Show(panel_LC, true); }

void LevelController::LevelFailed() {
  saved_board::Clear(world().store());  // the board is over: the next one starts fresh
  Invoke([this] { LevelFailedDelay(); }, 2.0f);
}

void LevelController::LevelFailedDelay() {
  Show(panel_LC, false);
  Show(panel_LF, true);
}

void LevelController::LoadSceneAfterWait() {
  if (levelSequence.empty()) {
    world().warn("LevelController: levelSequence is empty");
    return;
  }
  int count = static_cast<int>(levelSequence.size());
  int level = stored::Get(world(), stored::levelno);
  // Wraps round the list, also for a negative number: with 3 entries, level 7 gives index 1 and
  // level -1 gives 2.
  world().loadScene(levelSequence[((level % count) + count) % count]);
}

void LevelController::AddCoinsAnimation(int noOfCoinsToAdd, float duration) {
  StartCoroutine(AddCoins(noOfCoinsToAdd, duration));
}

eng::Routine LevelController::AddCoins(int noOfCoins, float duration) {
  float elapsed = 0;
  const int before = stored::Get(world(), stored::coins);
  // The full sum is stored before the counting starts, so a routine cut short leaves only the
  // label behind, not the balance.
  const int after = stored::Add(world(), stored::coins, noOfCoins);
  while (elapsed < duration) {
    float shown = eng::lerp(static_cast<float>(before), static_cast<float>(after), elapsed / duration);
    if (coinText) coinText->text = eng::formatN(shown, 0);
    elapsed += world().deltaTime();
    co_await eng::NextFrame{};
  }
  // Lands on the exact balance, since the loop can end short of it; a duration of 0 comes straight
  // here.
  if (coinText) coinText->text = eng::formatN(after, 0);
}
