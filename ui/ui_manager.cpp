#include "ui/ui_manager.h"

#include <algorithm>

#include "board/events.h"
#include "board/game_controller.h"
#include "core/strings.h"
#include "board/node_controller.h"
#include "core/game_manager.h"
#include "core/saved_board.h"
#include "economy/audio_manager.h"
#include "economy/events.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "economy/haptic_controller.h"
#include "engine/numtext.h"
#include "services/adverts.h"
#include "services/analytics_controller.h"
#include "ui/confirm_panel.h"
#include "ui/events.h"
#include "ui/new_block_ui_controller.h"
#include "ui/script_controller.h"

namespace {

void SetActive(const eng::Ref<eng::GameObject>& panel, bool on) {
  if (panel) panel->setActive(on);
}

}  // namespace

void UiManager::Awake() {
  instance = this;
  eng::Ref<UiManager> self(this);
  world().onBack = [self] {
    if (UiManager* u = self.get()) u->OnBack();
  };
  eng::Events& events = world().events();
  events.listen<NewBestBlock>(*this, [this](NewBestBlock& e) { e.board.StartCoroutine(ToggleNewBlockUnlocked(true, 1.0f)); });
  events.listen<LevelSequenceDone>(*this, [this](LevelSequenceDone& e) { e.board.StartCoroutine(LevelComplete()); });
  events.listen<MenuBestBlockShown>(*this, [this](MenuBestBlockShown&) { UpdateHighestBlock(); });
  events.listen<BlockBusted>(*this, [this](BlockBusted&) { ToggleBustBlockPanel(false); });
  events.listen<ScoreShown>(*this, [this](ScoreShown& e) {
    if (scoreText) scoreText->text = e.text;
  });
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

void UiManager::RegisterPanel(const eng::Ref<eng::GameObject>& panel, std::function<void()> back) {
  for (Registered& r : registered_)
    if (r.panel == panel) {
      r.back = std::move(back);
      return;
    }
  registered_.push_back({panel, std::move(back)});
}

std::vector<eng::Ref<eng::GameObject>> UiManager::Panels() const {
  std::vector<eng::Ref<eng::GameObject>> out;
  for (const Registered& r : registered_)
    if (r.panel) out.push_back(r.panel);
  return out;
}

void UiManager::Open(const eng::Ref<eng::GameObject>& panel, bool holdsPlay) {
  if (!panel) return;
  Prune();
  GameManager* gm = GameManager::instance.get();
  auto at = std::find_if(stack_.begin(), stack_.end(), [&](const Opened& o) { return o.panel == panel; });
  if (at == stack_.end()) {
    stack_.push_back({panel, holdsPlay, gm ? gm->gameState : GameStates::Loading,
                      gm ? gm->powerUps : PowerUps::none});
    at = stack_.end() - 1;
  } else if (holdsPlay && !at->holdsPlay) {
    at->holdsPlay = true;
    if (gm) at->state = gm->gameState, at->mode = gm->powerUps;
  }
  if (at->holdsPlay && gm) gm->gameState = GameStates::Loading;
  // A panel ignores taps for a moment after it opens: they were meant for what was there.
  if (!panel->getComponent<eng::TapGuard>()) panel->addComponent<eng::TapGuard>();
  panel->setActive(true);
}

void UiManager::Close(const eng::Ref<eng::GameObject>& panel) {
  SetActive(panel, false);
  for (size_t i = 0; i < stack_.size(); ++i)
    if (stack_[i].panel == panel) return Remove(i);
}

bool UiManager::IsOpen(const eng::Ref<eng::GameObject>& panel) const {
  return std::any_of(stack_.begin(), stack_.end(), [&](const Opened& o) { return o.panel == panel; });
}

const std::vector<UiManager::Opened>& UiManager::Stack() {
  Prune();
  return stack_;
}

void UiManager::Remove(size_t i) {
  Opened gone = stack_[i];
  stack_.erase(stack_.begin() + static_cast<long>(i));
  if (!gone.holdsPlay) return;
  for (size_t j = i; j < stack_.size(); ++j)
    if (stack_[j].holdsPlay) {
      // a hold above still has the board: it gives back what this one took
      stack_[j].state = gone.state;
      stack_[j].mode = gone.mode;
      return;
    }
  if (GameManager* gm = GameManager::instance.get()) {
    gm->gameState = gone.state;
    gm->powerUps = gone.mode;
  }
}

void UiManager::Prune() {
  for (size_t i = stack_.size(); i-- > 0;)
    if (!stack_[i].panel || !stack_[i].panel->activeSelf()) Remove(i);
}

void UiManager::Switch(const eng::Ref<eng::GameObject>& panel, bool status) {
  Haptic();
  Click();
  if (status) Open(panel, false);
  else Close(panel);
}

bool UiManager::NewBlockPending() const { return *newBlockWaiting_ > 0 || On(newBlockUnlockedPanel); }

void UiManager::ShowMessage(const std::string& text) {
  if (eng::Text* t = messageText.get()) t->text = text;
  SetActive(messagePanel, true);
  messageUntil_ = world().time() + messageSeconds;
}

void UiManager::Update() {
  if (messageUntil_ < 0) return;
  if (world().time() < messageUntil_) {
    world().wantFrameIn(messageUntil_ - world().time());  // the message goes on time
    return;
  }
  messageUntil_ = -1;
  SetActive(messagePanel, false);
}

void UiManager::OnBack() {
  Prune();
  if (!stack_.empty()) {
    eng::Ref<eng::GameObject> top = stack_.back().panel;
    for (const Registered& r : registered_)
      if (r.panel == top && r.back) return r.back();
    return Switch(top, false);
  }
  GameManager* gm = GameManager::instance.get();
  // A power-up mode without its banner: back still cancels it, and the gems come back.
  if (gm && gm->gameState == GameStates::powerUpState) {
    CancelPowerUpMode();
    return;
  }
  if (On(gameplayPanel) && gm && gm->gameState == GameStates::Running) TogglePausePanel(true);
  if (On(menuPanel)) AskToQuit();
}

void UiManager::NewBlockBack() {
  // Back on the reward panel is its no-thanks, once that button is offered.
  ScriptController* sc = ScriptController::instance.get();
  NewBlockUiController* nb = sc ? sc->newBlockUiController.get() : nullptr;
  eng::GameObject* noThanks = nb ? nb->noThanksButton.get() : nullptr;
  eng::Button* b = noThanks ? noThanks->getComponent<eng::Button>() : nullptr;
  if (b && noThanks->activeInHierarchy() && b->interactable) b->click();
}

void UiManager::CancelPowerUpMode() {
  world().events().send(PowerUpCancelAsked{});
}

void UiManager::AskToQuit() {
  eng::Ref<UiManager> self(this);
  if (ConfirmPanel* c = ConfirmPanel::instance.get())
    c->Ask(tr("quit.ask"), [self] {
      if (UiManager* u = self.get()) u->world().requestQuit();
    });
}

void UiManager::ToggleNewBlockPanelRV(bool status) {
  if (NewBlockBusy()) return;  // one advert and one payment per opening
  ScriptController* sc = ScriptController::instance.get();
  eng::Ref<NewBlockUiController> nb = sc ? sc->newBlockUiController : eng::Ref<NewBlockUiController>();
  // The press stops the meter: what the button shows now is what the claim pays.
  if (NewBlockUiController* panel = nb.get()) {
    multiplier = panel->FreezeMeter();
    panel->DisableButton(false);
  } else {
    CalculateRvReward();
  }
  multiplierTaken_ = true;
  advertPending_ = true;
  eng::Ref<UiManager> self(this);
  int opening = opening_;
  auto completion = [self, nb, status, opening](bool earned) {
    UiManager* u = self.get();
    if (!u) return;
    u->advertPending_ = false;
    if (!earned) {
      // not earned: the panel stays open and usable, the meter swings on
      u->multiplierTaken_ = false;
      if (NewBlockUiController* panel = nb.get(); panel && !u->rewardStarted_) {
        panel->ResumeMeter();
        panel->DisableButton(true);
      }
      return;
    }
    u->StartReward(status, opening);
  };
  if (_Ads* ads = _Ads::instance.get()) ads->ShowRewardedAd("rewardedVideo", completion);
  else completion(false);
}

void UiManager::ToggleNewBlockPanel(bool status) {
  if (NewBlockBusy()) return;  // one advert and one payment per opening
  ScriptController* sc = ScriptController::instance.get();
  if (NewBlockUiController* nb = sc ? sc->newBlockUiController.get() : nullptr) nb->DisableButton(false);
  advertPending_ = true;
  eng::Ref<UiManager> self(this);
  int opening = opening_;
  auto continuation = [self, status, opening] {
    if (UiManager* u = self.get()) {
      u->advertPending_ = false;
      u->StartReward(status, opening);
    }
  };
  if (_Ads* ads = _Ads::instance.get()) ads->ShowInterstitialAd("levelPass", continuation);
  else continuation();
}

void UiManager::StartReward(bool isRVCalim, int opening) {
  // A continuation of an earlier opening, or a second one of this opening, pays nothing.
  if (opening != opening_ || rewardStarted_) return;
  rewardStarted_ = true;
  ScriptController* sc = ScriptController::instance.get();
  if (NewBlockUiController* nb = sc ? sc->newBlockUiController.get() : nullptr) nb->DisableButton(false);
  StartCoroutine(WaitBeforeClearScreen(newBlockGems, 2.0f, isRVCalim));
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
    if (!multiplierTaken_) CalculateRvReward();  // a claim took it at its press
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
  Close(newBlockUnlockedPanel);
  rewardStarted_ = false;
  multiplierTaken_ = false;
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

void UiManager::RestartScene() {
  saved_board::Clear(world().store());  // a restart deals a fresh board
  world().loadScene(0);
}

void UiManager::GoHome() {
  Click();
  Haptic();
  if (GameController* board = GameController::instance.get()) board->SaveBoard();
  world().loadScene(0);  // the boot scene brings the menu up over the saved board
}

void UiManager::UpdateHighestBlock() {
  NodeController* block = highestBlockRef ? highestBlockRef->getComponent<NodeController>() : nullptr;
  if (!block) return;
  if (highestBlockImg) highestBlockImg->color = block->color;
  if (highestBlockTxt && block->valueText) highestBlockTxt->text = block->valueText->text;
}

void UiManager::UpdateStore(std::string score) {
  if (scoreText) scoreText->text = std::move(score);
}

namespace {
// Counts a waiting opening routine for as long as its frame lives (ended or dropped).
struct Waiting {
  std::shared_ptr<int> count;
  explicit Waiting(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
  ~Waiting() { --*count; }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
};
}  // namespace

eng::Routine UiManager::ToggleNewBlockUnlocked(bool status, float waitTime) {
  // The routine runs on the board controller; this manager may be gone when it wakes.
  eng::Ref<UiManager> self(this);
  Waiting waiting(newBlockWaiting_);
  co_await eng::Wait{waitTime};
  if (!self) co_return;
  if (!status) {
    self->Haptic();
    self->Close(self->newBlockUnlockedPanel);
    co_return;
  }
  // Never over pause or any other hold: the panel waits until play resumes. A panel
  // that another new best opened meanwhile is this one too.
  for (;;) {
    if (!self) co_return;
    if (On(self->newBlockUnlockedPanel)) co_return;
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm->gameState == GameStates::Running) break;
    co_await eng::NextFrame{};
  }
  ++self->opening_;
  self->rewardStarted_ = false;
  self->advertPending_ = false;
  self->multiplierTaken_ = false;
  self->Haptic();
  self->Open(self->newBlockUnlockedPanel, true);
}

void UiManager::ToggleBustBlockPanel(bool status) { TogglePowerUpPanel(bustBlockPanel, status); }

void UiManager::ToggleSwappingPanel(bool status) { TogglePowerUpPanel(swappingPanel, status); }

void UiManager::TogglePowerUpPanel(const eng::Ref<eng::GameObject>& panel, bool status) {
  Click();
  SetActive(mainUiPanel, !status);
  if (status) Open(panel, false);
  else Close(panel);
}

void UiManager::TogglePausePanel(bool status) {
  // Pause gives back what it found: play, or whatever it was opened over.
  if (status) {
    Open(pausePanel, true);
  } else {
    Close(pausePanel);
  }
  Click();
  Haptic();
}

void UiManager::ToggleSettings(bool status) { Switch(settingsPanel, status); }

void UiManager::ToggleShopPanel(bool status) {
  Haptic();
  Click();
  if (AnalyticsController* analytics = AnalyticsController::instance.get()) analytics->OnShopOpened();
  if (status) Open(shopPanel, false);
  else Close(shopPanel);
}

void UiManager::ToggleLeaderBoard(bool status) { Switch(leaderBoardPanel, status); }

void UiManager::ToggleMainProfilePanel(bool status) { Switch(mainprofilePanel, status); }

void UiManager::ToggleProfileEditPanel(bool status) { Switch(profileEditPanel, status); }

void UiManager::ToggleDailyReward(bool status) { Switch(dailyRewardPanel, status); }

eng::Routine UiManager::LevelComplete() {
  // The routine runs on the board controller; this manager may be gone when it wakes.
  eng::Ref<UiManager> self(this);
  co_await eng::Wait{4.0};
  if (!self) co_return;
  self->Open(self->levelCOmpletePanel, false);
}

void UiManager::OpenPrivacyPolicy() { world().openUrl(privacyPolicyUrl); }

void UiManager::OpenRateUs() { world().openUrl(rateUsUrl); }
