#include "scenes/board_moves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/character_spawner.h"
#include "board/game_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"

namespace moves {

namespace {

constexpr float kAdjacent = 0.17f;  // a little inside the chain step's 0.18
constexpr long kSearchBudget = 50000;  // chains looked at by one search, over all its starts

bool Near(NodeController* a, NodeController* b) {
  return eng::distance2D(a->transform().position(), b->transform().position()) < kAdjacent;
}

// Which of two chains (indices into the blocks) a search keeps.
using Better = bool (*)(const std::vector<NodeController*>& all, const std::vector<int>& path,
                        const std::vector<int>& best);

// Depth-first over the legal chains that extend `path`, keeping the best in `best`;
// `budget` bounds the chains looked at, so a board of equal blocks stays cheap.
void Extend(const std::vector<NodeController*>& all, std::vector<int>& path, std::vector<bool>& used,
            std::vector<int>& best, int limit, Better better, long& budget) {
  if (--budget < 0) return;
  if (better(all, path, best)) best = path;
  if (static_cast<int>(path.size()) >= limit) return;
  NodeController* head = all[path.back()];
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (used[i] || !Near(head, all[i])) continue;
    double v = all[i]->value;
    bool ok = path.size() == 1 ? v == head->value : (v == head->value || v == head->value * 2);
    if (!ok) continue;
    used[i] = true;
    path.push_back(i);
    Extend(all, path, used, best, limit, better, budget);
    path.pop_back();
    used[i] = false;
  }
}

bool Longer(const std::vector<NodeController*>&, const std::vector<int>& path, const std::vector<int>& best) {
  return path.size() > best.size();
}

// The exponent index a chain merges into (its head's, raised by log2 of its length).
int ResultOf(const std::vector<NodeController*>& all, const std::vector<int>& path) {
  if (path.size() < 2) return -1;
  return all[path.back()]->baseId + static_cast<int>(std::log2(static_cast<float>(path.size())));
}

// A bigger result, or the same from fewer blocks.
bool BiggerResult(const std::vector<NodeController*>& all, const std::vector<int>& path,
                  const std::vector<int>& best) {
  int a = ResultOf(all, path), b = ResultOf(all, best);
  return a > b || (a == b && a >= 0 && path.size() < best.size());
}

std::vector<NodeController*> Search(const std::vector<NodeController*>& blocks, const std::vector<int>& order,
                                    int limit, Better better, long budget) {
  std::vector<int> best;
  // Each start gets its share, so one crowded corner cannot use up the search.
  const long share = order.empty() ? budget : std::max(budget / static_cast<long>(order.size()), 1L);
  for (int start : order) {
    std::vector<int> path{start};
    std::vector<bool> used(blocks.size(), false);
    used[start] = true;
    long left = share;
    Extend(blocks, path, used, best, limit, better, left);
    if (better == Longer && static_cast<int>(best.size()) >= limit) break;
  }
  std::vector<NodeController*> out;
  for (int i : best) out.push_back(blocks[i]);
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

std::vector<NodeController*> FindChain(const std::vector<NodeController*>& blocks, int limit, std::mt19937& rng) {
  std::vector<int> order(blocks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), rng);
  return Search(blocks, order, limit, Longer, std::numeric_limits<long>::max());
}

std::vector<NodeController*> BestChain(const std::vector<NodeController*>& blocks) {
  std::vector<int> order(blocks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::vector<NodeController*> best = Search(blocks, order, static_cast<int>(blocks.size()), BiggerResult,
                                             kSearchBudget);
  if (best.size() < 2) best.clear();
  return best;
}

bool AnyMove(const std::vector<NodeController*>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t j = i + 1; j < blocks.size(); ++j)
      if (blocks[i]->value == blocks[j]->value && Near(blocks[i], blocks[j])) return true;
  return false;
}

void ShuffleForAMove(const std::vector<NodeController*>& blocks, eng::Random& rng) {
  const size_t n = blocks.size();
  if (n < 2) return;
  std::vector<int> ids(n);
  for (size_t i = 0; i < n; ++i) ids[i] = blocks[i]->baseId;
  auto deal = [&] {
    for (size_t i = 0; i < n; ++i) blocks[i]->UpdateNodeCharacteristics(ids[i], 0);
  };
  constexpr int kTries = 64;
  for (int t = 0; t < kTries; ++t) {
    for (size_t i = n - 1; i > 0; --i) std::swap(ids[i], ids[static_cast<size_t>(rng.range(0, static_cast<int>(i) + 1))]);
    deal();
    if (AnyMove(blocks)) return;
  }
  // Rare: no deal made a pair. Put two equal numbers on two neighbouring places (or,
  // when every number differs, let one place copy its neighbour's).
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b) {
      if (!Near(blocks[a], blocks[b])) continue;
      for (size_t k = 0; k < n; ++k)
        if (k != a && ids[k] == ids[a]) {
          std::swap(ids[b], ids[k]);
          return deal();
        }
      ids[b] = ids[a];
      return deal();
    }
}

}  // namespace moves
