// The first launch: the tutorial steps batch by batch and ends in normal play.
#include <gtest/gtest.h>

#include <memory>

#include "board/color_container.h"
#include "board/number_labels.h"
#include "board/toturiol_controller.h"
#include "chain/pop_up_controller.h"
#include "core/keys.h"
#include "scenes/layout.h"
#include "scenes/scene_builders.h"
#include "tests/game/scene_fixture.h"
#include "ui/script_controller.h"

namespace {

using scenetest::Game;

// Gives the index of the active batch if exactly one is active. Otherwise the result is below zero
// and tells the count: none gives -1, two give -3, three give -4. No such value can equal a batch
// index, so the callers' comparisons also check that no second batch is showing.
int ActiveBatch(const ToturiolController& tc) {
  int found = -1, count = 0;
  for (size_t i = 0; i < tc.batches.size(); ++i)
    if (tc.batches[i] && tc.batches[i]->activeSelf()) found = static_cast<int>(i), ++count;
  return count == 1 ? found : -1 - count;
}

TEST(SceneTutorial, TapsAndLoneBlocksLeaveTheLessonWhereItIs) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, /*noTutorial=*/false);
  g.driver->wait(0.5);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  ToturiolController* tc = GameController::instance->toturialSpawners.get();
  ASSERT_NE(tc, nullptr);
  const auto& lesson = scenes::tutorialBatches()[0];
  for (int tap = 0; tap < 4; ++tap) {
    // The remainder walks along the chain and starts over if it has fewer than four blocks.
    auto [c, r] = lesson.chain[static_cast<size_t>(tap) % lesson.chain.size()];
    eng::Vec3 at{layout::columnWorldX(c), layout::slotWorldY(r), 0};
    if (tap % 2) {
      g.drag({at});  // pressed, held, released on one block
    } else {
      g.driver->pressWorld(at);
      g.driver->frame();
      g.driver->release();
      g.driver->frame();
    }
    g.driver->wait(0.6);
  }
  EXPECT_EQ(ActiveBatch(*tc), 0);
  EXPECT_EQ(tc->totalTutorialSteps, 0);
  EXPECT_EQ(store->GetInt(keys::tutorialDone, 0), 0);
  EXPECT_TRUE(GameManager::instance->isToturial);
}

TEST(SceneTutorial, StepsThroughTheBatchesThenPlaysNormally) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, /*noTutorial=*/false);
  g.driver->wait(0.5);
  ASSERT_TRUE(GameManager::instance->isToturial);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  ASSERT_EQ(GameManager::instance->gameState, GameStates::Running);

  ToturiolController* tc = GameController::instance->toturialSpawners.get();
  ASSERT_NE(tc, nullptr);
  const auto& batches = scenes::tutorialBatches();
  // The loop below uses one index for the scene's batches and for the table, so the sizes have to
  // agree.
  ASSERT_EQ(tc->batches.size(), batches.size());
  ASSERT_GE(batches.size(), 3u);
  for (auto& col : g.columns()) EXPECT_TRUE(col.empty());  // the batches are the board
  g.save("scene_tutorial.png");

  eng::GameObject* pop = ScriptController::instance->popUpController->popUpToEnable.get();
  for (size_t b = 0; b < batches.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(ActiveBatch(*tc), static_cast<int>(b));
    // Every block of the shown batch carries its prepared number.
    eng::GameObject* batch = tc->batches[b].get();
    // Child i is compared with table entry i, so the count is checked before either is indexed.
    ASSERT_EQ(batch->childCount(), static_cast<int>(batches[b].blocks.size()));
    for (int i = 0; i < batch->childCount(); ++i) {
      auto* n = batch->child(i)->getComponent<NodeController>();
      EXPECT_EQ(n->baseId, batches[b].blocks[static_cast<size_t>(i)].baseId);
      EXPECT_FALSE(n->valueText->text.empty());
    }
    std::vector<eng::Vec3> path;
    for (auto [c, r] : batches[b].chain) path.push_back({layout::columnWorldX(c), layout::slotWorldY(r), 0});
    // The finger stays down so that the selection can be counted before the release starts the
    // merge.
    g.drag(path, /*release=*/false);
    EXPECT_EQ(NodeSelectionController::instance->allSelectedNodes.size(), path.size());
    if (b == 1) g.save("scene_tutorial_drag.png");
    g.driver->release();
    // The wait grows with the chain: 2 blocks give 0.05 * 3 + 0.2 = 0.35 s, 3 blocks give 0.05 * 5
    // + 0.2 = 0.45 s.
    g.driver->wait(0.05 * (2.0 * static_cast<double>(path.size()) - 1) + 0.2);
    EXPECT_FALSE(pop->activeSelf()) << "no praise in the tutorial";
    for (auto& col : g.columns()) EXPECT_TRUE(col.empty()) << "no refill in the tutorial";
    // Skipped after the last batch, because the check further down must still find tutorialDone
    // unset, before the normal board arrives.
    if (b + 1 < batches.size()) g.driver->wait(0.8);  // the touch marker comes back
    if (b == 0) g.save("scene_tutorial_step1.png");
  }
  EXPECT_EQ(tc->totalTutorialSteps, static_cast<int>(batches.size()));
  g.driver->frames(3);
  g.save("scene_tutorial_done.png");
  EXPECT_EQ(store->GetInt(keys::tutorialDone, 0), 0) << "stored once the new board comes";

  g.driver->wait(2.5);
  EXPECT_EQ(store->GetInt(keys::tutorialDone, 0), 1);
  EXPECT_FALSE(GameManager::instance->isToturial);
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
  auto cols = g.columns();
  // Without this a board of no columns would pass the loop below with nothing checked.
  ASSERT_EQ(cols.size(), 5u);
  for (auto& col : cols) EXPECT_EQ(col.size(), 5u);
  g.save("scene_after_tutorial.png");

  // The next launch goes straight to normal play.
  Game next(store, false, 11);
  // Both games are alive and share one store. The static instances follow the world that ran last,
  // so next has to run before they are read, or the checks would look at the first game.
  next.driver->wait(1.0);
  EXPECT_FALSE(GameManager::instance->isToturial);
  for (auto& col : next.columns()) EXPECT_EQ(col.size(), 5u);
}

TEST(SceneTutorial, EveryBatchShowsItsNumbersFromItsFirstFrame) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, /*noTutorial=*/false);
  g.driver->wait(0.5);
  const auto& batches = scenes::tutorialBatches();
  std::vector<int> framesSeen(batches.size(), 0);
  size_t touched = 0;  // the batches before this one have been dragged: their blocks merge
  // Runs one frame, then checks every untouched block on show, as it is drawn.
  auto frame = [&] {
    g.driver->frame();
    GameController* board = GameController::instance.get();
    ToturiolController* tc = board ? board->toturialSpawners.get() : nullptr;
    // Returns quietly while there is no board yet and once the tutorial is over. framesSeen proves
    // later that the checks did run.
    if (!tc || !GameManager::instance->isToturial) return;
    for (size_t b = touched; b < tc->batches.size(); ++b) {
      eng::GameObject* batch = tc->batches[b].get();
      if (!batch || !batch->activeInHierarchy()) continue;
      ++framesSeen[b];
      for (int i = 0; i < batch->childCount(); ++i) {
        auto* n = batch->child(i)->getComponent<NodeController>();
        int id = batches[b].blocks[static_cast<size_t>(i)].baseId;
        using ConsoleApplication1::helper;
        // An ASSERT here leaves only the lambda, so the test itself goes on until HasFatalFailure
        // is asked in the batch loop. The label uses id + 1 as the exponent: id 2 must read 8.
        ASSERT_EQ(n->valueText->text, helper::BlockLabel(helper::BlockValue(id + 1)))
            << "batch " << b << " block " << i << " on its frame " << framesSeen[b];
        ASSERT_EQ(n->sprite->color, ColorContainer::instance->GetColor(id)) << "batch " << b << " block " << i;
      }
    }
  };
  eng::GameObject* play = g.world.findPath("Canvas/menuPanel/PlayButton");
  ASSERT_NE(play, nullptr);
  // Pressed and released by hand so that the frames around the tap pass through the checking
  // lambda.
  g.driver->press(eng::UiGeometry::screenRect(*play, g.world.viewport().playArea).center());
  frame();
  g.driver->release();
  for (int i = 0; i < 60; ++i) frame();
  for (size_t b = 0; b < batches.size(); ++b) {
    SCOPED_TRACE(b);
    // A batch that was never on show would otherwise count as correct, since none of its blocks
    // were looked at.
    ASSERT_GT(framesSeen[b], 0);
    std::vector<eng::Vec3> path;
    for (auto [c, r] : batches[b].chain) path.push_back({layout::columnWorldX(c), layout::slotWorldY(r), 0});
    touched = b + 1;
    g.drag(path);
    // These frames also bring on the next batch, so its framesSeen is above zero when its turn
    // comes.
    for (int i = 0; i < 90; ++i) frame();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(GameController::instance->toturialSpawners->totalTutorialSteps, static_cast<int>(batches.size()));
}

}  // namespace
