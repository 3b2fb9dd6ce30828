// The new-best panel: three blocks (previous, new and next best) slide into place,
// the crown shows, the reward meter swings and the claim button shows its multiplier.
#pragma once
#include "board/node_controller.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/ping_pong_movement.h"

class NewBlockUiController : public eng::Component {
 public:
  eng::Ref<NodeController> previousHighNode;  // scene: reference blocks
  eng::Ref<NodeController> currentHighNode;
  eng::Ref<NodeController> nextHighNode;
  eng::Ref<eng::Image> previousHighBlock;  // scene: the three pictures
  eng::Ref<eng::Image> currentHighBlock;
  eng::Ref<eng::Image> nextHighBlock;
  eng::Ref<eng::Text> previousHighBlockText;
  eng::Ref<eng::Text> currentHighBlockText;
  eng::Ref<eng::Text> nextHighBlockText;
  eng::Ref<eng::GameObject> initialPosPreviousNode;  // scene: start markers
  eng::Ref<eng::GameObject> initialPosCurrentNode;
  eng::Ref<eng::GameObject> initialPosNextNode;
  eng::Ref<eng::GameObject> crownImg;
  eng::Ref<PingPongMovement> meterValue;
  eng::Ref<eng::Text> claimBtnTxtMultiplier;
  eng::Ref<eng::Text> claimBtnTxtAmount;  // scene: "CLAIM 60", what the claim pays at this reading
  int claimBaseGems = 20;                 // scene: the reward the multiplier multiplies
  eng::Ref<eng::GameObject> claimBtn;
  eng::Ref<eng::GameObject> noThanksButton;
  eng::Ref<eng::GameObject> closeButton;

  // The opening sequence.
  void OnEnable() override;
  // Keeps the claim label on the meter's multiplier.
  void Update() override { CalculateRvReward(); }

  // Writes "5x" to "2x" from the meter's reading, and the gems that pays on the claim
  // button (not while the meter is frozen).
  void CalculateRvReward();
  // Stops the meter and the label where they are; returns the multiplier the label
  // shows (0 when it has shown none).
  int FreezeMeter();
  // Lets the meter swing again (once its time to swing has come) and the label follow.
  void ResumeMeter();
  // Puts the three pictures back at their markers.
  void RestPositions();
  // Copies the reference blocks' colours and labels into the pictures.
  void SetBlockColors();
  // Makes the claim, no-thanks and close buttons usable (true) or frozen (false).
  void DisableButton(bool status);
  // After 1 s the pictures slide apart and the middle one grows; then the crown shows.
  eng::Routine TweenSystem();
  // After 0.5 s the meter swings; 1 s later the no-thanks button shows.
  eng::Routine DoThingsAfterWait();

 private:
  int shown_ = 0;         // the multiplier the claim label shows
  bool frozen_ = false;   // a claim stopped the meter and the label
  bool swinging_ = false; // the meter's time to swing has come in this opening
};
