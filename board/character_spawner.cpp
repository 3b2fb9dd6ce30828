#include "board/character_spawner.h"

#include <algorithm>

#include "board/game_controller.h"
#include "board/level_manager.h"
#include "board/node_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/saved_board.h"
#include "engine/tween.h"

namespace {

constexpr float kDropSeconds = 0.5f;
constexpr float kFirstSlideSeconds = 0.5f;
constexpr float kSlideStep = 0.02f;
constexpr double kRefillGap = 0.05;

}  // namespace

void CharacterSpawner::Start() { StartSpawning(); }

void CharacterSpawner::OnApplicationPause(bool /*paused*/) {
  SaveBoard();
  world().log("--------------Pause-------------");
}

void CharacterSpawner::OnApplicationQuit() { SaveBoard(); }

std::vector<int> CharacterSpawner::Ids() {
  std::vector<int> ids;
  for (int i = 0; i < gameObject().childCount(); ++i)
    if (auto* node = gameObject().child(i)->getComponent<NodeController>()) ids.push_back(node->baseId);
  return ids;
}

void CharacterSpawner::HoldSnapshot() { held_ = Ids(); }

void CharacterSpawner::SaveBoard() {
  eng::SettingsStore& store = world().store();
  eng::StoreBatch batch(store);  // the column in one transaction (the world batches all columns at pause and quit)
  std::vector<int> ids = held_ ? *held_ : Ids();
  GameManager* gm = GameManager::instance.get();
  bool ended = !gm || gm->isToturial || gm->gameState == GameStates::LevelFailed ||
               gm->gameState == GameStates::LevelComplete;
  // A fresh board's blocks draw their numbers after their creation: until the first
  // fill has landed only a board that came back from the store is worth keeping.
  if (!ended && FirstFillLanded()) return saved_board::WriteColumn(store, gameObject().name, ids);
  if (ended) saved_board::Clear(store);  // nothing to come back to
  for (size_t i = 0; i < ids.size(); ++i) store.SetInt(keys::ColumnKey(gameObject().name, static_cast<int>(i)), ids[i]);
}

eng::GameObject* CharacterSpawner::CreateBlock() {
  if (!LevelManager::instance) return nullptr;
  return world().instantiate(LevelManager::instance->characterTemplate, &gameObject());
}

void CharacterSpawner::StartSpawning() {
  eng::SettingsStore& store = world().store();
  if (store.HasKey(keys::isFirstInit)) store.DeleteKey(keys::isFirstInit);  // an absent key needs no write
  isFirstInit = false;
  if (store.GetInt(keys::isFirstInit, 0) == 0) isFirstInit = true;

  // The board saved by the last session, when there is one: its blocks come back in
  // their places and only what it lacked is drawn afresh.
  std::vector<int> saved;
  if (GameController* board = GameController::instance.get())
    if (const auto& columns = board->SavedBoard()) {
      for (size_t c = 0; c < board->characterSpawners.size(); ++c)
        if (board->characterSpawners[c].get() == this && c < columns->size()) saved = (*columns)[c];
    }

  spawnNumbers = totalNumberOfCharactors - gameObject().childCount();
  firstFill_ = 0;
  if (spawnNumbers <= 0) return;
  eng::Ref<CharacterSpawner> self(this);
  for (int i = 0; i < spawnNumbers; ++i) {
    eng::GameObject* block = CreateBlock();
    if (block) {
      ++firstFill_;
      // The whole column comes down together from one column height above its slots,
      // each block a slot apart, so none covers another on the way.
      block->transform().localPosition = {0, firstPosition + kSlotSpacing * static_cast<float>(totalNumberOfCharactors), 0};
      if (auto* node = block->getComponent<NodeController>()) {
        if (static_cast<size_t>(i) < saved.size()) node->Init(saved[static_cast<size_t>(i)], false);
        else node->Init(0, isFirstInit);
      }
      totalObjects.emplace_back(block);
      eng::Ref<eng::GameObject> blockRef(block);
      world().tweens().moveLocalY(block, firstPosition, kDropSeconds).onComplete([self, blockRef] {
        if (self && blockRef) self->positions.push_back(blockRef->transform().localPosition);
      });
    }
    firstPosition += kSlotSpacing;
  }
}

void CharacterSpawner::Spawning() {
  if (once) return;
  if (gameObject().childCount() == totalNumberOfCharactors) return;
  if (!isActiveAndEnabled()) return;  // a routine cannot run here; stay idle
  once = true;
  StartCoroutine(Spawn());
}

eng::Routine CharacterSpawner::Spawn() {
  RefreshPositions();
  spawnNumbers = totalNumberOfCharactors - gameObject().childCount();
  int i = 0;
  while (i < spawnNumbers) {
    co_await eng::Wait{kRefillGap};
    if (eng::GameObject* block = CreateBlock()) {
      StackAboveTop(*block);
      if (auto* node = block->getComponent<NodeController>())
        node->Init(GameController::RandomSpawnId(world()), false);
      totalObjects.emplace_back(block);
    }
    ++i;
  }
  RefreshPositions();
  if (GameController::instance) GameController::instance->SetNodes();
  once = false;
  SaveBoard();  // the refill drawn: the column is saved whole again (the move saved the rest)
}

void CharacterSpawner::StackAboveTop(eng::GameObject& block) {
  // The new block waits at its entry height, or a slot above the block below it when
  // that one is higher still (an earlier new block, or one still sliding), so blocks
  // queued for the top never lie on each other.
  int index = block.siblingIndex();
  if (index <= 0) return;
  float below = gameObject().child(index - 1)->transform().localPosition.y;
  float& y = block.transform().localPosition.y;
  y = std::max(y, below + kSlotSpacing);
}

void CharacterSpawner::RefreshPositions() {
  totalObjects.clear();
  timeToMove = kFirstSlideSeconds;
  for (int j = 0; j < gameObject().childCount(); ++j) totalObjects.emplace_back(gameObject().child(j));
  for (int j = 0; j < gameObject().childCount(); ++j) {
    // A child without a slot (the first drop has not ended) stays where it is.
    if (j < static_cast<int>(positions.size()))
      world().tweens().moveLocalY(gameObject().child(j), positions[j].y, timeToMove);
    timeToMove -= kSlideStep;
  }
}
