// The new-best panel's staging and the coin burst.
#include <gtest/gtest.h>

#include "board/color_container.h"
#include "board/node_controller.h"
#include "core/keys.h"
#include "tests/support/ref_block.h"
#include "ui/collect_anim.h"
#include "ui/new_block_ui_controller.h"

namespace {

// Drives two UI components frame by frame in a small world: the panel for a new best block, and
// the burst of coins that flies to a counter. The Panel fixture wires up an inactive panel, and
// each test switches it on, runs frames and compares what the timeline has changed. The Coins
// fixture sets up a burst of six, and its tests keep their own copies of the coin references to
// see when each object is gone. World time advances only through frame(), so the tests step
// through delays without waiting for them.
struct Panel : ::testing::Test {
  eng::World w;
  NewBlockUiController* panel = nullptr;
  eng::GameObject* root = nullptr;
  std::vector<eng::Color> palette;

  void SetUp() override {
    // Twelve different colours, so a match with one entry can't be mistaken for another.
    for (int i = 0; i < 12; ++i) palette.push_back({i / 12.f, 0.5f, 1 - i / 12.f, 1});
    auto* cc = w.create("Palette")->addComponent<ColorContainer>();
    cc->nodeColors = palette;
    root = w.create("newBlockUnlockedPanel");
    root->layer = eng::kUiLayer;
    // Switched off before the component is added, so that its fields can all be filled in before a
    // test opens it.
    root->setActive(false);
    panel = root->addComponent<NewBlockUiController>();
    panel->previousHighNode = MakeRefBlock(root, "prevRef");
    panel->currentHighNode = MakeRefBlock(root, "curRef");
    panel->nextHighNode = MakeRefBlock(root, "nextRef");
    // Makes an image and a separate marker at the same x. The marker records the starting place,
    // which the panel gets along with the picture.
    auto picture = [&](const char* name, float x) {
      eng::GameObject* g = root->createChild(name);
      g->transform().localPosition = {x, 0, 0};
      eng::GameObject* marker = root->createChild(std::string(name) + "Start");
      marker->transform().localPosition = {x, 0, 0};
      return std::make_pair(g->addComponent<eng::Image>(), marker);
    };
    auto [p, pm] = picture("prev", -100);
    auto [c, cm] = picture("cur", 0);
    auto [n, nm] = picture("next", 100);
    panel->previousHighBlock = p, panel->initialPosPreviousNode = pm;
    panel->currentHighBlock = c, panel->initialPosCurrentNode = cm;
    panel->nextHighBlock = n, panel->initialPosNextNode = nm;
    panel->previousHighBlockText = root->createChild("pt")->addComponent<eng::Text>();
    panel->currentHighBlockText = root->createChild("ct")->addComponent<eng::Text>();
    panel->nextHighBlockText = root->createChild("nt")->addComponent<eng::Text>();
    eng::GameObject* crown = root->createChild("crown");
    crown->setActive(false);
    panel->crownImg = crown;
    eng::GameObject* meter = root->createChild("meter");
    meter->layer = eng::kUiLayer;
    auto* m = meter->addComponent<PingPongMovement>();
    m->setEnabled(false);
    panel->meterValue = m;
    panel->claimBtnTxtMultiplier = root->createChild("claimLabel")->addComponent<eng::Text>();
    panel->claimBtnTxtAmount = root->createChild("claimText")->addComponent<eng::Text>();
    // Visits the three button fields by address, so each gets its own object. The buttons start
    // out not interactable, which lets a test see the opening enable the claim button.
    for (auto* slot : {&panel->claimBtn, &panel->noThanksButton, &panel->closeButton}) {
      eng::GameObject* b = root->createChild("button");
      b->addComponent<eng::Button>()->interactable = false;
      *slot = b;
    }
    panel->noThanksButton->setActive(false);
  }
  void run(double seconds) {
    // Counts 60 frames to the second. Adding 0.5 before the cut to int rounds to the nearest
    // frame, so 0.4 s is 24 frames even if the product lands just below 24.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) w.frame();
  }
};

TEST_F(Panel, OpeningShowsPreviousNewAndNextBestOnItsTimeline) {
  // Set before the panel is switched on, since the texts are checked right after that with no
  // frame run. The id is a power of two: 10 is 1024, shown as 1K, with 512 before it and 2K after
  // it.
  w.store().SetInt(keys::highestBaseID, 10);
  root->setActive(true);
  EXPECT_EQ(panel->previousHighBlockText->text, "512");
  EXPECT_EQ(panel->currentHighBlockText->text, "1K");
  EXPECT_EQ(panel->nextHighBlockText->text, "2K");
  // The palette counts from zero, so id 10 takes entry 9.
  EXPECT_EQ(panel->currentHighBlock->color, palette[9]);
  EXPECT_TRUE(panel->claimBtn->getComponent<eng::Button>()->interactable);
  run(0.4);
  // Still off after 0.4 s and on after 0.6 s, so the meter starts somewhere between the two.
  EXPECT_FALSE(panel->meterValue->enabled());
  run(0.2);
  EXPECT_TRUE(panel->meterValue->enabled());
  EXPECT_FALSE(panel->crownImg->activeSelf());
  run(1.0);  // 1.6 s: the pictures have moved, the crown and no-thanks show
  // The outer pictures move 170 units away from the middle, from -100 to -270 and from 100 to 270.
  EXPECT_NEAR(panel->previousHighBlock->transform().localPosition.x, -270, 1e-3);
  EXPECT_NEAR(panel->nextHighBlock->transform().localPosition.x, 270, 1e-3);
  EXPECT_NEAR(panel->currentHighBlock->transform().localScale.x, 1.2f, 1e-4);
  EXPECT_TRUE(panel->crownImg->activeSelf());
  EXPECT_TRUE(panel->noThanksButton->activeSelf());
  // the labels follow the meter's reading: the multiplier, and the gems the claim pays
  struct { float current; const char* label; const char* claim; } bands[] = {
      {0.2f, "5x", "CLAIM 100"}, {1.2f, "4x", "CLAIM 80"}, {-2.f, "3x", "CLAIM 60"}, {2.9f, "2x", "CLAIM 40"}};
  // With the meter's own movement off, the readings set by hand below stay as they are while the
  // panel goes on following them.
  panel->meterValue->setEnabled(false);
  for (auto b : bands) {
    panel->meterValue->currentValue = b.current;
    // The labels are updated during a frame, so one has to pass before they are read. Each step of
    // the multiplier is worth 20 gems, and the sign of the reading doesn't matter: -2 gives 3x and
    // 60.
    w.frame();
    EXPECT_EQ(panel->claimBtnTxtMultiplier->text, b.label) << b.current;
    EXPECT_EQ(panel->claimBtnTxtAmount->text, b.claim) << b.current;
  }
}

// Closing the panel after 0.8 s must cancel the pending move, even when 2 more seconds pass.
// Opening it again starts the timeline afresh from the original places.
TEST_F(Panel, SwitchedOffInItsFirstSecondThePicturesNeverMove) {
  root->setActive(true);
  run(0.8);
  root->setActive(false);
  run(2);
  EXPECT_FLOAT_EQ(panel->previousHighBlock->transform().localPosition.x, -100);
  root->setActive(true);
  EXPECT_FLOAT_EQ(panel->previousHighBlock->transform().localPosition.x, -100);
  run(1.6);
  EXPECT_NEAR(panel->previousHighBlock->transform().localPosition.x, -270, 1e-3);
}

struct Coins : ::testing::Test {
  eng::World w{5};
  CollectAnim* anim = nullptr;
  eng::GameObject* counter = nullptr;
  void SetUp() override {
    counter = w.create("gems");
    counter->transform().localPosition = {3, 4, 0};
    anim = w.create("effect")->addComponent<CollectAnim>();
    anim->endTarget = counter;
    // A coin goes under the given parent, or to the top level of the world when there is none.
    anim->itemTemplate = [](eng::World& wo, eng::GameObject* parent) {
      return parent ? parent->createChild("coin") : wo.create("coin");
    };
    anim->noOfItemsToGenerate = 6;
    anim->spawnRadius = 0.1f;
    anim->moveRadius = 0.5f;
    anim->timeToAnimate = 0.5f;
  }
};

TEST_F(Coins, ABurstScattersFliesToTheCounterAndIsReleased) {
  anim->ShowAnim();
  ASSERT_EQ(anim->itemsReference.size(), 6u);
  // A copy, so the coins can still be looked at whatever the component does with its own list.
  auto coins = anim->itemsReference;
  for (int i = 0; i < 50; ++i) w.frame();
  counter->transform().localPosition = {-3, -4, 0};  // moving the counter mid-flight changes nothing
  for (int i = 0; i < 60; ++i) w.frame();
  // After 110 frames the coins are near (3, 4), where the counter stood when the burst began, and
  // they still exist.
  for (auto& c : coins) {
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->transform().position().x, 3, 0.1);
    EXPECT_NEAR(c->transform().position().y, 4, 0.1);
  }
  for (int i = 0; i < 60; ++i) w.frame();
  // A reference tests false once its object is destroyed, so this needs no access to the coin
  // itself.
  for (auto& c : coins) EXPECT_FALSE(c) << "a finished coin is released";
  EXPECT_EQ(w.logLines().back(), "coin");
}

// Two overlapping bursts are in the air when the object is switched off. Coins of both must go,
// although the component's list was already emptied by DestroyItems.
TEST_F(Coins, EveryCoinIsReleasedWhenThePanelHidesBeforeTheFlightsEnd) {
  anim->ShowAnim();
  auto first = anim->itemsReference;
  for (int i = 0; i < 10; ++i) w.frame();
  anim->ShowAnim();  // a second burst before the first one ends
  auto second = anim->itemsReference;
  anim->DestroyItems();
  // Counted while the twelve coins still exist, so the drop expected at the end is exactly two
  // bursts of six.
  int objects = w.objectCount();
  for (int i = 0; i < 10; ++i) w.frame();
  anim->gameObject().setActive(false);  // its routines end here
  w.frame();
  for (auto& c : first) EXPECT_FALSE(c);
  for (auto& c : second) EXPECT_FALSE(c);
  EXPECT_EQ(w.objectCount(), objects - 12);
}

// A burst of zero coins leaves an empty list but still schedules its payout. A later burst
// replaces the list and doesn't add to it, so the size stays 2 and the first entry is a different
// coin.
TEST_F(Coins, NoCoinsAndASecondBurst) {
  anim->noOfItemsToGenerate = 0;
  anim->ShowAnim();
  EXPECT_TRUE(anim->itemsReference.empty());
  EXPECT_EQ(w.invokeCount(), 1);  // the delayed AddCoinsInStore still comes
  anim->noOfItemsToGenerate = 2;
  anim->ShowAnim();
  auto first = anim->itemsReference;
  anim->ShowAnim();
  EXPECT_EQ(anim->itemsReference.size(), 2u);
  EXPECT_NE(anim->itemsReference[0], first[0]);
  anim->DestroyItems();
  // DestroyItems empties the list, but coins from the earlier burst are no longer in it and stay
  // active.
  EXPECT_TRUE(anim->itemsReference.empty());
  EXPECT_TRUE(first[0]->activeSelf());  // the earlier burst still flies
}

}  // namespace
