// The screen manager: switches every panel, pauses, opens the new-block panel and
// the level-complete panel, the play button, the restart and the two web links.
#pragma once
#include <string>

#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "meta/collect_anim.h"
#include "ui/ping_pong_movement.h"

class UiManager : public eng::Component {
 public:
  static eng::Ref<UiManager> instance;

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

  // Registers the instance.
  // Registers the instance and takes the back action.
  void Awake() override;
  void OnDestroy() override;

  // Play button: menu off, gameplay on, feedback, start event, then the game scene.
  void OnPlay();
  // Goes back through the boot scene.
  void RestartScene();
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
  // The back action: closes the topmost panel, pauses during play, asks to quit on the menu.
  void OnBack();
  // The menu's back: asks whether to leave the game, and quits on yes.
  void AskToQuit();
  // Opens the privacy-policy page.
  void OpenPrivacyPolicy();
  // Opens the game's store page.
  void OpenRateUs();

 private:
  // One light haptic pulse.
  void Haptic();
  // The "uiclick" sound.
  void Click();
  // Starts the gem reward once an advert has ended (or none was ready).
  void StartReward(bool isRVCalim);
  int counter = 0;     // frames of the last gem count-up
  int multiplier = 0;  // reward multiplier last taken from the meter
};
