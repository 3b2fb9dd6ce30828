/*
 * Checks single blocks and their colours, then follows blocks through their lives: the identity
 * they take on the first frame, the flight into a merge target, the bomb, the chain line and the
 * tutorial. Blocks come from MakeBlock, whose parts are found later by Init or the first frame, or
 * from a board's columns. Several tests hold an eng::Ref, which turns false when its object is
 * destroyed, and so can tell hidden blocks from freed ones.
 */
#include <gtest/gtest.h>

#include <limits>

#include "board/toturiol_controller.h"
#include "board_fixture.h"
#include "core/keys.h"

namespace {

using testboard::Board;
using testboard::MakeBlock;
using testboard::Screens;

// The label text of a block, also before the block has found it.
std::string Label(NodeController* n) {
  return n->gameObject().find("node/Canvas/valueText")->getComponent<eng::Text>()->text;
}

TEST(Palette, IndexWrapsIntoThePalette) {
  eng::World w(1);
  auto* palette = w.create("Palette")->addComponent<ColorContainer>();
  palette->nodeColors = testboard::TestPalette();
  for (int i = 0; i < 3; ++i) palette->nodeSprites.push_back(std::make_shared<eng::SpriteData>());
  struct Case {
    int index;
    int colour;
    int sprite;
  };
  // The index wraps to a value from 0 up, whereas the % of C++ keeps the sign. For 12 colours -13
  // gives 11 and the smallest int gives -8 + 12 = 4; for 3 sprites it gives -2 + 3 = 1. Negating
  // the smallest int would overflow.
  const Case cases[] = {{0, 0, 0},   {11, 11, 2}, {12, 0, 0}, {25, 1, 1}, {-1, 11, 2},
                        {-12, 0, 0}, {-13, 11, 2}, {std::numeric_limits<int>::min(), 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(palette->GetColor(c.index), palette->nodeColors[c.colour]);
    EXPECT_EQ(palette->GetSprite(c.index), palette->nodeSprites[c.sprite]);
    EXPECT_EQ(palette->GetSelectionSprite(c.index), nullptr);  // none configured
  }
  // An empty list must be caught before the modulo, as dividing by zero is undefined.
  palette->nodeColors.clear();
  EXPECT_EQ(palette->GetColor(5), eng::Color{});  // white
}

TEST(Block, IdentityColourAndLabel) {
  Board b(0, 5);
  NodeController* n = MakeBlock(b.w, nullptr)->getComponent<NodeController>();
  n->Init(0, false);
  struct Case {
    int id;
    double value;
    const char* label;
  };
  // The value is 2^(id + 1), and the label cuts instead of rounding: 65536 shows 65K. Id 1023
  // would be 2^1024, which is past a double and becomes infinity.
  const Case cases[] = {{0, 2, "2"},          {5, 64, "64"},         {9, 1024, "1K"},
                        {15, 65536, "65K"},   {19, 1048576, "1M"},   {39, 1099511627776.0, "1T"},
                        {1022, std::ldexp(1.0, 1023), nullptr},  // finite and short
                        {1023, std::numeric_limits<double>::infinity(), "MAX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The second argument does not decide the value; with 12345 passed, using it would fail the
    // check below.
    n->UpdateNodeCharacteristics(c.id, 12345);
    EXPECT_EQ(n->baseId, c.id);
    EXPECT_EQ(n->frontId, c.id + 1);
    EXPECT_EQ(n->value, c.value);
    if (c.label) {
      EXPECT_EQ(n->valueText->text, c.label);
    }
    EXPECT_LE(n->valueText->text.size(), 5u);
    EXPECT_EQ(n->color, b.palette->nodeColors[c.id % 12]);
    EXPECT_EQ(n->sprite->color, n->color);
  }
  n->UpdateMenuNodeCharacteristic(3);
  EXPECT_EQ(n->valueText->text, "16");
}

TEST(Block, RolesOnTheFirstFrame) {
  Board b(0, 5);
  Screens screens(b.w);
  // The stored best counts from 1: 6 means baseId 5 and the value 2^6 = 64.
  b.w.store().SetInt(keys::highestBaseID, 6);
  // A menu block shows the best block and refreshes the menu badge.
  NodeController* menu = MakeBlock(b.w, nullptr)->getComponent<NodeController>();
  menu->isMenuObject = true;
  menu->Init(0, false);  // finds its parts (menu blocks get them from the scene)
  screens.ui->highestBlockRef = &menu->gameObject();
  screens.ui->highestBlockTxt = b.w.create("badge")->addComponent<eng::Text>();
  // A reference block finds its parts and keeps its identity.
  NodeController* ref = MakeBlock(b.w, nullptr)->getComponent<NodeController>();
  ref->isRefObject = true;
  // 7 and 99 do not belong together, since baseId 7 would give 256, so a recomputed identity would
  // show.
  ref->baseId = 7;
  ref->value = 99;
  ref->Init(2, true);
  b.frames(3);
  EXPECT_EQ(menu->baseId, 5);
  EXPECT_EQ(menu->value, 64);
  EXPECT_EQ(menu->valueText->text, "64");
  EXPECT_EQ(screens.ui->highestBlockTxt->text, "64");
  EXPECT_TRUE(ref->sprite && ref->valueText);
  EXPECT_EQ(ref->baseId, 7);
  EXPECT_EQ(ref->value, 99);
  EXPECT_TRUE(ref->ring);
}

TEST(Block, FlightEndsAtTheTargetAndTheBlockIsReleased) {
  for (bool withBoard : {true, false}) {
    SCOPED_TRACE(withBoard ? "with a board" : "without a board");
    Board b(1, 5, withBoard);
    b.run(0.6);
    const int objectsBefore = b.w.objectCount();
    NodeController* flyer = b.blocks(0)[0];
    NodeController* head = b.blocks(0)[1];
    flyer->EnableLineRenderer({1, 0, 0, 1});
    // Taken before the target moves, as the flight heads for where the target was when
    // MoveToTarget was called.
    const eng::Vec3 end = head->transform().position();
    std::vector<eng::Ref<NodeController>> chain{flyer, head};  // what a chain holds

    flyer->MoveToTarget(&head->gameObject());
    head->transform().localPosition.x += 0.3f;  // the target moves away meanwhile
    EXPECT_EQ(flyer->gameObject().parent(), nullptr);
    EXPECT_FALSE(flyer->nodeLineRenderer->rendering);
    b.frames(1);
    EXPECT_EQ(flyer->gameObject().getComponent<eng::Rigidbody2D>(), nullptr);
    EXPECT_EQ(flyer->gameObject().getComponent<eng::CircleCollider2D>(), nullptr);
    b.frames(7);  // 8 frames: 0.133 s
    EXPECT_TRUE(flyer->gameObject().activeSelf());
    // step leaves out the end of the frame, where, without a board, the flyer is destroyed. That
    // keeps it readable for the position checks.
    b.w.step(1.0 / 60.0);  // 0.15 s; looked at before the end of the frame
    ASSERT_TRUE(chain[0]);
    EXPECT_FALSE(flyer->gameObject().activeSelf());
    EXPECT_NEAR(flyer->transform().position().x, end.x, 1e-5f);
    EXPECT_NEAR(flyer->transform().position().y, end.y, 1e-5f);
    b.w.endFrame();

    // With a board the hidden flyer stays for about another second, still there after 0.98 s and
    // gone 0.05 s later; without one it goes with endFrame. Whoever holds the block must therefore
    // test the reference.
    b.run(withBoard ? 0.98 : 0.0);
    EXPECT_EQ(static_cast<bool>(chain[0]), withBoard);
    b.run(0.05);
    EXPECT_FALSE(chain[0]);
    EXPECT_TRUE(chain[1]);
    EXPECT_EQ(b.w.objectCount(), objectsBefore - 6);  // the six objects of one block
  }
}

TEST(Block, TimedFlightMovesFrameByFrameThenDestroys) {
  Board b(0, 5);
  NodeController* n = MakeBlock(b.w, nullptr)->getComponent<NodeController>();
  n->Init(0, false);
  eng::GameObject* target = b.w.create("target");
  target->transform().localPosition = {0.6f, 0.3f, 0};
  eng::Ref<eng::GameObject> obj(&n->gameObject());
  n->StartCoroutine(n->MoveToTarget(target, 0.5f));
  b.run(0.25);
  ASSERT_TRUE(obj);
  // Half way through 0.5 s the block is at half of 0.6. One frame covers 0.02, so the tolerance
  // allows for a frame more or less.
  EXPECT_NEAR(n->transform().position().x, 0.3f, 0.03f);
  EXPECT_NEAR(n->valueText->color.a, 0.94f, 1e-6f);
  b.run(0.3);
  EXPECT_FALSE(obj);
}

TEST(Block, BombFreesTheBoardAndClosesItsPanel) {
  Board b(1, 5);
  Screens screens(b.w);
  b.run(0.6);
  b.game->gameState = GameStates::powerUpState;
  b.game->powerUps = PowerUps::bustBlock;
  screens.ui->bustBlockPanel->setActive(true);
  NodeController* n = b.blocks(0)[2];
  eng::Ref<NodeController> held(n);
  // State, panels, parent and column count change inside the call and are checked before any
  // frame. The collider is gone a frame later, and the object itself after about a second.
  n->BustNode();
  EXPECT_EQ(b.game->gameState, GameStates::Running);
  EXPECT_EQ(b.game->powerUps, PowerUps::bustBlock);
  EXPECT_FALSE(screens.ui->bustBlockPanel->activeSelf());
  EXPECT_TRUE(screens.ui->mainUiPanel->activeSelf());
  EXPECT_FALSE(n->gameObject().activeSelf());
  EXPECT_EQ(n->gameObject().parent(), nullptr);
  EXPECT_EQ(b.blocks(0).size(), 4u);
  b.frames(1);
  EXPECT_EQ(n->gameObject().getComponent<eng::CircleCollider2D>(), nullptr);
  b.run(1.05);
  EXPECT_FALSE(held);
}

TEST(Block, ChainSegment) {
  eng::World w(1);
  NodeController* n = MakeBlock(w, nullptr)->getComponent<NodeController>();
  const eng::Color red{1, 0, 0, 1};
  // Neither Init nor a frame has run, so the line has to work on a block that has not started.
  n->EnableLineRenderer(red);
  n->UpdateNodeLine({0, 0, 0}, {0.1f, 0.2f, 0});
  EXPECT_TRUE(n->nodeLineRenderer->rendering);
  EXPECT_EQ(n->nodeLineRenderer->startColor, red);
  EXPECT_EQ(n->nodeLineRenderer->endColor, red);
  ASSERT_EQ(n->nodeLineRenderer->positionCount(), 2);
  EXPECT_EQ(n->nodeLineRenderer->positions[1], (eng::Vec3{0.1f, 0.2f, 0}));
  n->PunchAnimation();
}

TEST(Tutorial, EachStepShowsExactlyTheNextBatch) {
  Board b(0, 5);
  auto* tutorial = b.w.create("Tutorial")->addComponent<ToturiolController>();
  b.board->toturialSpawners = tutorial;
  std::vector<NodeController*> blocks;
  for (int k = 0; k < 4; ++k) {
    eng::GameObject* batch = tutorial->gameObject().createChild("batch" + std::to_string(k));
    // Only batch 0 is visible at first. Blocks in hidden batches get no first frame, which is why
    // their labels are still empty when their turn comes.
    batch->setActive(k == 0);
    tutorial->batches.emplace_back(batch);
    NodeController* n = MakeBlock(b.w, batch)->getComponent<NodeController>();
    n->isToturialNode = true;
    n->baseId = k + 1;
    blocks.push_back(n);
  }
  b.frames(1);
  EXPECT_EQ(Label(blocks[0]), "4");
  for (int k = 1; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Label(blocks[k]), "");  // not shown yet
    // One call hides the current batch, shows the next and counts a step; the frame after it lets
    // the new block write its label.
    b.board->ToturialSpawning();
    b.frames(1);
    EXPECT_EQ(tutorial->totalTutorialSteps, k);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(tutorial->batches[j]->activeSelf(), j == k) << j;
    EXPECT_EQ(Label(blocks[k]), std::to_string(1 << (k + 2)));
  }
  EXPECT_EQ(Label(blocks[2]), "16");
  // The last batch is hidden as well, though no other takes its place.
  b.board->ToturialSpawning();  // past the last batch: nothing to show
  for (int j = 0; j < 4; ++j) EXPECT_FALSE(tutorial->batches[j]->activeSelf());
}

}  // namespace
