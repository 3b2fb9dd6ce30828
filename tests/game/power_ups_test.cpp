// The swap and bomb power-ups: paying, picking, swapping slots and blowing up.
#include "tests/game/chain_fixture.h"

#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "ui/ui_manager.h"

namespace chaintest {
namespace {

struct PowerUps_ : ChainBoard {
  UiManager* ui = nullptr;
  eng::GameObject* dummy = nullptr;
  void SetUp() override {
    ChainBoard::SetUp();
    eng::GameObject* m = w.create("More");
    m->createChild("Economy")->addComponent<EconomyManager>();
    eng::GameObject* uiObj = m->createChild("UiManager");
    ui = uiObj->addComponent<UiManager>();
    for (auto* slot : {&ui->shopPanel, &ui->swappingPanel, &ui->bustBlockPanel, &ui->mainUiPanel}) {
      *slot = m->createChild("panel");
      (*slot)->setActive(false);
    }
    ui->mainUiPanel->setActive(true);
    auto* texts = m->createChild("Texts")->addComponent<GameTextUpdater>();
    texts->gemsText = m->createChild("gems")->addComponent<eng::Text>();
    ScriptController::instance->textUpdater = texts;
    dummy = w.create("dummyParent");
    sel->dummyParent = dummy;
  }
  int Gems() { return w.store().GetInt(keys::totalGems); }
  void Tap(Cell c) {
    w.pointerFeed().press(Screen(c));
    w.frame();
    Release();
  }
};

TEST_F(PowerUps_, ShortOfGemsOpensTheShopOtherwiseTheModeStartsAndIsPaid) {
  w.store().SetInt(keys::totalGems, 99);
  gm->Swappig();
  EXPECT_TRUE(ui->shopPanel->activeSelf());
  EXPECT_EQ(gm->gameState, GameStates::Running);
  EXPECT_EQ(Gems(), 99);
  ui->shopPanel->setActive(false);
  w.store().SetInt(keys::totalGems, 100);
  gm->BustBlock();
  EXPECT_EQ(gm->gameState, GameStates::powerUpState);
  EXPECT_EQ(gm->powerUps, PowerUps::bustBlock);
  EXPECT_EQ(Gems(), 0);
  EXPECT_TRUE(ui->bustBlockPanel->activeSelf());
  EXPECT_FALSE(ui->mainUiPanel->activeSelf());
  EXPECT_EQ(ScriptController::instance->textUpdater->gemsText->text, "0");
}

TEST_F(PowerUps_, SwapsExchangeSlotsColumnsAndOrder) {
  struct Case { Cell a, b; } cases[] = {{{0, 0}, {3, 2}}, {{1, 1}, {1, 3}}, {{2, 0}, {2, 1}}};
  for (const Case& c : cases) {
    w.store().SetInt(keys::totalGems, 100);
    Set(c.a, 2);
    Set(c.b, 5);
    NodeController* a = At(c.a);
    NodeController* b = At(c.b);
    gm->Swappig();
    Tap(c.a);  // the first pick stays highlighted; nothing moves yet
    EXPECT_TRUE(a->selectionSprite ? a->selectionSprite->rendering : true);
    EXPECT_EQ(At(c.a), a);
    EXPECT_EQ(gm->gameState, GameStates::powerUpState);
    Tap(c.b);
    EXPECT_EQ(gm->gameState, GameStates::Running);
    EXPECT_EQ(gm->powerUps, PowerUps::none);
    EXPECT_EQ(At(c.a), b) << c.a.first << "," << c.a.second;
    EXPECT_EQ(At(c.b), a) << c.b.first << "," << c.b.second;
    EXPECT_TRUE(sel->allSelectedNodes.empty());
    EXPECT_FALSE(ui->swappingPanel->activeSelf());
    Run(0.6);  // the columns slide everyone into their slots
    EXPECT_NEAR(a->transform().localPosition.y, columns[c.b.first]->positions[c.b.second].y, 1e-4);
    EXPECT_NEAR(b->transform().localPosition.y, columns[c.a.first]->positions[c.a.second].y, 1e-4);
    EXPECT_EQ(dummy->childCount(), 0);
  }
}

TEST_F(PowerUps_, ADragOverThreeBlocksPicksOnlyTwo) {
  w.store().SetInt(keys::totalGems, 100);
  NodeController* a = At({0, 0});
  NodeController* b = At({1, 0});
  gm->Swappig();
  Drag({{0, 0}, {1, 0}, {2, 0}});
  ASSERT_EQ(sel->allSelectedNodes.size(), 2u);
  EXPECT_EQ(sel->allSelectedNodes[0].get(), a);
  EXPECT_EQ(sel->allSelectedNodes[1].get(), b);
  Release();
  EXPECT_EQ(At({0, 0}), b);
  EXPECT_EQ(At({1, 0}), a);
}

TEST_F(PowerUps_, TheBombKeepsItsModeOverEmptySpaceAndRemovesOneBlock) {
  w.store().SetInt(keys::totalGems, 100);
  double scoreBefore = score->score;
  gm->BustBlock();
  w.pointerFeed().press({5, 5});  // nothing there
  w.frame();
  Release();
  EXPECT_EQ(gm->gameState, GameStates::powerUpState);
  NodeController* doomed = At({2, 2});
  eng::Ref<NodeController> ref(doomed);
  Tap({2, 2});
  EXPECT_EQ(gm->gameState, GameStates::Running);
  EXPECT_EQ(gm->powerUps, PowerUps::bustBlock);  // only the swap resets it
  EXPECT_FALSE(doomed->gameObject().activeSelf());
  EXPECT_EQ(columns[2]->gameObject().childCount(), kRows - 1);
  Run(1.5);
  EXPECT_EQ(columns[2]->gameObject().childCount(), kRows);  // refilled
  EXPECT_FALSE(ref);  // and the bombed block released
  EXPECT_EQ(score->score, scoreBefore);
  EXPECT_FALSE(ui->bustBlockPanel->activeSelf());
}

}  // namespace
}  // namespace chaintest
