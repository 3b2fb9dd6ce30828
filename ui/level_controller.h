// The level label and coin counter, the stored level number and the level panels.
#pragma once
#include <vector>

#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/world.h"

class LevelController : public eng::Component {
 public:
  static inline eng::Service<LevelController> instance;
  int levelNo = 0;
  std::vector<int> levelSequence;  // scene: build indices of the levels in play order
  eng::Ref<eng::GameObject> panel_LC;
  eng::Ref<eng::GameObject> panel_LF;
  eng::Ref<eng::GameObject> loading;
  eng::Ref<eng::Text> coinText;
  eng::Ref<eng::Text> levelText;

  // Registers the instance.
  void Awake() override;

  // Shows "Level n" and the stored coins, and hides the loading overlay.
  void StartGame();
  // Does nothing.
  void ResetAll();
  // Goes back through the boot scene.
  void Restart();
  // The same as Restart.
  void Continue();
  // Stores the next level number now and shows panel_LC 3 s later.
  void LevelComplete();
  // Shows panel_LC.
  void LevelCompleteDelay();
  // Shows panel_LF 2 s later.
  void LevelFailed();
  // Hides panel_LC and shows panel_LF.
  void LevelFailedDelay();
  // Loads the scene of the stored level from levelSequence.
  void LoadSceneAfterWait();
  // Starts the coin count-up routine on this component.
  void AddCoinsAnimation(int noOfCoinsToAdd, float duration);
  // Stores the new balance at once and counts coinText up to it over `duration` s.
  eng::Routine AddCoins(int noOfCoins, float duration);
};
