// Chain selection over a real board, and the merge of a released chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/number_labels.h"
#include "chain_fixture.h"
#include "engine/numtext.h"
#include "gameplay/board_moves.h"
#include "gameplay/idle_hint.h"

namespace chaintest {
namespace {

struct Step {
  Cell cell;
  int baseId;
};

// Fills the board with 1Ks, gives each step's cell its number, returns the cells in order.
std::vector<Cell> Lay(ChainBoard& b, const std::vector<Step>& path) {
  b.Fill(9);
  std::vector<Cell> cells;
  for (const Step& s : path) {
    b.Set(s.cell, s.baseId);
    cells.push_back(s.cell);
  }
  return cells;
}

// The board value of every step is set first; the drag then runs over the cells.
struct ChainCase {
  const char* name;
  std::vector<Step> path;
  const char* merged;     // label of the merged block
  double value;           // its value
  const char* praise;     // the pop-up picture, nullptr for none
  int highestAfter;       // stored best exponent after the merge
};

TEST_F(ChainBoard, ChainsMergeIntoTheHead) {
  const ChainCase cases[] = {
      {"2,2", {{{0, 0}, 0}, {{1, 0}, 0}}, "4", 4, "great", 4},
      {"4,4,8", {{{0, 0}, 1}, {{0, 1}, 1}, {{0, 2}, 2}}, "16", 16, "awesome", 4},
      {"2,2,4,8", {{{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, 1}, {{3, 1}, 2}}, "32", 32, "nice", 5},
      {"seven 2s",
       {{{0, 0}, 0}, {{0, 1}, 0}, {{0, 2}, 0}, {{0, 3}, 0}, {{1, 3}, 0}, {{1, 2}, 0}, {{1, 1}, 0}},
       "8", 8, nullptr, 5},
      {"eight 2s",
       {{{0, 0}, 0}, {{0, 1}, 0}, {{0, 2}, 0}, {{0, 3}, 0}, {{1, 3}, 0}, {{1, 2}, 0}, {{1, 1}, 0}, {{1, 0}, 0}},
       "16", 16, nullptr, 5},
  };
  double expectedScore = 0;
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cell> cells = Lay(*this, c.path);
    std::vector<eng::Ref<NodeController>> chain;
    for (const Cell& cell : cells) chain.emplace_back(At(cell));

    Drag(cells);
    ASSERT_EQ(sel->allSelectedNodes.size(), cells.size());
    EXPECT_TRUE(demo->gameObject().activeSelf());
    EXPECT_EQ(demo->valueText->text, c.merged);  // the preview while dragging
    // Every block but the head draws one segment to the block after it, in its colour.
    for (size_t i = 0; i < chain.size(); ++i) {
      eng::LineRenderer* line = chain[i]->nodeLineRenderer.get();
      bool hasSegment = i + 1 < chain.size();
      EXPECT_EQ(line->rendering, hasSegment) << "block " << i;
      if (!hasSegment) continue;
      ASSERT_EQ(line->positionCount(), 2);
      EXPECT_EQ(line->positions[0], chain[i]->transform().position());
      EXPECT_EQ(line->positions[1], chain[i + 1]->transform().position());
      EXPECT_EQ(line->startColor, chain[i]->color);
    }
    Release();
    Run(1.0);

    NodeController* head = chain.back().get();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->value, c.value);
    EXPECT_EQ(head->valueText->text, c.merged);
    EXPECT_NE(head->gameObject().parent(), nullptr) << "the head stays in its column";
    for (size_t i = 0; i + 1 < chain.size(); ++i)
      EXPECT_TRUE(!chain[i] || !chain[i]->gameObject().activeSelf()) << "block " << i << " flew";
    expectedScore += c.value * 3;  // the stored multiplier
    EXPECT_EQ(score->score, expectedScore);
    EXPECT_EQ(w.store().GetInt(keys::highestBaseID, 4), c.highestAfter);
    eng::GameObject* pop = popUp->popUpToEnable.get();
    if (c.praise) {
      EXPECT_EQ(pop->getComponent<eng::SpriteRenderer>()->sprite->name, c.praise);
    }
    EXPECT_TRUE(sel->allSelectedNodes.empty());
    for (int col = 0; col < kColumns; ++col)
      EXPECT_EQ(columns[col]->gameObject().childCount(), kRows) << "column " << col << " refilled";
    EXPECT_FALSE(demo->gameObject().activeSelf());
    Run(0.5);  // the pop-up is gone before the next case
  }
}

struct RefuseCase {
  const char* name;
  std::vector<Step> path;
  size_t length;  // chain length after the drag
};

// The cells of the board in the order the model reads them, and a cell's index there.
std::vector<NodeController*> Blocks(ChainBoard& b) {
  std::vector<NodeController*> out;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) out.push_back(b.At({c, r}));
  return out;
}
int IndexOf(Cell cell) { return cell.first * kRows + cell.second; }

// The finger and the board model judge the same drags alike: the chain step keeps the
// blocks the model lets extend the chain, its preview shows the model's merge result,
// and the merged head becomes that block.
TEST_F(ChainBoard, StepsAreRefusedByValueAndDistanceAsTheModelSays) {
  const RefuseCase cases[] = {
      {"4 then 4", {{{0, 0}, 1}, {{1, 0}, 1}}, 2},
      {"4 then 8 as the second", {{{0, 0}, 1}, {{1, 0}, 2}}, 1},
      {"diagonal neighbour 0.163 away", {{{0, 0}, 0}, {{1, 1}, 0}}, 2},
      {"two slots up, 0.23 away", {{{0, 0}, 0}, {{0, 2}, 0}}, 1},
      {"two columns over, 0.23 away", {{{0, 0}, 0}, {{2, 0}, 0}}, 1},
      {"4,4 then 8", {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 2}}, 3},
      {"4,4 then 2", {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 0}}, 2},
      {"4,4 then 16", {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 3}}, 2},
      {"4,8 after two blocks is still 8 then 8", {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 2}, {{3, 0}, 2}}, 4},
      {"a refused block is passed over and the next one taken",
       {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 4}, {{2, 1}, 2}, {{3, 1}, 2}}, 4},
      {"the largest block caps the merge",
       {{{0, 0}, 1021}, {{1, 0}, 1021}, {{2, 0}, 1022}, {{3, 0}, 1022}}, 4},
      {"eight 2s", {{{0, 0}, 0}, {{0, 1}, 0}, {{0, 2}, 0}, {{0, 3}, 0}, {{1, 3}, 0}, {{1, 2}, 0}, {{1, 1}, 0},
                    {{1, 0}, 0}}, 8},
  };
  for (const RefuseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cell> cells = Lay(*this, c.path);
    const std::vector<NodeController*> blocks = Blocks(*this);
    const board::Board model = moves::ModelOf(blocks);
    std::vector<int> expected;
    for (const Cell& cell : cells)
      if (model.canExtend(expected, IndexOf(cell))) expected.push_back(IndexOf(cell));

    Drag(cells);
    std::vector<int> got;
    for (auto& n : sel->allSelectedNodes)
      got.push_back(static_cast<int>(std::find(blocks.begin(), blocks.end(), n.get()) - blocks.begin()));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), c.length);
    eng::Ref<NodeController> head = sel->allSelectedNodes.back().get();
    const int merged = model.mergeResult(expected);
    if (merged >= 0) {
      EXPECT_EQ(demo->baseId, merged);
    }
    Release();
    Run(1.0);
    if (merged >= 0) {
      ASSERT_TRUE(head);
      EXPECT_EQ(head->baseId, merged);
      EXPECT_EQ(head->valueText->text,
                ConsoleApplication1::helper::BlockLabel(ConsoleApplication1::helper::BlockValue(merged + 1)));
    }
  }
}

// Over many boards, the chain the idle hint shows is one the finger gets in full when it
// drags over it block by block, and it merges into the block the hint chose it for.
TEST_F(ChainBoard, TheIdleHintsChainIsTheChainTheFingerGets) {
  IdleHint* hint = w.create("IdleHint")->addComponent<IdleHint>();
  int shown = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    // Four numbers, so long chains with doubling steps are common.
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) Set({c, r}, static_cast<int>(rng() % 4));
    Run(hint->idleSeconds + 0.1);
    std::vector<eng::Ref<NodeController>> chain = hint->showing();
    if (chain.empty()) {
      EXPECT_FALSE(moves::AnyMove(Blocks(*this)));
      continue;
    }
    ++shown;
    const board::Board model = moves::ModelOf(Blocks(*this));
    std::vector<int> cells;
    for (auto& n : chain) {
      std::vector<NodeController*> blocks = Blocks(*this);
      cells.push_back(static_cast<int>(std::find(blocks.begin(), blocks.end(), n.get()) - blocks.begin()));
    }
    const int merged = model.mergeResult(cells);
    std::vector<Cell> path;
    for (int i : cells) path.push_back({i / kRows, i % kRows});
    Drag(path);
    ASSERT_EQ(sel->allSelectedNodes.size(), chain.size());
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(sel->allSelectedNodes[i].get(), chain[i].get()) << i;
    eng::Ref<NodeController> head = chain.back();
    Release();
    Run(0.05 * (2.0 * static_cast<double>(chain.size()) - 1) + 0.5);  // the merge, then the refill
    ASSERT_TRUE(head);
    EXPECT_EQ(head->baseId, merged);
  }
  EXPECT_GE(shown, 30);
}

TEST_F(ChainBoard, MovingBackRemovesOneHeadPerStep) {
  Fill(0);
  // A square: A (0,0), B (1,0), C (1,1), D (0,1); D lies next to A and B as well.
  const Cell A{0, 0}, B{1, 0}, C{1, 1}, D{0, 1};
  NodeController* blocks[] = {At(A), At(B), At(C), At(D)};
  Drag({A, B, C, D});
  ASSERT_EQ(sel->allSelectedNodes.size(), 4u);
  struct Move {
    Cell to;
    size_t length;
  };
  const Move moves[] = {
      {A, 4},  // an older chain block: nothing changes
      {B, 4},  // not the second-to-last either
      {C, 3},  // back onto the second-to-last: D is cut
      {C, 3},  // staying there changes nothing more
      {B, 2},
      {A, 1},
  };
  for (const Move& m : moves) {
    MoveTo(m.to);
    EXPECT_EQ(sel->allSelectedNodes.size(), m.length);
  }
  EXPECT_EQ(sel->allSelectedNodes[0].get(), blocks[0]);
  // The new head's segment toward the cut block is gone; growing again draws it anew.
  EXPECT_FALSE(blocks[0]->nodeLineRenderer->rendering);
  MoveTo(B);
  EXPECT_TRUE(blocks[0]->nodeLineRenderer->rendering);
  EXPECT_EQ(blocks[0]->nodeLineRenderer->positionCount(), 2);
  MoveTo(A);
  // A cut head hides its ring.
  EXPECT_FALSE(blocks[3]->gameObject().find("node/ring")->getComponent<eng::SpriteRenderer>()->rendering);
  EXPECT_TRUE(blocks[0]->gameObject().find("node/ring")->getComponent<eng::SpriteRenderer>()->rendering);
  Release();
  Run(1.0);
  EXPECT_EQ(score->score, 0);
}

TEST_F(ChainBoard, TwoBlocksFlyAtFiftyMillisecondsAndMergeAtOneFifty) {
  Fill(9);
  Set({0, 0}, 0);
  Set({1, 0}, 0);
  eng::Ref<NodeController> first = At({0, 0});
  eng::Ref<NodeController> head = At({1, 0});
  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(haptic->pulseCount, 2);
  EXPECT_TRUE(first->nodeLineRenderer->rendering);
  EXPECT_EQ(first->nodeLineRenderer->positionCount(), 2);
  Run(0.05);  // the click sounds start a frame after their call
  EXPECT_EQ(Plays("firstclick"), 1);
  EXPECT_EQ(Plays("secondclick"), 1);

  Release();  // frame 0 of the merge
  auto framesAfterRelease = [&](int n) {
    for (int i = 0; i < n; ++i) w.frame();
  };
  framesAfterRelease(2);
  EXPECT_NE(first->gameObject().parent(), nullptr) << "still in its column at 0.033 s";
  framesAfterRelease(1);  // 0.05 s
  EXPECT_EQ(first->gameObject().parent(), nullptr) << "flying at 0.05 s";
  EXPECT_EQ(first->gameObject().getComponent<eng::CircleCollider2D>(), nullptr);
  framesAfterRelease(5);  // 0.133 s
  EXPECT_EQ(head->value, 2);
  EXPECT_EQ(score->score, 0);
  framesAfterRelease(1);  // 0.15 s
  EXPECT_EQ(head->value, 4);
  EXPECT_EQ(score->score, 4 * 3);
  EXPECT_TRUE(popUp->popUpToEnable->activeSelf());
  EXPECT_EQ(popUp->popUpToEnable->getComponent<eng::SpriteRenderer>()->sprite->name, "great");
}

TEST_F(ChainBoard, OneBlockReleaseSkipsTheBestCheckButRefills) {
  Fill(9);
  Set({0, 0}, 3);  // two 16s would make a 32, a new best
  Set({1, 0}, 3);
  eng::Ref<NodeController> lone = At({0, 0});
  // A gap in column 4 that only the refill request closes.
  eng::GameObject* gone = columns[4]->gameObject().child(4);
  gone->setParent(nullptr);
  w.destroy(gone);

  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(demo->valueText->text, "32");
  MoveTo({0, 0});  // back to one block; the preview still holds the 32
  ASSERT_EQ(sel->allSelectedNodes.size(), 1u);
  popUp->enablePopUp = true;  // the call with length 1 clears it
  Release();
  Run(1.0);

  EXPECT_EQ(w.store().GetInt(keys::highestBaseID, 4), 4) << "no best check with a stale preview";
  EXPECT_EQ(lone->value, 16);
  EXPECT_EQ(score->score, 0);
  EXPECT_FALSE(popUp->enablePopUp);
  EXPECT_FALSE(popUp->popUpToEnable->activeSelf());
  EXPECT_EQ(columns[4]->gameObject().childCount(), kRows) << "the refill still runs";
  EXPECT_TRUE(sel->allSelectedNodes.empty());
  EXPECT_FALSE(sel->merging());
}

TEST_F(ChainBoard, ACancelledTouchMergesNothingAndTheNextDragWorks) {
  Fill(9);
  Set({0, 0}, 1), Set({0, 1}, 1), Set({0, 2}, 2);
  Drag({{0, 0}, {0, 1}, {0, 2}});
  ASSERT_EQ(sel->allSelectedNodes.size(), 3u);
  w.pointerFeed().cancel();  // a system gesture takes the finger
  w.frame();
  Run(1.0);
  EXPECT_TRUE(sel->allSelectedNodes.empty());
  EXPECT_FALSE(sel->merging());
  EXPECT_EQ(score->score, 0);
  EXPECT_EQ(At({0, 0})->value, 4);
  EXPECT_EQ(At({0, 2})->value, 8);

  Drag({{0, 0}, {0, 1}});
  Release();
  Run(1.0);
  EXPECT_GT(score->score, 0) << "the next drag merges as usual";
}

TEST_F(ChainBoard, PressesDuringAMergeAreIgnored) {
  Fill(9);
  const std::vector<Cell> chain = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  for (const Cell& c : chain) Set(c, 0);
  // 2s beside the head, which a press during the merge would otherwise chain.
  for (const Cell& c : std::vector<Cell>{{1, 4}, {1, 3}, {2, 4}, {2, 3}}) Set(c, 0);
  Set({3, 0}, 1);
  Set({4, 0}, 1);
  Drag(chain);
  Release();  // five 2s make an 8; the merge ends 0.45 s later
  EXPECT_TRUE(sel->merging());

  w.frame();
  Drag({{1, 4}, {1, 3}});  // goes down during the merge
  EXPECT_EQ(sel->allSelectedNodes.size(), 5u) << "the merging chain is untouched";
  Run(0.6);
  EXPECT_FALSE(sel->merging());
  EXPECT_EQ(score->score, 8 * 3);
  MoveTo({2, 4});  // still the same press: no chain mid-drag
  MoveTo({2, 3});
  EXPECT_TRUE(sel->allSelectedNodes.empty());
  Release();
  Run(0.5);
  EXPECT_EQ(score->score, 8 * 3);

  Drag({{3, 0}, {4, 0}});  // a new press works again
  EXPECT_EQ(sel->allSelectedNodes.size(), 2u);
  Release();
  Run(0.5);
  EXPECT_EQ(score->score, 8 * 3 + 8 * 3);
}

TEST_F(ChainBoard, TutorialMergesShowTheNextBatchAndNoPraise) {
  eng::GameObject* batches = w.create("Tutorial");
  auto* tutorial = batches->addComponent<ToturiolController>();
  for (int i = 0; i < 2; ++i) {
    eng::GameObject* batch = batches->createChild("batch" + std::to_string(i));
    batch->setActive(i == 0);
    tutorial->batches.emplace_back(batch);
  }
  board->toturialSpawners = tutorial;
  gm->isToturial = true;
  Fill(9);
  Set({0, 0}, 0);
  Set({1, 0}, 0);
  eng::GameObject* gap = columns[4]->gameObject().child(4);
  gap->setParent(nullptr);
  w.destroy(gap);
  Drag({{0, 0}, {1, 0}});
  Release();
  Run(1.0);
  EXPECT_EQ(score->score, 4 * 3);
  EXPECT_FALSE(popUp->popUpToEnable->activeSelf());
  EXPECT_FALSE(tutorial->batches[0]->activeSelf());
  EXPECT_TRUE(tutorial->batches[1]->activeSelf());
  EXPECT_EQ(columns[4]->gameObject().childCount(), kRows - 1) << "no refill in the tutorial";
}

TEST_F(ChainBoard, NothingHappensOutsideRunning) {
  Fill(0);
  for (GameStates state : {GameStates::Loading, GameStates::powerUpState, GameStates::LevelComplete}) {
    SCOPED_TRACE(ToString(state));
    gm->gameState = state;
    Drag({{0, 0}, {1, 0}});
    Release();
    Run(0.5);
    EXPECT_TRUE(sel->allSelectedNodes.empty());
    EXPECT_EQ(score->score, 0);
    EXPECT_EQ(haptic->pulseCount, 0);
    EXPECT_FALSE(sel->merging());
  }
}

TEST(ChainPopUp, PictureByChainLengthAndReuse) {
  eng::World w;
  eng::GameObject* obj = w.create("popUp");
  auto* renderer = obj->addComponent<eng::SpriteRenderer>();
  obj->setActive(false);
  auto* pop = w.create("PopUps")->addComponent<PopUpController>();
  pop->great = Picture("great");
  pop->awesome = Picture("awesome");
  pop->nice = Picture("nice");
  pop->wow = Picture("wow");
  pop->popUpToEnable = obj;

  const struct {
    int length;
    const char* picture;
  } cases[] = {{0, nullptr}, {1, nullptr}, {2, "great"}, {3, "awesome"}, {4, "nice"}, {5, "wow"}, {6, nullptr}, {9, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    renderer->sprite = nullptr;
    pop->EnablePopUp(c.length, {0.1f, 0.2f, 0});
    EXPECT_EQ(pop->enablePopUp, c.picture != nullptr);
    EXPECT_EQ(obj->activeSelf(), c.picture != nullptr);
    if (c.picture) {
      EXPECT_EQ(renderer->sprite->name, c.picture);
      EXPECT_EQ(obj->transform().position().x, 0.1f);
      for (int i = 0; i < 49; ++i) w.frame();  // 0.8 s
      EXPECT_FALSE(obj->activeSelf());
      EXPECT_NEAR(obj->transform().position().y, 0.25f, 1e-5);
    }
  }

  // A second pop-up within 0.8 s takes the place of the first at once and keeps its
  // whole time: the first one's rise no longer ends it. It stands `lift` above the block.
  pop->lift = 0.15f;
  pop->EnablePopUp(2, {0, 0, 0});
  for (int i = 0; i < 30; ++i) w.frame();  // 0.5 s
  pop->EnablePopUp(5, {0.3f, -0.1f, 0});
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(renderer->sprite->name, "wow");
  EXPECT_EQ(obj->transform().position().x, 0.3f);
  EXPECT_NEAR(obj->transform().position().y, 0.05f, 1e-5);
  for (int i = 0; i < 19; ++i) w.frame();  // 0.82 s after the first
  EXPECT_TRUE(obj->activeSelf());
  for (int i = 0; i < 30; ++i) w.frame();  // 0.82 s after the second
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_NEAR(obj->transform().position().y, 0.1f, 1e-5);  // risen by 0.05
}

}  // namespace
}  // namespace chaintest
