// The board model on its own: plain numbers, no world.
#include <gtest/gtest.h>

#include "board/board_model.h"

namespace {

// A row of cells 0.115 apart with these indices.
board::Board Row(const std::vector<int>& ids) {
  std::vector<board::Cell> cells;
  for (size_t i = 0; i < ids.size(); ++i) cells.push_back({{0.115f * static_cast<float>(i), 0}, ids[i]});
  return board::Board(std::move(cells));
}

TEST(BoardModel, ChainRuleAndMergeResultAtTheEnds) {
  struct Case {
    int length, head, next;
    bool joins;
  };
  const Case cases[] = {
      {0, 5, 9, true},                                        // any first block
      {1, 5, 5, true},  {1, 5, 6, false},                     // the second equals the first
      {2, 5, 5, true},  {2, 5, 6, true},  {2, 5, 4, false}, {2, 5, 7, false},
      {3, board::kMaxExponent, board::kMaxExponent + 1, false},  // nothing past the largest block
  };
  for (const Case& c : cases)
    EXPECT_EQ(board::canExtend(c.length, c.head, c.next), c.joins) << c.length << " " << c.head << " " << c.next;
  EXPECT_EQ(board::mergeResult(3, 2), 4);
  EXPECT_EQ(board::mergeResult(3, 7), 5);
  EXPECT_EQ(board::mergeResult(3, 8), 6);
  EXPECT_EQ(board::mergeResult(board::kMaxExponent - 1, 4), board::kMaxExponent);
}

TEST(BoardModel, ADealWithNoPairStillEndsWithAMove) {
  // A generator that never moves anything: every shuffle leaves the row as it is.
  auto stay = [](int, int hi) { return hi - 1; };
  struct Case {
    std::vector<int> ids;
  };
  for (const Case& c : {Case{{0, 1, 0, 1}}, Case{{0, 1, 2, 3}}}) {
    board::Board row = Row(c.ids);
    ASSERT_FALSE(row.anyMove());
    std::vector<int> dealt = row.dealForAMove(stay);
    std::vector<board::Cell> cells = row.cells();
    for (size_t i = 0; i < cells.size(); ++i) cells[i].exponent = dealt[i];
    EXPECT_TRUE(board::Board(cells).anyMove());
  }
}

TEST(BoardModel, TheBestChainMakesTheBiggestBlockFromTheFewestBlocks) {
  // 2, 2, 2, 2 makes 8 from four blocks; 4, 4 makes 8 from two; 8, 8 makes 16.
  EXPECT_EQ(Row({0, 0, 0, 0, 9, 1, 1}).bestChain(), (std::vector<int>{5, 6}));
  EXPECT_EQ(Row({0, 0, 0, 0, 9, 2, 2}).bestChain(), (std::vector<int>{5, 6}));
  EXPECT_TRUE(Row({0, 1, 0, 1}).bestChain().empty());
}

}  // namespace
