// One block: a tinted disc with its number label. The same component also serves as
// the menu's best block, as a reference block for other screens and as a tutorial
// block, chosen by the three role flags.
#pragma once
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

class NodeController : public eng::Component {
 public:
  bool isRefObject = false;     // scene: Init finds the parts but sets no identity
  bool isMenuObject = false;    // scene: shows the best block on its first frame
  bool isToturialNode = false;  // scene: takes its own baseId on its first frame
  int baseId = 0;               // exponent index
  int frontId = 1;              // baseId + 1
  double value = 2;             // 2^frontId
  eng::Color color;             // palette colour of baseId
  float currentTime = 0;        // elapsed time of the timed flight; never reset
  eng::Ref<eng::SpriteRenderer> sprite;  // the disc on the child "node"
  eng::Ref<eng::GameObject> ring;        // "node/ring", looked up on creation
  eng::Ref<eng::Text> valueText;         // the label at "node/Canvas/valueText"
  eng::Ref<eng::SpriteRenderer> selectionSprite;   // scene: the swap marker
  int childIndexValue = 0;                         // sibling index on the first frame
  eng::Ref<eng::LineRenderer> nodeLineRenderer;    // scene: this block's chain segment

  // Looks up the ring.
  void Awake() override;
  // Takes the sibling index, then shows the best block (menu) or its own id (tutorial).
  void Start() override;
  // A tutorial block shows its own id as soon as it is switched on, so a batch that
  // appears in the middle of a frame is drawn with its numbers.
  void OnEnable() override;

  // Finds the disc and the label, then (unless a reference block) sets the identity.
  void Init(int _baseId, bool isFirstTime = false);
  // The identity: one fixed step later a draw from the spawn window, or `_baseId` at once.
  eng::Routine delayINIT(bool isFirstTime, int _baseId);
  // The block's identity: baseId = id, frontId = id + 1, value = 2^frontId, then
  // SetColorAndValue. Every change of a block's number goes through here.
  void SetIdentity(int id);
  // Whether `other` stands next to this block (the board model's neighbour test on
  // their world positions).
  bool IsNeighbour(NodeController& other);
  // Recolours the disc from baseId and relabels it from value: the one place a block's
  // look follows from its number.
  void SetColorAndValue();
  // Becomes the block of index `_id`; `_value` is ignored.
  void UpdateNodeCharacteristics(int _id, double _value);
  // Becomes the block of index `_id` (display blocks of other screens).
  void UpdateMenuNodeCharacteristic(int _id);
  // Flies into `target` (its world position now) in 0.15 s, then deactivates; it is
  // destroyed a second later.
  void MoveToTarget(eng::GameObject* target);
  // The frame-by-frame flight over `duration` seconds, destroying the block at the end.
  eng::Routine MoveToTarget(eng::Ref<eng::GameObject> target, float duration);
  // Removes the block hit by the bomb, frees the board and closes the bomb panel.
  void BustNode();
  // Has no effect.
  void PunchAnimation();
  // Colours this block's chain segment and switches it on.
  void EnableLineRenderer(eng::Color _color);
  // Sets this block's chain segment to run from firstPos to secondPos.
  void UpdateNodeLine(eng::Vec3 firstPos, eng::Vec3 secondPos);

  // Seconds between a block leaving the board (flight or bomb) and its destruction.
  static constexpr float kReleaseDelay = 1.0f;

 private:
  // Drops the rigid body and collider of a block leaving the board.
  void DropPhysics();
};
