// The mascot's poses and the new-block panel as the scenes build them.
#include <gtest/gtest.h>

#include <memory>

#include "board/player_controller.h"
#include "core/keys.h"
#include "economy/game_text_updater.h"
#include "gameplay/mascot_pose.h"
#include "tests/game/scene_fixture.h"
#include "ui/new_block_ui_controller.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

TEST(SceneScreens, MascotWavesThenIdlesThenBlowsKisses) {
  Game g(std::make_shared<eng::MemoryStore>(), true);
  g.driver->wait(0.2);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(0.3);
  PlayerController* pc = GameController::instance->playerController.get();
  ASSERT_NE(pc, nullptr);
  auto* pose = pc->gameObject().getComponent<MascotPose>();
  ASSERT_NE(pose, nullptr);
  EXPECT_EQ(pose->pose(), MascotPose::Pose::Wave);
  // The greeting is timed: the mascot still waves about 0.3 s after the tap and is idle by 2.3 s.
  g.driver->wait(2.0);
  EXPECT_EQ(pose->pose(), MascotPose::Pose::Idle);
  EXPECT_FLOAT_EQ(pc->animator->GetLayerWeight(1), 1.0f);

  pc->ChangeStateToFlyKiss();
  g.driver->frame();
  EXPECT_EQ(pose->pose(), MascotPose::Pose::FlyKiss);
  // kissed is latched because the kiss sprite may be hidden again by the time the heart appears.
  // The heart needs no latch, as the loop ends on the first frame that shows it nearly opaque. The
  // limit of 150 frames turns a missing heart into a failure instead of an endless loop.
  bool kissed = false, heart = false;
  for (int i = 0; i < 150 && !heart; ++i) {
    g.driver->frame();
    kissed = kissed || pose->kiss->rendering;
    heart = pose->heart->rendering && pose->heart->color.a > 0.9f;
  }
  EXPECT_TRUE(kissed);
  ASSERT_TRUE(heart);
  g.driver->frames(20);
  g.save("scene_mascot_kiss.png");
}

TEST(SceneScreens, NewBlockPanelOpensOverTheBoard) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, true);
  g.driver->wait(0.5);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  // This key counts from 1, unlike a block's base id: 5 means 2^5 = 32, the middle label, with 16
  // before it and 64 after it. It must be stored before the panel opens and reads it.
  store->SetInt(keys::highestBaseID, 5);
  GameController::instance->StartCoroutine(UiManager::instance->ToggleNewBlockUnlocked(true, 1.0f));
  // Just past the 1.0 s handed to the coroutine. The crown and the No thanks button get another 2
  // s before they are checked.
  g.driver->wait(1.1);
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Loading);
  eng::GameObject* panel = UiManager::instance->newBlockUnlockedPanel.get();
  ASSERT_TRUE(panel && panel->activeInHierarchy());
  auto* nb = panel->getComponent<NewBlockUiController>();
  ASSERT_NE(nb, nullptr);
  EXPECT_EQ(nb->previousHighBlockText->text, "16");
  EXPECT_EQ(nb->currentHighBlockText->text, "32");
  EXPECT_EQ(nb->nextHighBlockText->text, "64");
  g.driver->wait(2.0);
  EXPECT_TRUE(nb->crownImg->activeSelf());
  EXPECT_TRUE(nb->noThanksButton->activeSelf());
  g.save("scene_new_block.png");

  // No thanks (no advert ready): 20 gems count up while the gems fly, then the panel closes.
  g.tap("Canvas/newBlockUnlockedPanel/Dialog/NoThanksButton");
  g.driver->wait(0.5);
  g.save("scene_reward.png");
  // The store holds all 20 gems half a second in, while the panel is still open, so the running
  // count is display alone.
  EXPECT_EQ(store->GetInt(keys::totalGems, 0), 20);
  EXPECT_TRUE(panel->activeSelf());
  g.driver->wait(2.0);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
  EXPECT_EQ(ScriptController::instance->textUpdater->gemsText->text, "20");
}

TEST(SceneScreens, MenuButtonsOpenTheirScreensAndCloseButtonsCloseThem) {
  struct Case {
    const char* button;
    const char* panel;
    // A pointer to member lets a row name its panel twice, by scene path for the taps and by field
    // for the checks. Both must mean the same panel, or the tapped close button belongs to another
    // screen.
    eng::Ref<eng::GameObject> UiManager::*field;
  };
  const Case cases[] = {
      {"SettingsButton", "settingsPanel", &UiManager::settingsPanel},
      {"DailyRewardButton", "dailyRewardPanel", &UiManager::dailyRewardPanel},
      {"ShopButton", "shopPanel", &UiManager::shopPanel},
      {"LeaderBoardButton", "leaderBoardPanel", &UiManager::leaderBoardPanel},
      {"ProfileButton", "mainprofilePanel", &UiManager::mainprofilePanel},
  };
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, true);
  g.driver->wait(0.3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    eng::GameObject* panel = (UiManager::instance.get()->*c.field).get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    g.tap(std::string("Canvas/menuPanel/") + c.button);
    EXPECT_TRUE(panel->activeInHierarchy());
    g.tap(std::string("Canvas/") + c.panel + "/Dialog/CloseButton");
    EXPECT_FALSE(panel->activeSelf());
    // The menu stays active under an open panel, and the next turn of the loop taps one of its
    // buttons.
    EXPECT_TRUE(UiManager::instance->menuPanel->activeSelf());
  }
  // The settings switches store their state (1 = off).
  g.tap("Canvas/menuPanel/SettingsButton");
  g.tap("Canvas/settingsPanel/Dialog/Sound/Switch");
  EXPECT_EQ(store->GetInt(keys::isSound, 0), 1);
  g.tap("Canvas/settingsPanel/Dialog/Vibration/Switch");
  EXPECT_EQ(store->GetInt(keys::isHaptic, 0), 1);
  g.tap("Canvas/settingsPanel/Dialog/Sound/Switch");
  // The default is the opposite of the expected value in these reads, so a switch that stored
  // nothing would fail.
  EXPECT_EQ(store->GetInt(keys::isSound, 1), 0);
  g.save("scene_settings.png");
}

TEST(SceneScreens, CleaningSequenceSquashesTheGridKissesAndShowsLevelComplete) {
  Game g(std::make_shared<eng::MemoryStore>(), true);
  g.driver->wait(0.2);
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(2.5);
  GameController* gc = GameController::instance.get();
  ASSERT_TRUE(gc && gc->gridObject && gc->playerController);
  // By 3.1 s the grid is flat and the mascot's isFly flag is set, with the panel still closed; the
  // panel has to follow within the next 4.1 s. Checking at both times pins the order of the
  // sequence as well as its end.
  gc->StartCoroutine(gc->GirlIsCleaned());
  g.driver->wait(3.1);
  EXPECT_NEAR(gc->gridObject->transform().localScale.y, 0, 1e-4f);
  EXPECT_TRUE(gc->playerController->animator->GetBool("isFly"));
  eng::GameObject* panel = UiManager::instance->levelCOmpletePanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  g.driver->wait(4.1);
  EXPECT_TRUE(panel->activeInHierarchy());
  g.save("scene_level_complete.png");
}

}  // namespace
