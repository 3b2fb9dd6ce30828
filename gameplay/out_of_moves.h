// A board without a legal chain. With the gems for a power-up, the Swap and Bomb
// buttons pulse to point at the way on; without them the level ends and the
// out-of-moves panel offers, once per board, a shuffle for a rewarded video beside a
// fresh board.
#pragma once
#include "engine/ui.h"
#include "engine/world.h"

class NodeController;

class OutOfMoves : public eng::Component {
 public:
  static inline eng::Service<OutOfMoves> instance;
  float checkEvery = 0.5f;    // seconds between two looks at the board
  float pulseSeconds = 0.9f;  // one beat of the power-up buttons' pulse
  float pulseScale = 0.1f;    // how much they grow at the top of a beat

  void Awake() override;
  // Looks at the board, pulses the power-up buttons or ends the level.
  void Update() override;
  // Puts the buttons back to their rest size.
  void OnDisable() override;

  // The power-up buttons are pulsing: stuck, with gems for a swap or a bomb.
  bool pointingAtPowerUps() const { return stuckWithGems_; }
  // The shuffle of this board has been used (it is offered once per board).
  bool shuffleUsed() const { return shuffleUsed_; }
  // The shuffle button: a rewarded video, then the board dealt again with a legal move
  // and play goes on.
  void OfferShuffle();

 private:
  void SetButtonScale(float k);
  // Judges the board: pulses, stops pulsing or ends the level.
  void Look();
  // Something is under way that may change the board: a tween, a chain, a merge, a swap.
  bool BoardMoving();
  void Shuffle();
  double nextCheck_ = 0;
  double phase_ = 0;
  bool stuckWithGems_ = false;
  bool seenStuck_ = false;  // the latest look found the board at rest and without a move
  bool judged_ = false;     // the latest look judged a board at rest, and nothing has moved since
  bool shuffleUsed_ = false;
  eng::Ref<eng::GameObject> stuckLine_;  // the mascot's line about the power-ups
};

// The out-of-moves panel: the score and the best block, the shuffle while it is still
// on offer for this board.
class OutOfMovesPanel : public eng::Component {
 public:
  eng::Ref<eng::Text> scoreText;
  eng::Ref<eng::Image> bestImg;
  eng::Ref<eng::Text> bestText;
  eng::Ref<NodeController> bestRef;  // a hidden reference block that lends its colour and label
  eng::Ref<eng::GameObject> shuffleButton;
  eng::Ref<eng::Text> note;  // under the shuffle: what it costs, or that no video is ready

  // Fills the score and the best block.
  void OnEnable() override;
  // Keeps the shuffle button in step with the offer and the advert's readiness.
  void Update() override;
};
