// The screen manager: switches every panel, pauses, opens the new-block panel and
// the level-complete panel, the play button, the restart and the two web links.
#pragma once
#include <string>

#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/world.h"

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
  eng::Ref<eng::Component> collectAnim;       // the coin fly effect (typed with the reward flow)
  eng::Ref<eng::Component> pingPongMovement;  // the reward meter (typed with the reward flow)

  // Links opened by OpenPrivacyPolicy and OpenRateUs; set by the scene data.
  std::string privacyPolicyUrl;
  std::string rateUsUrl;

  void Awake() override;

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
  void ToggleSettings(bool status);
  // The gem shop; reports to analytics on opening and closing.
  void ToggleShopPanel(bool status);
  void ToggleLeaderBoard(bool status);
  void ToggleMainProfilePanel(bool status);
  void ToggleProfileEditPanel(bool status);
  void ToggleDailyReward(bool status);
  // Routine, started by the board controller on itself: the level-complete panel after 4 s.
  eng::Routine LevelComplete();
  // Opens the privacy-policy page.
  void OpenPrivacyPolicy();
  // Opens the game's store page.
  void OpenRateUs();

 private:
  // One light haptic pulse and the "uiclick" sound, for the panel switches.
  void Haptic();
  void Click();
  [[maybe_unused]] int counter = 0;     // frames of the last gem count-up
  [[maybe_unused]] int multiplier = 0;  // reward multiplier last taken from the meter
};
