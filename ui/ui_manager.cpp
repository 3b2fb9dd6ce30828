#include "ui/ui_manager.h"

#include "board/node_controller.h"
#include "core/game_manager.h"
#include "economy/audio_manager.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "economy/haptic_controller.h"
#include "engine/numtext.h"
#include "services/adverts.h"
#include "services/analytics_controller.h"
#include "ui/confirm_panel.h"
#include "ui/new_block_ui_controller.h"
#include "ui/script_controller.h"

eng::Ref<UiManager> UiManager::instance;

namespace {

void SetActive(const eng::Ref<eng::GameObject>& panel, bool on) {
  if (panel) panel->setActive(on);
}

void SetState(GameStates state) {
  if (GameManager* gm = GameManager::instance.get()) gm->gameState = state;
}

}  // namespace

void UiManager::Awake() {
  instance = this;
  eng::Ref<UiManager> self(this);
  world().onBack = [self] {
    if (UiManager* u = self.get()) u->OnBack();
  };
}

void UiManager::OnDestroy() {
  if (instance.get() == this) world().onBack = nullptr;
}

namespace {

bool On(const eng::Ref<eng::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

GameTextUpdater* TextUpdater() {
  ScriptController* sc = ScriptController::instance.get();
  return sc ? sc->textUpdater.get() : nullptr;
}

}  // namespace

void UiManager::OnBack() {
  // Topmost first: the panels opened over others close before the ones below.
  if (ConfirmPanel* c = ConfirmPanel::instance.get(); c && c->asking()) return c->Answer(false);
  if (On(profileEditPanel)) return ToggleProfileEditPanel(false);
  if (On(mainprofilePanel)) return ToggleMainProfilePanel(false);
  if (On(leaderBoardPanel)) return ToggleLeaderBoard(false);
  if (On(dailyRewardPanel)) return ToggleDailyReward(false);
  if (On(settingsPanel)) return ToggleSettings(false);
  if (On(shopPanel)) return ToggleShopPanel(false);
  if (On(newBlockUnlockedPanel)) {
    // Back on the reward panel is its no-thanks, once that button is offered.
    ScriptController* sc = ScriptController::instance.get();
    NewBlockUiController* nb = sc ? sc->newBlockUiController.get() : nullptr;
    eng::GameObject* noThanks = nb ? nb->noThanksButton.get() : nullptr;
    eng::Button* b = noThanks ? noThanks->getComponent<eng::Button>() : nullptr;
    if (b && noThanks->activeInHierarchy() && b->interactable) b->click();
    return;
  }
  if (On(pausePanel)) return TogglePausePanel(false);
  GameManager* gm = GameManager::instance.get();
  if (On(gameplayPanel) && gm && gm->gameState == GameStates::Running) TogglePausePanel(true);
  if (On(menuPanel)) AskToQuit();
}

void UiManager::AskToQuit() {
  eng::Ref<UiManager> self(this);
  if (ConfirmPanel* c = ConfirmPanel::instance.get())
    c->Ask("Quit the game? Your best block stays saved", [self] {
      if (UiManager* u = self.get()) u->world().requestQuit();
    });
}

void UiManager::ToggleNewBlockPanelRV(bool status) {
  eng::Ref<UiManager> self(this);
  auto completion = [self, status](bool earned) {
    UiManager* u = self.get();
    if (!u || !earned) return;  // not earned: the panel stays open and usable
    u->StartReward(status);
  };
  if (_Ads* ads = _Ads::instance.get()) ads->ShowRewardedAd("rewardedVideo", completion);
  else completion(false);
}

void UiManager::ToggleNewBlockPanel(bool status) {
  eng::Ref<UiManager> self(this);
  auto continuation = [self, status] {
    if (UiManager* u = self.get()) u->StartReward(status);
  };
  if (_Ads* ads = _Ads::instance.get()) ads->ShowInterstitialAd("levelPass", continuation);
  else continuation();
}

void UiManager::StartReward(bool isRVCalim) {
  ScriptController* sc = ScriptController::instance.get();
  if (NewBlockUiController* nb = sc ? sc->newBlockUiController.get() : nullptr) nb->DisableButton(false);
  StartCoroutine(WaitBeforeClearScreen(20, 2.0f, isRVCalim));
}

void UiManager::CalculateRvReward() {
  if (!pingPongMovement) return;
  switch (pingPongMovement->GetMeterValue()) {
    case 0: multiplier = 5; break;
    case 1: multiplier = 4; break;
    case 2: multiplier = 3; break;
    case 3: multiplier = 2; break;
    default: break;
  }
}

eng::Routine UiManager::WaitBeforeClearScreen(int noOfCoins, float duration, bool isRVCalim) {
  if (PingPongMovement* m = pingPongMovement.get()) m->setEnabled(false);
  counter = 0;
  float elapsed = 0;
  if (isRVCalim) {
    CalculateRvReward();
    noOfCoins *= multiplier;
  }
  EconomyManager* economy = EconomyManager::instance.get();
  const int before = economy ? economy->GetCurrentGems() : 0;
  // The gems are stored before the count-up, so nothing is lost if it is cut short.
  if (economy) economy->SetTotalGems(noOfCoins);
  const int after = economy ? economy->GetCurrentGems() : noOfCoins;
  if (CollectAnim* coins = collectAnim.get()) coins->ShowAnim();
  while (elapsed < duration) {
    if (GameTextUpdater* t = TextUpdater(); t && t->gemsText) {
      float shown = eng::lerp(static_cast<float>(before), static_cast<float>(after), elapsed / duration);
      t->gemsText->text = eng::formatN(shown, 0);
    }
    elapsed += world().deltaTime();
    ++counter;
    co_await eng::NextFrame{};
  }
  if (GameTextUpdater* t = TextUpdater(); t && t->gemsText)
    t->gemsText->text = std::to_string(EconomyManager::instance ? EconomyManager::instance->GetCurrentGems() : after);
  co_await eng::Wait{0.3};
  if (CollectAnim* coins = collectAnim.get()) coins->DestroyItems();
  SetActive(newBlockUnlockedPanel, false);
  SetState(GameStates::Running);
  if (GameTextUpdater* t = TextUpdater()) t->UpdateGameEconomyText();
}

void UiManager::OnNextLevel() {
  if (_Ads* ads = _Ads::instance.get()) ads->ShowInterstitialAd("levelPass", [] {});
}

void UiManager::ChangeBoxToBomb() {
  if (_Ads* ads = _Ads::instance.get()) ads->ShowRewardedAd("rewardedVideo", [](bool) {});
}

void UiManager::Haptic() {
  if (HapticController* haptic = HapticController::instance.get()) haptic->PlayHaptic(HapticTypes::LightImpact);
}

void UiManager::Click() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->Play("uiclick");
}

void UiManager::OnPlay() {
  SetActive(menuPanel, false);
  SetActive(gameplayPanel, true);
  Haptic();
  Click();
  if (AnalyticsController* analytics = AnalyticsController::instance.get()) analytics->OnPlayAnalytics();
  world().loadScene(1);
}

void UiManager::RestartScene() { world().loadScene(0); }

void UiManager::UpdateHighestBlock() {
  NodeController* block = highestBlockRef ? highestBlockRef->getComponent<NodeController>() : nullptr;
  if (!block) return;
  if (highestBlockImg) highestBlockImg->color = block->color;
  if (highestBlockTxt && block->valueText) highestBlockTxt->text = block->valueText->text;
}

void UiManager::UpdateStore(std::string score) {
  if (scoreText) scoreText->text = std::move(score);
}

eng::Routine UiManager::ToggleNewBlockUnlocked(bool status, float waitTime) {
  // The routine runs on the board controller; this manager may be gone when it wakes.
  eng::Ref<UiManager> self(this);
  co_await eng::Wait{waitTime};
  if (!self) co_return;
  SetState(status ? GameStates::Loading : GameStates::Running);
  self->Haptic();
  SetActive(self->newBlockUnlockedPanel, status);
}

void UiManager::ToggleBustBlockPanel(bool status) {
  Click();
  SetActive(mainUiPanel, !status);
  SetActive(bustBlockPanel, status);
}

void UiManager::ToggleSwappingPanel(bool status) {
  Click();
  SetActive(mainUiPanel, !status);
  SetActive(swappingPanel, status);
}

void UiManager::TogglePausePanel(bool status) {
  SetState(status ? GameStates::Loading : GameStates::Running);
  Click();
  Haptic();
  SetActive(pausePanel, status);
}

void UiManager::ToggleSettings(bool status) {
  Haptic();
  Click();
  SetActive(settingsPanel, status);
}

void UiManager::ToggleShopPanel(bool status) {
  Haptic();
  Click();
  if (AnalyticsController* analytics = AnalyticsController::instance.get()) analytics->OnShopOpened();
  SetActive(shopPanel, status);
}

void UiManager::ToggleLeaderBoard(bool status) {
  Haptic();
  Click();
  SetActive(leaderBoardPanel, status);
}

void UiManager::ToggleMainProfilePanel(bool status) {
  Haptic();
  Click();
  SetActive(mainprofilePanel, status);
}

void UiManager::ToggleProfileEditPanel(bool status) {
  Haptic();
  Click();
  SetActive(profileEditPanel, status);
}

void UiManager::ToggleDailyReward(bool status) {
  Haptic();
  Click();
  SetActive(dailyRewardPanel, status);
}

eng::Routine UiManager::LevelComplete() {
  // The routine runs on the board controller; this manager may be gone when it wakes.
  eng::Ref<UiManager> self(this);
  co_await eng::Wait{4.0};
  if (!self) co_return;
  SetActive(self->levelCOmpletePanel, true);
}

void UiManager::OpenPrivacyPolicy() { world().openUrl(privacyPolicyUrl); }

void UiManager::OpenRateUs() { world().openUrl(rateUsUrl); }
