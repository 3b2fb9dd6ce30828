// The finger chain over the board and the merge of a released chain.
#pragma once
#include <vector>

#include "core/game_state.h"
#include "engine/camera.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/world.h"

class GameManager;
class NodeController;

class NodeSelectionController : public eng::Component {
 public:
  eng::Vec3 lastTouchPositionInMainCam;  // not read
  eng::Ref<eng::Camera> cam;             // scene; not read (the main camera is used)
  static inline eng::Service<NodeSelectionController> instance;
  // The current chain in selection order; the last entry is the head.
  std::vector<eng::Ref<NodeController>> allSelectedNodes;
  // Every block ever accepted into a chain, in order; never emptied.
  std::vector<eng::Ref<NodeController>> nodesForLineColors;
  eng::Ref<NodeController> demoNode;  // scene: the preview block
  eng::Ref<eng::LineRenderer> lineRenderer;
  eng::Ref<eng::LineRenderer> fingerLine;  // scene: from the chain's head to the finger
  int totalNodeSelect = 0;
  int exp = 0;
  int targetNode = 0;  // not read
  bool isPress = false;
  eng::Ref<eng::GameObject> last;
  eng::Ref<eng::GameObject> dummyParent;  // scene: temporary parent for the swap
  int tempBaseId = 0;
  bool checkForOnceReward = false;
  // scene: how the two swapped blocks fly to each other's places
  float swapSeconds = 0.25f;
  float swapArc = 0.35f;       // the arc's height as a share of the distance flown
  float swapArcMost = 0.09f;   // world units
  int swapOrderLift = 0;       // added to the flying pictures' drawing order
  eng::Color refuseTint;                // scene: the flash of a block the chain refuses
  eng::Ref<eng::GameObject> blastEffect;  // scene: shown where the bomb goes off

  // Registers the instance; listens for the power-up buttons and for back in a mode.
  void Awake() override;
  // Takes the line renderer on this object.
  void Start() override;
  // Runs the chain step, then the power-up step.
  void Update() override;
  // Frees the input lock of a merge dropped with this object.
  void OnDisable() override;
  // A power-up paid for and never used is refunded when the board goes.
  void OnDestroy() override;
  // ... and when the app goes to the background or quits, where the system may end
  // it before the board ever goes.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The chain step: reads the pointer, grows or shortens the chain, hands it on at release.
  void Cast();
  // The power-up step, run after Cast: picks blocks for the waiting power-up.
  void PowerUpPerform();
  // Swap selection: up to two blocks anywhere, highlighted; swapped on release.
  void SwappingPowerUp();
  // Swaps the two picked blocks' slots, columns and order, and ends the mode.
  void AddNoForSwapping();
  // Bomb selection: one block; blown up on release.
  void BustBlockPowerUp();
  // Removes the picked block and lets the columns refill.
  void BustBlock();
  // Shows on the preview block what the current chain would merge into.
  void FormulaOfPop();
  // The merge of the released chain, as a timed routine on this component.
  eng::Routine PopingDelay();
  // Starts PopingDelay.
  // Saves write the board as it stood at a merge's release until its result is in.
  void HoldBoard(bool hold);
  void Pops();
  // Cuts the chain behind `_gb`, keeping the entries before index(_gb) + offset.
  void ResetOverridePath(NodeController* _gb, int offset);
  // Redraws the current line through the first blocks ever chained (at most two).
  void UpdateLine();
  // Colours the current line renderer.
  void SetLineColor(eng::Color _color);
  // Makes `newLineRender` the current line renderer.
  void SetLine(eng::LineRenderer* newLineRender);
  // Punches the scale of the third sprite renderer of a block.
  void ScaleUpSprite(const std::vector<eng::SpriteRenderer*>& sprite);
  // Hides the second sprite renderer of a block and scales its third to 2.
  void ScaleDownSprite(const std::vector<eng::SpriteRenderer*>& sprite);
  // Clears checkForOnceReward below three blocks; otherwise logs and hides this object.
  void Combo();

  // A merge routine is running; presses are ignored until it ends.
  bool merging() const { return merging_; }
  // The swapped blocks are still flying to their places; the board takes no chain yet.
  bool swapFlying() const { return swapFlying_; }
  // Drops the chain under way: blocks unselected, segments, line and preview cleared.
  void CancelChain();
  // The power-up mode has been paid for (100 gems) and waits for its blocks.
  void PowerUpPaid(PowerUps mode) { paidPowerUp_ = mode; }
  // A power-up button: enters the mode for 100 gems, or opens the shop.
  void BuyPowerUp(GameManager& gm, PowerUps mode);
  // The paid mode did its swap or bomb: nothing is owed back any more.
  void UsedPowerUp();
  // Ends a paid power-up mode that was not used: the gems come back, play resumes.
  void CancelPowerUp();
  // Every column's first fill has landed in its slots (the board takes presses).
  static bool BoardLanded();
  // Something of the UI (a panel, an advert) lies over the middle of the board.
  static bool BoardCovered(eng::World& w);

 private:
  // Appends a block to the chain with its line, pulse and click.
  void Accept(NodeController& block);
  // Grows, shortens or refuses the chain with the block at one world point of the drag.
  void StepAt(eng::Vec2 point);
  // One frame of a power-up's picking: up to `most` blocks under the finger (with the
  // selection highlight if asked), the preview, and `effect` on release.
  void PickForPowerUp(size_t most, bool highlight, void (NodeSelectionController::*effect)());

  // Flies the pictures of two swapped blocks along an arc from their old places
  // into the new ones; their slots and colliders are the new ones from the start.
  eng::Routine SwapFlight(eng::Ref<NodeController> a, eng::Ref<NodeController> b, eng::Vec3 fromA, eng::Vec3 fromB);

  bool merging_ = false;
  bool swapFlying_ = false;
  bool chainLive_ = false;               // a chain step press reached the board and is not released
  PowerUps paidPowerUp_ = PowerUps::none;  // the mode paid for and not used yet
  // The drag's world point of the last frame: the next frame tests the segment from it.
  eng::Vec2 lastPoint_;
  bool hasLastPoint_ = false;
  // The block last refused under the finger: it shakes once per visit.
  eng::Ref<NodeController> refused_;
  // The preview's numbers (also shown on demoNode), used by the merge's final step.
  int previewBaseId_ = 0;
  double previewValue_ = 0;
};
