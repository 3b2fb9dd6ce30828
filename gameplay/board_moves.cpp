#include "gameplay/board_moves.h"

#include <cmath>
#include <utility>

#include "board/character_spawner.h"
#include "board/game_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"

namespace moves {

namespace {

board::Point At(NodeController& n) {
  eng::Vec3 p = n.transform().position();
  return {p.x, p.y};
}

std::vector<NodeController*> BlocksOf(const std::vector<NodeController*>& blocks, const std::vector<int>& cells) {
  std::vector<NodeController*> out;
  for (int i : cells) out.push_back(blocks[static_cast<size_t>(i)]);
  return out;
}

}  // namespace

bool BoardInPlay(eng::World& w) {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->gameState == GameStates::Running && !NodeSelectionController::BoardCovered(w);
}

std::vector<NodeController*> SettledBlocks() {
  std::vector<NodeController*> out;
  GameController* gc = GameController::instance.get();
  if (!gc) return out;
  for (auto& colRef : gc->characterSpawners) {
    CharacterSpawner* col = colRef.get();
    if (!col) continue;
    if (col->once) return {};  // a refill is running
    eng::GameObject& c = col->gameObject();
    for (int i = 0; i < c.childCount(); ++i) {
      eng::GameObject* b = c.child(i);
      auto* n = b ? b->getComponent<NodeController>() : nullptr;
      if (!n || !b->activeInHierarchy()) continue;
      if (i >= static_cast<int>(col->positions.size())) return {};
      if (std::fabs(b->transform().localPosition.y - col->positions[i].y) > 0.002f) return {};  // sliding
      out.push_back(n);
    }
  }
  return out;
}

board::Board ModelOf(const std::vector<NodeController*>& blocks) {
  std::vector<board::Cell> cells;
  cells.reserve(blocks.size());
  for (NodeController* n : blocks) cells.push_back({At(*n), n->baseId});
  return board::Board(std::move(cells));
}

std::vector<NodeController*> FindChain(const std::vector<NodeController*>& blocks, int limit, std::mt19937& rng) {
  return BlocksOf(blocks, ModelOf(blocks).longestChain(limit, rng));
}

std::vector<NodeController*> BestChain(const std::vector<NodeController*>& blocks) {
  return BlocksOf(blocks, ModelOf(blocks).bestChain());
}

bool AnyMove(const std::vector<NodeController*>& blocks) {
  // Board::anyMove without building the board: this runs while the board is at rest.
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t j = i + 1; j < blocks.size(); ++j)
      if (board::canExtend(1, blocks[i]->baseId, blocks[j]->baseId) && blocks[i]->IsNeighbour(*blocks[j])) return true;
  return false;
}

void ShuffleForAMove(const std::vector<NodeController*>& blocks, eng::Random& rng) {
  std::vector<int> ids = ModelOf(blocks).dealForAMove([&rng](int lo, int hi) { return rng.range(lo, hi); });
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i]->UpdateNodeCharacteristics(ids[i], 0);
}

}  // namespace moves
