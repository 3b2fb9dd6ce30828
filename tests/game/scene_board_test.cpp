// The game scene as a player first sees it: the board at rest, the menu, play, a
// drag with its line, the merge and its praise pop-up.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "board/color_container.h"
#include "board/number_labels.h"
#include "chain/pop_up_controller.h"
#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/score_manager.h"
#include "engine/audio.h"
#include "gameplay/scene_parts.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "tests/game/scene_fixture.h"
#include "tests/store/temp_dir.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

// Looks at the board under the menu, before Play is tapped, then quits on the same store object. A
// block's slot, its label and its colour are all checked against the block's own value and base
// id, so the test holds for whatever the seed deals.
TEST(SceneBoard, FreshBoardOfTwentyFiveBlocksAtTheSlots) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, /*noTutorial=*/true);
  g.driver->wait(1.0);
  g.save("scene_menu.png");

  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_FALSE(GameManager::instance->isToturial);
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Loading);
  auto cols = g.columns();
  ASSERT_EQ(cols.size(), 5u);
  for (size_t c = 0; c < cols.size(); ++c) {
    // The spawner order has to match the column names, because the saved board is keyed by those
    // names: spawner 2 must be Column2, or a stored column would belong to another place.
    EXPECT_EQ(GameController::instance->characterSpawners[c]->gameObject().name, "Column" + std::to_string(c));
    ASSERT_EQ(cols[c].size(), 5u) << "column " << c;
    for (size_t i = 0; i < cols[c].size(); ++i) {
      NodeController* n = cols[c][i];
      // Index 0 is the foot of the column. The slots climb by 0.115 from -0.855, so the fifth
      // block, index 4, rests at -0.395.
      EXPECT_NEAR(n->transform().localPosition.y, -0.855f + 0.115f * static_cast<float>(i), 1e-4f);
      EXPECT_NEAR(n->transform().position().x, layout::columnWorldX(static_cast<int>(c)), 1e-4f);
      EXPECT_GE(n->baseId, 0);
      // Base ids 0 to 3 are the blocks 2, 4, 8 and 16, since an id stands for 2 to the power id +
      // 1.
      EXPECT_LT(n->baseId, 4);
      ASSERT_TRUE(n->valueText);
      EXPECT_EQ(n->valueText->text, ConsoleApplication1::helper::BlockLabel(n->value));
      EXPECT_EQ(n->color, ColorContainer::instance->GetColor(n->baseId));
    }
  }
  // Neighbours are 0.115 apart both ways, so the chain's 0.18 reach takes all eight.
  EXPECT_NEAR(cols[1][0]->transform().position().x - cols[0][0]->transform().position().x, 0.115f, 1e-4f);

  // What quitting stores is the board: every column key is there.
  g.world.applicationQuit();
  for (int c = 0; c < 5; ++c)
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(store->HasKey(keys::ColumnKey("Column" + std::to_string(c), i)));
}

TEST(SceneBoard, PlayDragMergeAndPraise) {
  // Declared before the game so that it is destroyed after it: the folder has to outlast the game
  // that writes its analytics there.
  TempDir dir;
  Game g(std::make_shared<eng::MemoryStore>(), true, 7, dir.path());
  g.driver->wait(0.5);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  ASSERT_EQ(GameManager::instance->gameState, GameStates::Running);
  EXPECT_FALSE(UiManager::instance->menuPanel->activeSelf());
  EXPECT_TRUE(UiManager::instance->gameplayPanel->activeSelf());
  {
    // The file is read while the game is still running, so the event must have reached the disk by
    // now and not wait for a quit. The braces close the stream again before play goes on.
    std::ifstream in(dir / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("LevelStart"), std::string::npos) << all;
  }
  g.save("scene_board.png");

  // The first pair of equal neighbours, side by side or one above the other.
  auto cols = g.columns();
  NodeController *a = nullptr, *b = nullptr;
  // Goes up each column from the left and stops at the first match, since both loops also test a.
  // The right-hand neighbour is tried before the one above, and the last column can only match
  // upwards. Setting a and b together keeps them a true pair.
  for (int c = 0; c < 5 && !a; ++c)
    for (int i = 0; i < 5 && !a; ++i) {
      if (c + 1 < 5 && cols[c][i]->baseId == cols[c + 1][i]->baseId)
        a = cols[c][i], b = cols[c + 1][i];
      else if (i + 1 < 5 && cols[c][i]->baseId == cols[c][i + 1]->baseId)
        a = cols[c][i], b = cols[c][i + 1];
    }
  ASSERT_NE(a, nullptr) << "no equal neighbours with this seed";
  // Two equal blocks make the next id: two 4s, id 1, give id 2, which is 8. It is worked out here
  // because the ids change once the merge runs.
  int merged = a->baseId + 1;
  // A copy, so the pop-up can later be measured from where the drag ended, even if the block has
  // moved since.
  eng::Vec3 headPos = b->transform().position();
  // The pointer stays down, because the selection, the preview block and the line are inspected
  // while the chain is still open.
  g.drag({a->transform().position(), headPos}, /*release=*/false);
  auto* nsc = NodeSelectionController::instance.get();
  ASSERT_EQ(nsc->allSelectedNodes.size(), 2u);
  NodeController* preview = nsc->demoNode.get();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->gameObject().activeInHierarchy());
  EXPECT_EQ(preview->baseId, merged);
  EXPECT_EQ(preview->valueText->text, ConsoleApplication1::helper::BlockLabel(std::ldexp(1.0, merged + 1)));
  EXPECT_TRUE(a->nodeLineRenderer->rendering);
  EXPECT_EQ(a->nodeLineRenderer->positionCount(), 2);
  g.save("scene_drag.png");

  g.driver->release();
  g.driver->frames(6);  // the first block is on its way into the second
  g.save("scene_merge.png");
  // Long enough for the merge to finish, yet short enough that the pop-up is still showing for the
  // checks below.
  g.driver->wait(0.3);
  // The last block of the chain is the one that stays and takes the merged value; the first
  // travels into it.
  EXPECT_EQ(b->baseId, merged);
  // The store was empty, so the score is this merge alone: two 2s score 4.
  EXPECT_EQ(ScoreManager::instance->score, std::ldexp(1.0, merged + 1));
  EXPECT_EQ(UiManager::instance->scoreText->text, ConsoleApplication1::helper::BlockLabel(std::ldexp(1.0, merged + 1)));
  eng::GameObject* mergeSound = AudioManager::instance->gameObject().find("merge");
  ASSERT_NE(mergeSound, nullptr);
  EXPECT_EQ(mergeSound->getComponent<eng::AudioSource>()->playCount, 1);
  auto* pops = ScriptController::instance->popUpController.get();
  ASSERT_NE(pops, nullptr);
  eng::GameObject* pop = pops->popUpToEnable.get();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->activeSelf());
  EXPECT_EQ(pop->getComponent<eng::SpriteRenderer>()->sprite, pops->great);
  // Above the merged block, rising, and kept whole inside the view.
  eng::Vec3 at = pop->transform().position();
  // The tolerance leaves room for the rise, as the pop-up has already been moving for some frames.
  EXPECT_NEAR(at.y, headPos.y + layout::kPopUpLift, 0.06f);
  auto* popSprite = pop->getComponent<eng::SpriteRenderer>();
  // Pixels over pixels per unit gives the width in world units, which is halved and then scaled. A
  // sprite 200 pixels wide at 100 per unit and scale 0.5 would reach 0.5 to each side.
  float half = popSprite->sprite->size.x / popSprite->sprite->pixelsPerUnit / 2 * pop->transform().lossyScale().x;
  // The view is centred on x = 0 and 9:16 upright, so its half width is the camera size times
  // 9/16. A pop-up over an outer column may be pushed inwards to fit, which is why the next check
  // allows 0.2 sideways.
  EXPECT_LE(std::fabs(at.x) + half, layout::kCameraSize * 9 / 16 + 1e-3f);
  EXPECT_LT(std::fabs(at.x - headPos.x), 0.2f);
  g.save("scene_popup.png");

  // The column refills to five and the pop-up goes away.
  g.driver->wait(1.2);
  EXPECT_FALSE(pop->activeSelf());
  for (auto& col : g.columns()) EXPECT_EQ(col.size(), 5u);
  g.save("scene_refilled.png");
}

TEST(SceneBoard, PauseThenRestartRebuildsOnePersistentTree) {
  Game g(std::make_shared<eng::MemoryStore>(), true);
  g.driver->wait(0.5);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  g.tap("Canvas/gameplayPanel/mainUiPanel/PauseButton");
  // Pause shares the Loading state with the menu, so the panel has to be checked as well to tell
  // them apart.
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Loading);
  EXPECT_TRUE(UiManager::instance->pausePanel->activeSelf());
  g.save("scene_pause.png");
  // Restart asks first; No keeps the board and the pause.
  eng::GameObject* confirm = g.world.findPath("Canvas/confirmPanel");
  ASSERT_NE(confirm, nullptr);
  // The board object's address is kept to show that answering No does not rebuild the scene: the
  // same address must come back afterwards.
  eng::GameObject* board = GameController::instance ? &GameController::instance->gameObject() : nullptr;
  g.tap("Canvas/pausePanel/Dialog/RestartButton");
  EXPECT_TRUE(confirm->activeSelf());
  EXPECT_EQ(g.world.findPath("Canvas/confirmPanel/Dialog/Title")->getComponent<eng::Text>()->text,
            "Restart?\nYour board will be lost");
  g.save("scene_restart_confirm.png");
  g.tap("Canvas/confirmPanel/Dialog/NoButton");
  g.driver->wait(0.5);
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_TRUE(UiManager::instance->pausePanel->activeSelf());
  EXPECT_EQ(GameController::instance ? &GameController::instance->gameObject() : nullptr, board);
  g.tap("Canvas/pausePanel/Dialog/RestartButton");
  g.tap("Canvas/confirmPanel/Dialog/YesButton");
  g.driver->wait(1.0);
  // A restart loads the scene again while the persistent tree lives on, so a second copy of either
  // root would show up here. Each comparison adds 0 or 1.
  int canvases = 0, trees = 0;
  for (auto& r : g.world.roots()) {
    canvases += r->name == "Canvas";
    trees += r->name == "Persistent";
  }
  EXPECT_EQ(canvases, 1);
  EXPECT_EQ(trees, 1);
  ASSERT_TRUE(GameManager::instance && UiManager::instance);
  // Restart leads back to the menu and not straight into play. The managers are read through their
  // instances again, as pointers taken before the reload may be stale.
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Loading);
  EXPECT_TRUE(UiManager::instance->menuPanel->activeInHierarchy());
  EXPECT_FALSE(UiManager::instance->pausePanel->activeSelf());
  for (auto& col : g.columns()) EXPECT_EQ(col.size(), 5u);
  g.tap("Canvas/menuPanel/PlayButton");
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
}

TEST(SceneBoard, EveryExponentGetsItsColourAndAFittingLabel) {
  Game g(std::make_shared<eng::MemoryStore>(), true);
  g.driver->wait(0.2);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  auto cols = g.columns();
  // Rows from the top: exponent indices 0..24, so 2 up to 33M.
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) cols[c][4 - r]->UpdateNodeCharacteristics(r * 5 + c, 0);
  g.driver->frames(2);
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) {
      NodeController* n = cols[c][4 - r];
      // The same formula as when the ids were set, with 4 - r turning rows counted from the top
      // into the bottom-first index. Column 1, row 3 gives id 16 at cols[1][1], which is 2 to the
      // 17th, 131072, shown as 131K.
      int id = r * 5 + c;
      EXPECT_EQ(n->valueText->text, ConsoleApplication1::helper::BlockLabel(std::ldexp(1.0, id + 1)));
      // Ids past the end of the palette start again from its first colour.
      EXPECT_EQ(n->sprite->color, palette::kBlocks[static_cast<size_t>(id) % palette::kBlocks.size()]);
      float expected = LabelFit::SizeFor(n->valueText->text.size(), 52);
      EXPECT_FLOAT_EQ(n->valueText->fontSize, expected) << n->valueText->text;
    }
  EXPECT_EQ(cols[1][1]->valueText->text, "131K");
  // Compares the four characters of 131K with the single 2 at the top of column 0: the longer
  // label must get the smaller type.
  EXPECT_LT(cols[1][1]->valueText->fontSize, cols[0][4]->valueText->fontSize);
  g.save("scene_palette.png");
}

// The 250 gems pay for two power-ups at 100 each, leaving 150 and then 50, so the third attempt
// meets the refusal.
TEST(SceneBoard, PowerUpButtonsSwapTwoBlocksAndBlowOneUp) {
  auto store = std::make_shared<eng::MemoryStore>();
  store->SetInt(keys::totalGems, 250);
  Game g(store, true);
  g.driver->wait(0.2);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  auto cols = g.columns();
  NodeController* a = cols[0][0];
  NodeController* b = cols[3][2];
  eng::Vec3 pa = a->transform().position(), pb = b->transform().position();

  g.tap("Canvas/gameplayPanel/mainUiPanel/SwapButton");
  EXPECT_EQ(GameManager::instance->gameState, GameStates::powerUpState);
  EXPECT_TRUE(UiManager::instance->swappingPanel->activeSelf());
  EXPECT_FALSE(UiManager::instance->mainUiPanel->activeSelf());
  // The price is taken when the button is pressed, before a block has been chosen.
  EXPECT_EQ(store->GetInt(keys::totalGems, 0), 150);
  // A path of one point is a plain press and release; the first pick must stay marked after the
  // pointer is up.
  g.drag({pa});
  EXPECT_TRUE(a->selectionSprite->rendering);
  g.save("scene_swap.png");
  g.drag({pb});
  g.driver->wait(0.7);
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
  EXPECT_FALSE(a->selectionSprite->rendering);
  // The swap must change the parent as well as the position, because a column's blocks are found
  // as the children of its spawner.
  EXPECT_EQ(&a->gameObject().parent()->transform(), &GameController::instance->characterSpawners[3]->transform());
  EXPECT_NEAR(distance2D(a->transform().position(), pb), 0, 1e-3f);
  EXPECT_NEAR(distance2D(b->transform().position(), pa), 0, 1e-3f);
  EXPECT_TRUE(UiManager::instance->mainUiPanel->activeSelf());

  g.tap("Canvas/gameplayPanel/mainUiPanel/BombButton");
  EXPECT_TRUE(UiManager::instance->bustBlockPanel->activeSelf());
  g.save("scene_bomb.png");
  // The columns are read afresh, since the earlier list still has the two swapped blocks in their
  // old places.
  NodeController* target = g.columns()[2][4];
  g.drag({target->transform().position()});
  // The block is gone and play resumes as soon as the tap ends; only the refill needs the wait
  // further down.
  EXPECT_FALSE(target->gameObject().activeInHierarchy());
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
  EXPECT_EQ(store->GetInt(keys::totalGems, 0), 50);
  g.driver->wait(1.0);
  for (auto& col : g.columns()) EXPECT_EQ(col.size(), 5u);

  // Too few gems: the shop opens instead.
  g.tap("Canvas/gameplayPanel/mainUiPanel/SwapButton");
  EXPECT_TRUE(UiManager::instance->shopPanel->activeSelf());
  // The refused swap must not enter powerUpState, where the game would be waiting for blocks to be
  // picked.
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
}

}  // namespace
