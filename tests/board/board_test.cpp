/*
 * Steps simulated boards through time and checks what their columns and board controller have done
 * at chosen moments. A test builds its own Board, sets stored values or wiring before the first
 * frame when start-up must see them, lets frames(n) or run(seconds) pass, and then reads blocks,
 * positions and stored keys. Many checks come in pairs one frame apart, so that an effect is
 * caught both just before and just after it is due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>

#include "board_fixture.h"
#include "core/keys.h"

namespace {

using testboard::Board;
using testboard::Screens;

// Local heights of the lowest slot and the gap between neighbours. Five slots run from -0.855 up
// to -0.855 + 4 * 0.115 = -0.395.
constexpr float kSlot0 = -0.855f;
constexpr float kSpacing = 0.115f;

// The slot heights the first fill produces (the same single-precision sums).
std::vector<float> SlotHeights(int n) {
  std::vector<float> out;
  float y = kSlot0;
  for (int i = 0; i < n; ++i, y += kSpacing) out.push_back(y);
  return out;
}

std::map<int, int> CountIds(const std::vector<NodeController*>& blocks) {
  std::map<int, int> counts;
  for (auto* b : blocks) ++counts[b->baseId];
  return counts;
}

TEST(Column, FirstFillDropsIntoFreshSlotsInHalfASecond) {
  Board b(1, 5);
  b.frames(15);  // 0.25 s: still falling, no slot known yet
  ASSERT_EQ(b.blocks(0).size(), 5u);
  EXPECT_TRUE(b.columns[0]->positions.empty());
  EXPECT_GT(b.blocks(0)[0]->transform().localPosition.y, kSlot0 + 0.01f);

  b.frames(15);  // 0.5 s
  const std::vector<float> slots = SlotHeights(5);
  ASSERT_EQ(b.columns[0]->positions.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(b.blocks(0)[i]->transform().localPosition.y, slots[i], 1e-5f) << i;
    EXPECT_NEAR(b.columns[0]->positions[i].y, slots[i], 1e-5f) << i;
  }
  EXPECT_NEAR(slots[4], -0.395f, 1e-5f);
  EXPECT_EQ(b.columns[0]->totalObjects.size(), 5u);
  EXPECT_TRUE(b.columns[0]->isFirstInit);
  EXPECT_EQ(b.w.store().GetInt(keys::isFirstInit, 0), 1);  // set again by the board 0.2 s in
}

TEST(Column, SlidesIntoSlotsBottomFirstInShorterTimes) {
  Board b(1, 5, false);
  // The first fill has to settle before the slots are known; only then can RefreshPositions slide
  // blocks into them.
  b.run(1.0);
  auto blocks = b.blocks(0);
  for (auto* n : blocks) n->transform().localPosition.y = 0.5f;
  b.columns[0]->RefreshPositions();
  // Block j arrives after 0.5 - 0.02 j s, not a frame (0.01 s) sooner.
  for (int frame = 1; frame <= 50; ++frame) {
    b.w.frame(0.01);
    for (int j = 0; j < 5; ++j) {
      const float y = blocks[j]->transform().localPosition.y;
      const float slot = b.columns[0]->positions[j].y;
      // Block 4 is due at frame 50 - 8 = 42, or 0.42 s, and must still be more than 1e-5 away at
      // frame 41. Block 0 is due at frame 50.
      if (frame >= 50 - 2 * j)
        EXPECT_NEAR(y, slot, 1e-6f) << "block " << j << " frame " << frame;
      else
        EXPECT_GT(std::fabs(y - slot), 1e-5f) << "block " << j << " frame " << frame;
    }
  }
}

TEST(Column, RefillAfterRemovals) {
  struct Case {
    int removed;
    bool refills;
  };
  const Case cases[] = {{0, false}, {2, true}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    Board b(1, 5);
    b.run(1.0);
    auto before = b.blocks(0);
    // Takes blocks from the bottom up, so the survivors have to slide down by c.removed slots.
    for (int i = 0; i < c.removed; ++i) b.removeBlock(before[i]);
    b.columns[0]->Spawning();
    // once is true while a refill runs. With nothing removed no refill starts and it stays false.
    EXPECT_EQ(b.columns[0]->once, c.refills);
    b.columns[0]->Spawning();  // a second request while one runs is dropped
    for (int k = 1; k <= c.removed; ++k) {
      // Four steps of 0.01 s must not add a block and the fifth must. With two removed, the count
      // is 3 until the fifth step makes it 4, and 4 until the tenth makes it 5.
      b.frames(4, 0.01);
      EXPECT_EQ(b.blocks(0).size(), static_cast<size_t>(5 - c.removed + k - 1)) << "before block " << k;
      b.frames(1, 0.01);  // 0.05 s apart
      EXPECT_EQ(b.blocks(0).size(), static_cast<size_t>(5 - c.removed + k)) << "block " << k;
    }
    EXPECT_FALSE(b.columns[0]->once);
    EXPECT_EQ(b.board->allNodes.size(), 5u);  // the registry was rebuilt
    b.run(0.5, 0.01);
    const std::vector<float> slots = SlotHeights(5);
    auto after = b.blocks(0);
    ASSERT_EQ(after.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(after[i]->transform().localPosition.y, slots[i], 1e-5f) << i;
      // The survivors kept their order at the bottom.
      if (i < 5 - c.removed) {
        // With two removed, after[0] is the old before[2] and after[2] the old before[4]; with
        // five removed the condition holds for no index.
        EXPECT_EQ(after[i], before[i + c.removed]);
      }
    }
    // Refill blocks come straight from the window (no fixed-step wait).
    for (auto* n : after) EXPECT_TRUE(n->baseId >= 0 && n->baseId < 4);
  }
}

TEST(Column, SnapshotOnPauseResumeAndQuit) {
  struct Case {
    const char* name;
    void (*act)(eng::World&);
    // Log lines expected from one column. Resuming saves and logs just like pausing, while
    // quitting saves without logging.
    int pauseLines;
  };
  const Case cases[] = {
      {"pause", [](eng::World& w) { w.applicationPause(true); }, 1},
      {"resume", [](eng::World& w) { w.applicationPause(false); }, 1},
      {"quit", [](eng::World& w) { w.applicationQuit(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b(2, 5);
    b.run(0.6);
    c.act(b.w);
    // Reading a missing key gives -1, which no block has as baseId, so an unsaved slot fails the
    // comparison.
    for (int col = 0; col < 2; ++col) {
      auto blocks = b.blocks(col);
      for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b.w.store().GetInt(keys::ColumnKey("Column" + std::to_string(col), i), -1), blocks[i]->baseId);
    }
    const auto& log = b.w.logLines();
    // One line per column that heard the event.
    EXPECT_EQ(std::count(log.begin(), log.end(), "--------------Pause-------------"), 2 * c.pauseLines);
  }
}

TEST(Board, SpawnWindowAndRaiseOfTheLowestBlock) {
  Board b(5, 5);
  b.run(1.0);
  // The low end belongs to the window and the high end does not: ids 0 to 3 stand for the values 2
  // to 16.
  EXPECT_EQ(b.board->GetLowerBaseId(), 0);
  EXPECT_EQ(b.board->GetHighestBaseId(), 4);
  auto counts = CountIds(b.allBlocks());
  ASSERT_EQ(b.allBlocks().size(), 25u);
  EXPECT_EQ(counts.size(), 4u) << "all of 2, 4, 8 and 16 appear";
  EXPECT_EQ(counts.begin()->first, 0);
  EXPECT_EQ(counts.rbegin()->first, 3);
  // operator[] inserts an entry when id 0 is missing, so this read comes after the checks on
  // counts. Without any twos the raise below would have nothing to remove.
  const int twos = counts[0];
  ASSERT_GT(twos, 0);

  b.board->RaiseBaseId();
  EXPECT_EQ(b.w.store().GetInt(keys::baseId_Incremental, 0), 1);
  EXPECT_EQ(static_cast<int>(b.allBlocks().size()), 25 - twos);  // detached at once
  b.run(1.0);
  auto after = b.allBlocks();
  ASSERT_EQ(after.size(), 25u);
  for (auto* n : after) EXPECT_GE(n->baseId, 1);
  for (auto* n : after) EXPECT_LE(n->baseId, 4);
  EXPECT_EQ(b.board->GetHighestBaseId(), 5);
  EXPECT_EQ(b.board->allNodes.size(), 25u);

  // A new board reads the raised low end back.
  Board again(1, 5);
  // Stored before the first frame, in which the board reads it.
  again.w.store().SetInt(keys::baseId_Incremental, 1);
  again.frames(1);
  EXPECT_EQ(again.board->GetLowerBaseId(), 1);
}

TEST(Board, SpawnWindowKeepsToBlocksADoubleCanHold) {
  struct Case {
    int storedLow, storedHigh;
    int low, high;  // the window [low, high) of new blocks' baseId
  };
  // The high end is the low end plus the stored best, cut to 1023, because id 1022 stands for
  // 2^1023, the largest power of two a double holds. So 1021 + 4 becomes 1023. A low of INT_MAX is
  // cut to 1022 and INT_MIN twice gives [0, 1), which leaves at least one id to spawn.
  const Case cases[] = {{-5, 4, 0, 4},
                        {1021, 4, 1021, 1023},
                        {INT_MAX, INT_MAX, 1022, 1023},
                        {INT_MIN, INT_MIN, 0, 1},
                        {0, INT_MAX, 0, 1023}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.storedLow << ", " << c.storedHigh);
    Board b(5, 5);
    b.w.store().SetInt(keys::baseId_Incremental, c.storedLow);
    b.w.store().SetInt(keys::highestBaseID, c.storedHigh);
    b.run(1.0);
    EXPECT_EQ(b.board->GetLowerBaseId(), c.low);
    EXPECT_EQ(b.board->GetHighestBaseId(), c.high);
    ASSERT_EQ(b.allBlocks().size(), 25u);
    for (auto* n : b.allBlocks()) {
      EXPECT_TRUE(n->baseId >= c.low && n->baseId < c.high) << n->baseId;
      EXPECT_NE(n->valueText->text, "MAX");
    }
    // A best block at the top of the range is no new best.
    b.board->CheckForHighestBaseID(1023);
    EXPECT_LE(b.w.store().GetInt(keys::highestBaseID), 1023);
  }
}

TEST(Board, NewBestBlockTest) {
  struct Case {
    int storedLow;
    int frontId;
    bool newBest;
  };
  // A merge is a new best only when its frontId exceeds storedLow + 4, 4 being the best when none
  // is stored. With low 1, 5 is not above 5 but 6 is; 6 is then stored, and the high end becomes 1
  // + 6 = 7.
  const Case cases[] = {{0, 5, true}, {0, 4, false}, {1, 5, false}, {1, 6, true}, {0, 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "low " << c.storedLow << " frontId " << c.frontId);
    for (bool withScreens : {true, false}) {
      Board b(0, 5);
      // Declared after b, so it is destroyed first, while the world it was built in still exists.
      std::unique_ptr<Screens> screens;
      if (withScreens) screens = std::make_unique<Screens>(b.w);
      b.w.store().SetInt(keys::baseId_Incremental, c.storedLow);
      b.frames(1);
      b.board->CheckForHighestBaseID(c.frontId);
      EXPECT_EQ(b.w.store().GetInt(keys::highestBaseID, 4), c.newBest ? c.frontId : 4);
      EXPECT_EQ(b.board->GetHighestBaseId(), c.storedLow + (c.newBest ? c.frontId : 4));
      if (!screens) continue;
      // One frame short of a second: the panel must still be closed and the game running.
      b.run(59.0 / 60.0);
      EXPECT_FALSE(screens->ui->newBlockUnlockedPanel->activeSelf());
      EXPECT_EQ(b.game->gameState, GameStates::Running);
      b.frames(1);  // one second after the merge
      EXPECT_EQ(screens->ui->newBlockUnlockedPanel->activeSelf(), c.newBest);
      EXPECT_EQ(b.game->gameState, c.newBest ? GameStates::Loading : GameStates::Running);
    }
  }
}

TEST(Board, ShuffleLaysOutRowsByValue) {
  Board b(5, 5);
  b.run(1.0);
  // Ids 0 to 24 are handed out column by column, an order the shuffle has to replace: afterwards
  // the largest id is at the bottom of column 0 and ids fall by one from column to column. Column
  // 2, row 3 must hold 24 - (15 + 2) = 7 at height -9.74 + 6 = -3.74.
  int id = 0;
  for (int c = 0; c < 5; ++c)
    for (auto* n : b.blocks(c)) n->UpdateNodeCharacteristics(id++, 0);
  b.board->SetNodes();
  b.board->ShuffleNodes();
  for (int k = 0; k < 5; ++k) {
    auto column = b.blocks(k);
    ASSERT_EQ(column.size(), 5u);
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(column[r]->baseId, 24 - (5 * r + k)) << "column " << k << " row " << r;
      EXPECT_NEAR(column[r]->transform().localPosition.y, -9.74f + 2.f * r, 1e-5f);
      EXPECT_EQ(column[r]->gameObject().getComponent<eng::Rigidbody2D>()->bodyType, eng::BodyType::Dynamic);
    }
  }
  EXPECT_NEAR(b.blocks(0)[4]->transform().localPosition.y, -1.74f, 1e-5f);
}

TEST(Board, ScoreMultiplierGrowsAndPersists) {
  Board b(0, 5);
  b.frames(1);
  EXPECT_EQ(b.board->GetScoreMultipler(), 1);
  b.board->SetSCoreMultipler();
  b.board->ScoreMultipler();
  EXPECT_EQ(b.board->GetScoreMultipler(), 3);
  EXPECT_EQ(b.w.store().GetInt(keys::scoreMultipler, 1), 3);
  // The board has no columns, so the call has no blocks to work on and must leave tempNode empty.
  b.board->DoubleBaseID();
  EXPECT_TRUE(b.board->tempNode.empty());
}

TEST(Board, CleaningSequenceAndCharacter) {
  Board b(0, 5);
  Screens screens(b.w);
  eng::GameObject* grid = b.w.create("Grid");
  eng::GameObject* girl = b.w.create("Girl");
  auto* animator = girl->addComponent<eng::Animator>();
  auto* player = girl->addComponent<PlayerController>();
  player->animator = animator;
  b.board->gridObject = grid;
  b.board->playerController = player;

  b.frames(132);  // 2.2 s after the character's first frame (frame 1) is frame 133
  EXPECT_FALSE(animator->GetBool("isIdle"));
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
  b.frames(1);
  EXPECT_TRUE(animator->GetBool("isIdle"));
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);

  b.board->StartCoroutine(b.board->GirlIsCleaned());
  EXPECT_EQ(b.w.logLines().back(), "cleaned");
  // The sequence has two stages: three seconds in, the grid is flat and the character flies; four
  // seconds after that the level panel opens. Both are also checked 0.1 s early.
  b.run(2.9);
  EXPECT_FALSE(animator->GetBool("isFly"));
  EXPECT_GT(grid->transform().localScale.y, 0.f);
  b.run(0.1);
  EXPECT_FLOAT_EQ(grid->transform().localScale.y, 0.f);
  EXPECT_TRUE(animator->GetBool("isFly"));
  b.run(3.9);
  EXPECT_FALSE(screens.ui->levelCOmpletePanel->activeSelf());
  b.run(0.1);
  EXPECT_TRUE(screens.ui->levelCOmpletePanel->activeSelf());
}

TEST(Board, ObjectDieAfterItsLife) {
  eng::World w(3);
  auto* die = w.create("Praise")->addComponent<ObjectDie>();
  die->life = 2;
  // The reference turns false once the object is destroyed, so it can be tested where a raw
  // pointer would dangle.
  eng::Ref<eng::GameObject> obj(&die->gameObject());
  for (int i = 0; i < 120; ++i) w.frame(1.0 / 60.0);
  EXPECT_TRUE(obj);
  w.frame(1.0 / 60.0);  // its first frame was frame 1
  EXPECT_FALSE(obj);
}

}  // namespace
