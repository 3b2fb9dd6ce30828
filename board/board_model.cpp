#include "board/board_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace board {

bool adjacent(Point a, Point b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy) < kNeighbourDistance;
}

bool canExtend(int length, int head, int next) {
  if (length <= 0) return true;
  if (length == 1) return next == head;
  return next == head || (head < kMaxExponent && next == head + 1);
}

int mergeStep(int length) {
  return length < 1 ? 0 : static_cast<int>(std::bit_width(static_cast<unsigned>(length))) - 1;
}

int mergeResult(int head, int length) {
  return static_cast<int>(std::min<int64_t>(int64_t{head} + mergeStep(length), kMaxExponent));
}

SpawnWindow spawnWindow(int low, int bestFrontId) {
  return {low, static_cast<int>(std::min<int64_t>(int64_t{low} + bestFrontId, int64_t{kMaxExponent} + 1))};
}

int spawnDraw(SpawnWindow window, const std::function<int(int, int)>& range) { return range(window.lo, window.hi); }

bool Board::adjacent(int a, int b) const { return board::adjacent(cells_[a].at, cells_[b].at); }

bool Board::canExtend(const std::vector<int>& chain, int next) const {
  if (std::find(chain.begin(), chain.end(), next) != chain.end()) return false;
  return chain.empty() || joins(chain, next);
}

bool Board::joins(const std::vector<int>& chain, int next) const {
  const int head = chain.back();
  return adjacent(head, next) &&
         board::canExtend(static_cast<int>(chain.size()), cells_[head].exponent, cells_[next].exponent);
}

int Board::mergeResult(const std::vector<int>& chain) const {
  if (chain.size() < 2) return -1;
  return board::mergeResult(cells_[chain.back()].exponent, static_cast<int>(chain.size()));
}

bool Board::longer(const std::vector<int>& path, const std::vector<int>& best) const {
  return path.size() > best.size();
}

// A bigger result, or the same from fewer blocks.
bool Board::biggerResult(const std::vector<int>& path, const std::vector<int>& best) const {
  int a = mergeResult(path), b = mergeResult(best);
  return a > b || (a == b && a >= 0 && path.size() < best.size());
}

// Depth-first over the legal chains that extend `path`, keeping the best in `best`;
// `budget` bounds the chains looked at, so a board of equal blocks stays cheap.
void Board::extend(std::vector<int>& path, std::vector<bool>& used, std::vector<int>& best, int limit,
                   Better better, long& budget) const {
  if (--budget < 0) return;
  if ((this->*better)(path, best)) best = path;
  if (static_cast<int>(path.size()) >= limit) return;
  for (int i = 0; i < size(); ++i) {
    if (used[i] || !joins(path, i)) continue;
    used[i] = true;
    path.push_back(i);
    extend(path, used, best, limit, better, budget);
    path.pop_back();
    used[i] = false;
  }
}

std::vector<int> Board::search(const std::vector<int>& order, int limit, Better better, long budget) const {
  std::vector<int> best;
  // Each start gets its share, so one crowded corner cannot use up the search.
  const long share = order.empty() ? budget : std::max(budget / static_cast<long>(order.size()), 1L);
  for (int start : order) {
    std::vector<int> path{start};
    std::vector<bool> used(cells_.size(), false);
    used[start] = true;
    long left = share;
    extend(path, used, best, limit, better, left);
    if (better == &Board::longer && static_cast<int>(best.size()) >= limit) break;
  }
  return best;
}

std::vector<int> Board::longestChain(int limit, std::mt19937& rng) const {
  std::vector<int> order(cells_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), rng);
  return search(order, limit, &Board::longer, std::numeric_limits<long>::max());
}

std::vector<int> Board::bestChain(long budget) const {
  std::vector<int> order(cells_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::vector<int> best = search(order, size(), &Board::biggerResult, budget);
  if (best.size() < 2) best.clear();
  return best;
}

bool Board::anyMove() const {
  for (int i = 0; i < size(); ++i)
    for (int j = i + 1; j < size(); ++j)
      if (canExtend({i}, j)) return true;
  return false;
}

std::vector<int> Board::dealForAMove(const std::function<int(int, int)>& range) const {
  const size_t n = cells_.size();
  std::vector<int> ids(n);
  for (size_t i = 0; i < n; ++i) ids[i] = cells_[i].exponent;
  if (n < 2) return ids;
  Board dealt = *this;
  auto deal = [&] {
    for (size_t i = 0; i < n; ++i) dealt.cells_[i].exponent = ids[i];
  };
  constexpr int kTries = 64;
  for (int t = 0; t < kTries; ++t) {
    for (size_t i = n - 1; i > 0; --i) std::swap(ids[i], ids[static_cast<size_t>(range(0, static_cast<int>(i) + 1))]);
    deal();
    if (dealt.anyMove()) return ids;
  }
  // Rare: no deal made a pair. Put two equal indices on two neighbouring cells (or,
  // when every index differs, let one cell copy its neighbour's).
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b) {
      if (!adjacent(static_cast<int>(a), static_cast<int>(b))) continue;
      for (size_t k = 0; k < n; ++k)
        if (k != a && ids[k] == ids[a]) {
          std::swap(ids[b], ids[k]);
          return ids;
        }
      ids[b] = ids[a];
      return ids;
    }
  return ids;
}

}  // namespace board
