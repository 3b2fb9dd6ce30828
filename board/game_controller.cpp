#include "board/game_controller.h"

#include <algorithm>
#include <cstdint>

#include "board/board_model.h"
#include "board/events.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/saved_board.h"
#include "core/stored_values.h"
#include "engine/physics.h"
#include "engine/tween.h"

// The stored best block and the spawn window end where the model's numbers end.
static_assert(board::kMaxExponent == stored::kMaxFrontId - 1);

namespace {

constexpr float kInitDelay = 0.2f;
constexpr int kShuffleRowLength = 5;
constexpr float kShuffleBottom = -9.74f;
constexpr float kShuffleRowGap = 2.f;

// The best block's exponent, through the game-state singleton when there is one.
int HighestId(eng::World& w) {
  return GameManager::instance ? GameManager::instance->GetHighestID() : stored::Get(w, stored::highestBaseID);
}

void SetHighestId(eng::World& w, int id) {
  if (GameManager::instance)
    GameManager::instance->SetHighestID(id);
  else
    stored::Set(w, stored::highestBaseID, id);
}

void SetBodies(const std::vector<eng::Ref<NodeController>>& list, eng::BodyType type) {
  for (auto& node : list)
    if (node)
      if (auto* body = node->gameObject().getComponent<eng::Rigidbody2D>()) body->bodyType = type;
}

}  // namespace

void GameController::Awake() { instance = this; }

void GameController::Start() { Init(); }

void GameController::Init() {
  baseId_Incremental = stored::Get(world(), stored::baseId_Incremental);
  scoreMultipler = stored::Get(world(), stored::scoreMultipler);
  Invoke([this] { InitDelay(); }, kInitDelay);
}

const std::optional<std::vector<std::vector<int>>>& GameController::SavedBoard() {
  if (savedRead_) return saved_;
  savedRead_ = true;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->isToturial) return saved_;  // the tutorial starts again with its own boards
  std::vector<std::string> names;
  int capacity = 0;
  for (auto& column : characterSpawners)
    if (CharacterSpawner* c = column.get()) {
      names.push_back(c->gameObject().name);
      capacity = std::max(capacity, c->totalNumberOfCharactors);
    }
  saved_ = saved_board::Read(world(), names, capacity);
  return saved_;
}

void GameController::InitDelay() {
  world().store().SetInt(keys::isFirstInit, 1);
  SetNodes();
}

void GameController::SetNodes() {
  allNodes.clear();
  for (auto& column : characterSpawners) {
    if (!column) continue;
    eng::GameObject& obj = column->gameObject();
    for (int i = 0; i < obj.childCount(); ++i)
      if (auto* node = obj.child(i)->getComponent<NodeController>()) allNodes.emplace_back(node);
  }
}

void GameController::SaveBoard() {
  eng::StoreBatch batch(world().store());
  for (auto& column : characterSpawners)
    if (CharacterSpawner* c = column.get()) c->SaveBoard();
}

void GameController::Spawning() {
  for (auto& column : characterSpawners)
    if (column) column->Spawning();
}

void GameController::ToturialSpawning() {
  if (toturialSpawners) toturialSpawners->EnableNextBatch();
}

void GameController::RefreshPosition() {
  for (auto& column : characterSpawners)
    if (column) column->RefreshPositions();
}

int GameController::GetLowerBaseId() { return baseId_Incremental; }

// The window ends where block values would leave the double range.
int GameController::GetHighestBaseId() {
  return board::spawnWindow(baseId_Incremental, HighestId(world())).hi;
}

void GameController::CheckForHighestBaseID(int id) {
  if (GetHighestBaseId() >= id) return;
  world().events().send(NewBestBlock{*this});
  SetHighestId(world(), id);
}

void GameController::IncreaseBaseId() {
  baseId_Incremental = stored::Set(world(), stored::baseId_Incremental, int64_t{baseId_Incremental} + 1);
}

void GameController::RaiseBaseId() {
  tempNode = allNodes;
  IncreaseBaseId();
  for (auto& node : tempNode) {
    if (!node || node->baseId != baseId_Incremental - 1) continue;
    node->gameObject().setParent(nullptr);
    world().destroy(&node->gameObject());
  }
  Spawning();
}

void GameController::ShuffleNodes() {
  tempNode.clear();
  for (auto& node : allNodes)
    if (node) tempNode.push_back(node);
  std::stable_sort(tempNode.begin(), tempNode.end(),
                   [](const eng::Ref<NodeController>& a, const eng::Ref<NodeController>& b) {
                     return a->baseId < b->baseId;
                   });
  std::reverse(tempNode.begin(), tempNode.end());
  UnParentList(tempNode);
  MakeChildAfterShuffle();
}

void GameController::UnParentList(std::vector<eng::Ref<NodeController>>& list) {
  for (auto& node : list)
    if (node) node->gameObject().setParent(nullptr);
}

void GameController::MakeChildAfterShuffle() {
  SetBodies(tempNode, eng::BodyType::Kinematic);
  const int rows = static_cast<int>(characterSpawners.size());
  const int columns = std::min(kShuffleRowLength, rows);
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < columns; ++k) {
      const size_t index = static_cast<size_t>(kShuffleRowLength * r + k);
      if (index >= tempNode.size()) break;
      NodeController* node = tempNode[index].get();
      CharacterSpawner* column = characterSpawners[k].get();
      if (!node || !column) continue;
      node->gameObject().setParent(&column->gameObject());
      node->transform().localPosition = {0, kShuffleBottom + kShuffleRowGap * static_cast<float>(r), 0};
    }
  }
  SetBodies(tempNode, eng::BodyType::Dynamic);
}

void GameController::DoubleBaseID() { tempNode = allNodes; }

void GameController::ScoreMultipler() { SetSCoreMultipler(); }

void GameController::SetSCoreMultipler() {
  scoreMultipler = stored::Set(world(), stored::scoreMultipler, int64_t{scoreMultipler} + 1);
}

int GameController::GetScoreMultipler() { return scoreMultipler; }

eng::Routine GameController::GirlIsCleaned() {
  world().log("cleaned");
  co_await eng::Wait{2.5};
  if (gridObject) world().tweens().scaleY(gridObject.get(), 0, 0.5f);
  co_await eng::Wait{0.5};
  if (playerController) playerController->ChangeStateToFlyKiss();
  world().events().send(LevelSequenceDone{*this});
}

int GameController::RandomSpawnId(eng::World& w) {
  GameController* gc = instance.in(w);
  const board::SpawnWindow window =
      gc ? board::SpawnWindow{gc->GetLowerBaseId(), gc->GetHighestBaseId()} : board::SpawnWindow{0, HighestId(w)};
  return board::spawnDraw(window, [&w](int lo, int hi) { return w.random().range(lo, hi); });
}

void GameController::ReleaseLater(eng::GameObject* block, float delay) {
  if (!block) return;
  eng::Ref<eng::GameObject> ref(block);
  GameController* board = instance.in(block->world());
  if (board && board->isActiveAndEnabled()) {
    board->Invoke([ref] {
      if (ref) ref->world().destroy(ref.get());
    }, delay);
  } else {
    block->world().destroy(block);  // no board to wait on: at the end of this frame
  }
}
