#include "ui/ui_manager.h"

#include "board/node_controller.h"
#include "core/game_manager.h"
#include "economy/audio_manager.h"
#include "economy/haptic_controller.h"
#include "services/analytics_controller.h"

eng::Ref<UiManager> UiManager::instance;

namespace {

void SetActive(const eng::Ref<eng::GameObject>& panel, bool on) {
  if (panel) panel->setActive(on);
}

void SetState(GameStates state) {
  if (GameManager* gm = GameManager::instance.get()) gm->gameState = state;
}

}  // namespace

void UiManager::Awake() { instance = this; }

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
