// The screen manager: switches every panel, pauses, opens the new-block panel and
// the level-complete panel, the play button, the restart and the two web links.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"

#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/collect_anim.h"
#include "ui/ping_pong_movement.h"

class UiManager : public eng::Component {
 public:
  static inline eng::Service<UiManager> instance;

  eng::Ref<eng::GameObject> pausePanel;
  eng::Ref<eng::GameObject> menuPanel;
  eng::Ref<eng::GameObject> mainUiPanel;
  eng::Ref<eng::GameObject> gameplayPanel;
  eng::Ref<eng::GameObject> levelCOmpletePanel;
  eng::Ref<eng::GameObject> shopPanel;
  eng::Ref<eng::GameObject> settingsPanel;
  eng::Ref<eng::GameObject> dailyRewardPanel;
  eng::Ref<eng::GameObject> swappingPanel;
  eng::Ref<eng::GameObject> bustBlockPanel;
  eng::Ref<eng::GameObject> newBlockUnlockedPanel;
  eng::Ref<eng::GameObject> mainprofilePanel;
  eng::Ref<eng::GameObject> profileEditPanel;
  eng::Ref<eng::GameObject> leaderBoardPanel;
  eng::Ref<eng::Image> highestBlockImg;
  eng::Ref<eng::Text> highestBlockTxt;
  eng::Ref<eng::Text> scoreText;
  eng::Ref<eng::GameObject> highestBlockRef;  // an object carrying a NodeController
  eng::Ref<CollectAnim> collectAnim;            // the coin fly effect of a gem reward
  eng::Ref<PingPongMovement> pingPongMovement;  // the reward meter of the new-block panel

  // Links opened by OpenPrivacyPolicy and OpenRateUs; set by the scene data.
  std::string privacyPolicyUrl;
  std::string rateUsUrl;

  // Registers the instance, takes the back action and listens to the board and the
  // score (board/events.h, economy/events.h).
  void Awake() override;
  void OnDestroy() override;
  // Hides the message line once its time is over.
  void Update() override;

  // Play button: menu off, gameplay on, feedback, start event, then the game scene.
  void OnPlay();
  // Goes back through the boot scene with a fresh board.
  void RestartScene();
  // The pause panel's HOME: saves the board and goes to the menu, where Play resumes it.
  void GoHome();
  // Copies the colour and label of the menu's best block into the badge.
  void UpdateHighestBlock();
  // Writes `score` into scoreText.
  void UpdateStore(std::string score);
  // Routine, started by the board controller on itself: after `waitTime` s holds or
  // frees the board and switches the new-block panel.
  eng::Routine ToggleNewBlockUnlocked(bool status, float waitTime);
  // The bomb overlay (hides the in-game bar while shown).
  void ToggleBustBlockPanel(bool status);
  // The swap overlay (hides the in-game bar while shown).
  void ToggleSwappingPanel(bool status);
  // The pause screen; holds the board in Loading while open.
  void TogglePausePanel(bool status);
  // The sound and vibration settings.
  void ToggleSettings(bool status);
  // The gem shop; reports to analytics on opening and closing.
  void ToggleShopPanel(bool status);
  // The leaderboards.
  void ToggleLeaderBoard(bool status);
  // The profile screen.
  void ToggleMainProfilePanel(bool status);
  // The profile editing screen.
  void ToggleProfileEditPanel(bool status);
  // The daily-reward screen.
  void ToggleDailyReward(bool status);
  // Routine, started by the board controller on itself: the level-complete panel after 4 s.
  eng::Routine LevelComplete();
  // The claim button: a rewarded advert, then the gems times the meter when earned.
  void ToggleNewBlockPanelRV(bool status);
  // The no-thanks and close buttons: an interstitial, then 20 gems (times the meter
  // when `status`).
  void ToggleNewBlockPanel(bool status);
  // Routine: adds the gems, counts the gem label up over `duration`, then closes the
  // new-block panel 0.3 s later.
  eng::Routine WaitBeforeClearScreen(int noOfCoins, float duration, bool isRVCalim);
  // Takes the reward multiplier (5 to 2) from the meter's reading.
  void CalculateRvReward();
  // Next level: an interstitial with nothing after it.
  void OnNextLevel();
  // Box to bomb: a rewarded advert with nothing after it.
  void ChangeBoxToBomb();
  // The back action: runs the back of the panel on top of the stack (a power-up banner
  // cancels its mode), else pauses during play, else asks to quit on the menu. An
  // advert over everything takes back before this hears it.
  void OnBack();

  // The panel stack. A panel made known here is listed by the dump and, while on top,
  // does `back` on the back action (none given: it closes with the usual feedback).
  void RegisterPanel(const eng::Ref<eng::GameObject>& panel, std::function<void()> back = {});
  // Shows `panel` on top of the stack (where it is, when already open). With
  // `holdsPlay` the board is held in Loading until it closes, and what it replaced (the
  // game state and power-up mode) comes back then.
  void Open(const eng::Ref<eng::GameObject>& panel, bool holdsPlay);
  // Hides `panel` and takes it off the stack, giving back what it held.
  void Close(const eng::Ref<eng::GameObject>& panel);
  // Whether `panel` is on the stack.
  bool IsOpen(const eng::Ref<eng::GameObject>& panel) const;
  struct Opened {
    eng::Ref<eng::GameObject> panel;
    bool holdsPlay;
    GameStates state;  // what a holding panel gives back
    PowerUps mode;
  };
  // The open panels, bottom first (a panel switched off by other means is gone).
  const std::vector<Opened>& Stack();
  // Every registered panel, in registration order.
  std::vector<eng::Ref<eng::GameObject>> Panels() const;
  // Back on the new-block panel: its no-thanks, once that button is offered.
  void NewBlockBack();
  // Back on a power-up banner, and its cancel button: ends the mode and refunds.
  void CancelPowerUpMode();
  // The menu's back: asks whether to leave the game, and quits on yes.
  void AskToQuit();
  // Opens the privacy-policy page.
  void OpenPrivacyPolicy();
  // Opens the game's store page.
  void OpenRateUs();
  // A new-block panel is on its way (its second of waiting, or waiting for play to
  // resume) or open.
  bool NewBlockPending() const;
  // A short line over every screen for a few seconds ("No video right now ...").
  void ShowMessage(const std::string& text);

  eng::Ref<eng::GameObject> messagePanel;  // scene: shown with a message, hidden between them
  eng::Ref<eng::Text> messageText;         // scene: the line ShowMessage writes
  float messageSeconds = 2.5f;      // how long a message stays
  int newBlockGems = 20;            // scene: the new-block reward before its multiplier

 private:
  // One light haptic pulse.
  void Haptic();
  // The "uiclick" sound.
  void Click();
  // Starts the gem reward of opening `opening` once its advert has ended (or none was
  // ready); at most once per opening.
  void StartReward(bool isRVCalim, int opening);
  // The swap and bomb banners: the in-game bar hides while one shows.
  void TogglePowerUpPanel(const eng::Ref<eng::GameObject>& panel, bool status);
  // A plain panel's switch: haptic, click, then open or close it.
  void Switch(const eng::Ref<eng::GameObject>& panel, bool status);
  // Takes `i` off the stack: a holding panel gives back what it took, to play when no
  // hold lies above it, else to the hold above (which gives it back in its turn).
  void Remove(size_t i);
  // Drops the entries whose panel is gone or was switched off by other means.
  void Prune();
  // The new-block panel's buttons: none answers while an advert it asked for runs or
  // once the reward has started.
  bool NewBlockBusy() const { return advertPending_ || rewardStarted_; }
  struct Registered {
    eng::Ref<eng::GameObject> panel;
    std::function<void()> back;
  };
  std::vector<Registered> registered_;
  std::vector<Opened> stack_;
  std::shared_ptr<int> newBlockWaiting_ = std::make_shared<int>(0);  // opening routines still waiting
  bool advertPending_ = false;    // the new-block panel asked for an advert that has not ended
  bool rewardStarted_ = false;    // the gem reward of this opening has started
  bool multiplierTaken_ = false;  // the claim took the multiplier shown at its press
  int opening_ = 0;               // counts the new-block panel's openings
  double messageUntil_ = -1;
  int counter = 0;     // frames of the last gem count-up
  int multiplier = 0;  // reward multiplier last taken from the meter
};
