// The new-best panel's way out through adverts, on the real scenes: a watched claim
// pays 20 gems times the meter, an early close pays nothing, and the count-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "economy/game_text_updater.h"
#include "economy/haptic_controller.h"
#include "services/adverts.h"
#include "tests/game/scene_fixture.h"
#include "tests/support/scripted_adverts.h"
#include "ui/new_block_ui_controller.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace {

struct Reward : ::testing::Test {
  std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
  std::unique_ptr<scenetest::Game> g;
  ScriptedAdverts* ads = nullptr;
  NewBlockUiController* nb = nullptr;
  eng::GameObject* panel = nullptr;

  void SetUp() override {
    store->SetInt(keys::totalGems, 1000);
    g = std::make_unique<scenetest::Game>(store, true);
    g->driver->wait(0.3);
    g->tap("Canvas/menuPanel/PlayButton");
    g->driver->wait(1.0);
    ads = g->world.create("TestAdverts")->addComponent<ScriptedAdverts>();
    ads->rewarded = true;
    ASSERT_TRUE(_Ads::instance);
    _Ads::instance->adverts = ads;
    store->SetInt(keys::highestBaseID, 10);
    int pulses = HapticController::instance->pulseCount;
    GameController::instance->StartCoroutine(UiManager::instance->ToggleNewBlockUnlocked(true, 1.0f));
    g->driver->wait(0.9);
    EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);  // play goes on during the wait
    g->driver->wait(0.2);
    EXPECT_EQ(GameManager::instance->gameState, GameStates::Loading);
    EXPECT_EQ(HapticController::instance->pulseCount, pulses + 1);
    panel = UiManager::instance->newBlockUnlockedPanel.get();
    nb = ScriptController::instance->newBlockUiController.get();
    ASSERT_TRUE(panel && nb && panel->activeInHierarchy());
    EXPECT_EQ(nb->previousHighBlockText->text, "512");
    EXPECT_EQ(nb->currentHighBlockText->text, "1K");
    EXPECT_EQ(nb->nextHighBlockText->text, "2K");
    g->driver->wait(2.0);
  }
  std::string gemsLabel() { return ScriptController::instance->textUpdater->gemsText->text; }
  bool claimUsable() { return nb->claimBtn->getComponent<eng::Button>()->interactable; }
};

TEST_F(Reward, AWatchedClaimPaysTwentyTimesTheMeterAndCountsUp) {
  // the meter stops in the band that reads 2, which the claim label shows as 3x
  nb->meterValue->setEnabled(false);
  nb->meterValue->currentValue = 2.2f;
  g->driver->frame();
  EXPECT_EQ(nb->claimBtnTxtMultiplier->text, "3x");
  EXPECT_EQ(nb->claimBtnTxtAmount->text, "CLAIM 60");  // what the claim below pays
  g->tap("Canvas/newBlockUnlockedPanel/Dialog/ClaimButton");
  ASSERT_TRUE(ads->closeRewarded);
  EXPECT_EQ(store->GetInt(keys::totalGems), 1000);
  ads->closeRewarded(true);
  EXPECT_EQ(store->GetInt(keys::totalGems), 1060);  // stored before the count-up
  EXPECT_FALSE(claimUsable());
  EXPECT_EQ(gemsLabel(), "1,000");  // the count-up's first frame shows the balance before
  g->driver->wait(1.0);
  std::string mid = gemsLabel();
  EXPECT_TRUE(mid == "1,029" || mid == "1,030" || mid == "1,031") << mid;
  g->driver->wait(1.05);
  EXPECT_EQ(gemsLabel(), "1060");  // the plain integer once the count-up is over
  EXPECT_TRUE(panel->activeSelf());
  g->driver->wait(0.3);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
}

// The needle takes about 1.5 s from one end to the other, and points at the zones from
// above them: the multiplier it stands on stays readable.
TEST_F(Reward, TheNeedleSwingsAtAPaceToFollowAndNeverCoversAZone) {
  PingPongMovement* m = nb->meterValue.get();
  ASSERT_TRUE(m->enabled());
  const eng::Rect area = g->world.viewport().playArea;
  eng::GameObject* pointer = m->gameObject().find("Pointer");
  ASSERT_NE(pointer, nullptr);
  std::vector<eng::Rect> zones;
  for (int i = 0; i < 7; ++i)
    zones.push_back(eng::UiGeometry::screenRect(
        *g->world.findPath("Canvas/newBlockUnlockedPanel/Dialog/Meter/Zone" + std::to_string(i) + "/Text"), area));
  auto overlaps = [](eng::Rect a, eng::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  double lastEnd = -1, sweep = 0;
  float prev = m->transform().anchoredPosition().x;
  int direction = 0;
  for (int f = 0; f < 5 * 60; ++f) {
    g->driver->frame();
    float x = m->transform().anchoredPosition().x;
    int now = x > prev ? 1 : x < prev ? -1 : direction;
    if (direction != 0 && now != direction) {  // turned at an end
      if (lastEnd >= 0) sweep = g->world.time() - lastEnd;
      lastEnd = g->world.time();
    }
    direction = now;
    prev = x;
    eng::Rect p = eng::UiGeometry::screenRect(*pointer, area);
    for (const eng::Rect& z : zones) ASSERT_FALSE(overlaps(p, z)) << "the needle covers a zone at x " << x;
  }
  EXPECT_NEAR(sweep, 1.5, 0.05);
}

TEST_F(Reward, AClaimClosedEarlyChangesNothing) {
  g->tap("Canvas/newBlockUnlockedPanel/Dialog/ClaimButton");
  ASSERT_TRUE(ads->closeRewarded);
  ads->closeRewarded(false);
  g->driver->wait(3.0);
  EXPECT_EQ(store->GetInt(keys::totalGems), 1000);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(claimUsable());
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Loading);
  // and without any advert ready the claim does nothing either
  ads->rewarded = false;
  ads->closeRewarded = nullptr;
  g->tap("Canvas/newBlockUnlockedPanel/Dialog/ClaimButton");
  EXPECT_FALSE(ads->closeRewarded);
  EXPECT_EQ(store->GetInt(keys::totalGems), 1000);
  EXPECT_TRUE(claimUsable());
}

TEST_F(Reward, TheBackActionIsTheNoThanksOnceItShows) {
  g->world.pressBack();
  g->driver->frame();
  EXPECT_EQ(store->GetInt(keys::totalGems), 1020);  // no interstitial ready: 20 gems at once
  g->driver->wait(2.5);
  EXPECT_FALSE(panel->activeSelf());
  g->world.pressBack();  // during play: the pause panel
  g->driver->frame();
  EXPECT_TRUE(UiManager::instance->pausePanel->activeSelf());
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Loading);
  g->world.pressBack();
  g->driver->frame();
  EXPECT_FALSE(UiManager::instance->pausePanel->activeSelf());
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
}

}  // namespace
