#include "scenes/board_moves.h"

#include <algorithm>
#include <cmath>

#include "board/character_spawner.h"
#include "board/game_controller.h"

namespace moves {

namespace {

constexpr float kAdjacent = 0.17f;  // a little inside the chain step's 0.18

bool Near(NodeController* a, NodeController* b) {
  return eng::distance2D(a->transform().position(), b->transform().position()) < kAdjacent;
}

void Extend(const std::vector<NodeController*>& all, std::vector<int>& path, std::vector<bool>& used,
            std::vector<int>& best, int limit) {
  if (path.size() > best.size()) best = path;
  if (static_cast<int>(path.size()) >= limit) return;
  NodeController* head = all[path.back()];
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (used[i] || !Near(head, all[i])) continue;
    double v = all[i]->value;
    bool ok = path.size() == 1 ? v == head->value : (v == head->value || v == head->value * 2);
    if (!ok) continue;
    used[i] = true;
    path.push_back(i);
    Extend(all, path, used, best, limit);
    path.pop_back();
    used[i] = false;
  }
}

}  // namespace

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

std::vector<NodeController*> FindChain(const std::vector<NodeController*>& blocks, int limit, std::mt19937& rng) {
  std::vector<int> order(blocks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<int> best;
  for (int start : order) {
    std::vector<int> path{start}, chain;
    std::vector<bool> used(blocks.size(), false);
    used[start] = true;
    Extend(blocks, path, used, chain, limit);
    if (chain.size() > best.size()) best = chain;
    if (static_cast<int>(best.size()) >= limit) break;
  }
  std::vector<NodeController*> out;
  for (int i : best) out.push_back(blocks[i]);
  return out;
}

bool AnyMove(const std::vector<NodeController*>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t j = i + 1; j < blocks.size(); ++j)
      if (blocks[i]->value == blocks[j]->value && Near(blocks[i], blocks[j])) return true;
  return false;
}

}  // namespace moves
