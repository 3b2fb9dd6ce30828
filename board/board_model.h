// The board's rules on plain numbers: a block is an exponent index at a point (a block
// with index b shows 2^(b+1)); which blocks touch, which block may extend a chain, what
// a chain merges into, the spawn window, and the searches for legal chains. The chain
// step, the bot, the idle hint, the out-of-moves check and the shuffle all ask here.
#pragma once
#include <functional>
#include <random>
#include <vector>

namespace board {

// Blocks closer than this (world units, x and y only) are neighbours. The slots stand
// 0.115 apart, so the eight blocks around one (diagonals at 0.163) touch it and a block
// two slots away (0.23) does not.
inline constexpr float kNeighbourDistance = 0.18f;
// The largest exponent index: its block 2^1023 is the largest a double holds.
inline constexpr int kMaxExponent = 1022;

struct Point {
  float x = 0, y = 0;
};

// Whether two blocks at these points are neighbours.
bool adjacent(Point a, Point b);
// Whether a block of index `next` may join a chain of `length` blocks whose head has
// index `head`: the first block always; the second equal to the head; every later one
// equal to the head or one index above it (twice its number).
bool canExtend(int length, int head, int next);
// How many indices a chain of `length` blocks raises its head: floor(log2 length).
int mergeStep(int length);
// The index a chain of `length` (2 or more) blocks with head index `head` merges into,
// never past kMaxExponent.
int mergeResult(int head, int length);

// The indices new blocks are drawn from: [lo, hi).
struct SpawnWindow {
  int lo = 0, hi = 1;
};
// The window from its low end and the best block's frontId, ending where numbers would
// leave the double range.
SpawnWindow spawnWindow(int low, int bestFrontId);
// One draw from the window with `range(lo, hi)`, a uniform integer in [lo, hi).
int spawnDraw(SpawnWindow window, const std::function<int(int, int)>& range);

struct Cell {
  Point at;
  int exponent = 0;
};

// The blocks on the board and the chains among them. A chain is a list of cell
// indices, its head last.
class Board {
 public:
  Board() = default;
  explicit Board(std::vector<Cell> cells) : cells_(std::move(cells)) {}

  const std::vector<Cell>& cells() const { return cells_; }
  int size() const { return static_cast<int>(cells_.size()); }
  bool adjacent(int a, int b) const;
  // Whether cell `next` may be added to `chain`: not in it yet, and (past the first
  // block) next to its head and allowed by the chain rule.
  bool canExtend(const std::vector<int>& chain, int next) const;
  // The index `chain` (2 or more cells) merges into; -1 for a shorter one.
  int mergeResult(const std::vector<int>& chain) const;

  // The longest legal chain up to `limit` cells, trying the starts in an order shuffled
  // by `rng`; fewer than two cells when there is none.
  std::vector<int> longestChain(int limit, std::mt19937& rng) const;
  // The legal chain that merges into the biggest block (the shortest such); empty when
  // there is none. The search looks at `budget` chains at most, shared out over its
  // starts, so on a board of many equal blocks it is the best among those it saw.
  std::vector<int> bestChain(long budget = kSearchBudget) const;
  // Whether two neighbouring cells hold the same index (a chain can start).
  bool anyMove() const;
  // The same indices dealt again over the same cells so that a move exists: a few
  // shuffles with `range(lo, hi)` (a uniform integer in [lo, hi)), then, if none made
  // a pair, two equal indices put on two neighbouring cells. Returns the new indices,
  // cell by cell.
  std::vector<int> dealForAMove(const std::function<int(int, int)>& range) const;

  static constexpr long kSearchBudget = 50000;

 private:
  // Which of two chains a search keeps.
  using Better = bool (Board::*)(const std::vector<int>& path, const std::vector<int>& best) const;
  bool longer(const std::vector<int>& path, const std::vector<int>& best) const;
  bool biggerResult(const std::vector<int>& path, const std::vector<int>& best) const;
  // canExtend for a cell known not to be in `chain` (which is not empty).
  bool joins(const std::vector<int>& chain, int next) const;
  void extend(std::vector<int>& path, std::vector<bool>& used, std::vector<int>& best, int limit, Better better,
              long& budget) const;
  std::vector<int> search(const std::vector<int>& order, int limit, Better better, long budget) const;

  std::vector<Cell> cells_;
};

}  // namespace board
