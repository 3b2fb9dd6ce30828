// Small components the scenes add: label sizing, the chain line's rim, the score
// restore, and the tutorial's guide (hints, a touch marker, the end of the tutorial).
#pragma once
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"

class DailyRewardController;
class NodeController;
class ToturiolController;

// Shrinks a block label so that long numbers stay inside the disc.
class LabelFit : public eng::Component {
 public:
  eng::Ref<eng::Text> label;
  float baseSize = 50;
  // Picks the font size from the label's length.
  void Update() override;
  // The font size for a label of `chars` characters.
  static float SizeFor(size_t chars, float baseSize);
};

// Lights a block's glow while the block is part of the current chain.
class ChainGlow : public eng::Component {
 public:
  eng::Ref<NodeController> block;
  eng::Ref<eng::SpriteRenderer> glow;
  // Switches the glow with the block's membership of the chain.
  void Update() override;
};

// Draws a wider light line under a block's chain segment, following it.
class LineRim : public eng::Component {
 public:
  eng::Ref<eng::LineRenderer> source;
  // Copies the segment's points and switch into this object's line renderer.
  void Update() override;
};

// Keeps a world sprite (the praise pop-up) inside the visible width of the main camera.
class KeepOnScreen : public eng::Component {
 public:
  float margin = 0.01f;  // world units left free at each side
  // Moves the object back inside the view when its sprite would stick out.
  void Update() override;
};

// Stretches a world sprite that is a child of the main camera (the backdrop) over the
// whole window, whatever its shape; never smaller than the sprite's own size.
class CoverView : public eng::Component {
 public:
  void Update() override;
};

// Makes the praise pop-up burst in: a quick overshoot of its scale each time it shows.
class PopIn : public eng::Component {
 public:
  float punch = 0.45f;     // scale pushed out by this much at the start
  float seconds = 0.35f;   // the burst's length
  // Keeps the resting scale the burst starts from.
  void Awake() override;
  // Starts the burst from the resting scale.
  void OnEnable() override;

 private:
  eng::Vec3 rest_{1, 1, 1};
  eng::Tween burst_;
};

// The bomb's blast where a block was: a flash, a ring and sparks flying out, and a
// short shake of the board. Shown by switching its object on; it switches itself off.
class Blast : public eng::Component {
 public:
  eng::Ref<eng::SpriteRenderer> flash;
  eng::Ref<eng::SpriteRenderer> ring;
  std::vector<eng::Ref<eng::SpriteRenderer>> sparks;  // set out evenly around the centre
  eng::Ref<eng::GameObject> board;                    // what shakes
  float seconds = 0.45f;       // the whole blast
  float flashSeconds = 0.18f;  // the flash's share of it
  float ringReach = 2.4f;      // the ring's last scale
  float sparkReach = 0.12f;    // world units the sparks fly
  float shakeSeconds = 0.3f;
  float shakeWidth = 0.008f;   // world units, each way

  // Starts over: everything at the centre, the board's rest place noted.
  void OnEnable() override;
  // One frame of the blast; switches the object off at its end.
  void Update() override;
  // Puts the board back at rest.
  void OnDisable() override;

 private:
  void Draw(float t);
  float t_ = 0;
  bool shaking_ = false;
  eng::Vec3 boardRest_;
};

// Plays the "merge" sound whenever the score grows (a chain has merged).
class MergeSound : public eng::Component {
 public:
  // Compares the score with the last frame's.
  void Update() override;

 private:
  double last_ = -1;
};

// Restores the stored score on the game scene's first frame.
class ScoreInit : public eng::Component {
 public:
  // Calls ScoreManager::Init.
  void Start() override;
};

// Shows the level on the game scene's first frame.
class LevelStarter : public eng::Component {
 public:
  // Calls LevelController::StartGame.
  void Start() override;
};

// The dot on the menu's gift button while today's gift waits to be claimed.
class GiftDot : public eng::Component {
 public:
  eng::Ref<eng::GameObject> dot;
  eng::Ref<DailyRewardController> daily;
  // Seconds between two looks at the gift while nothing else runs a frame (the day may
  // turn): a still menu wakes for nothing more.
  float checkEvery = 30;
  // Shows the dot now, as the menu appears.
  void OnEnable() override;
  // Looks at the gift in every frame that runs (a claim shows at once), and asks for
  // a look a while later.
  void Update() override;

 private:
  void Refresh();
};

// Leads the player through the tutorial batches: a hint line per batch, a touch
// marker tracing the batch's chain, and, once the last batch has merged, the stored
// "tutorial done" mark and a fresh board in normal play.
class TutorialGuide : public eng::Component {
 public:
  eng::Ref<ToturiolController> tutorial;
  std::vector<std::string> hints;             // one per batch, string-table ids
  std::vector<std::vector<eng::Vec3>> paths;  // the chain to trace, per batch (world)
  eng::Ref<eng::Text> hintText;
  eng::Ref<eng::GameObject> bubble;      // the speech bubble holding hintText; shown only over the board in play
  eng::Ref<eng::SpriteRenderer> marker;  // the touch marker
  eng::Ref<eng::GameObject> doneBanner;  // shown when the last batch merged
  float finishDelay = 1.4f;              // seconds from the last merge to the new board

  // Hides the power-up bar for the lesson.
  void Start() override;
  // Updates the hint and the marker, and finishes after the last batch.
  void Update() override;
  // Stores the mark, leaves tutorial mode and loads the game scene afresh.
  void Finish();
  // The last batch has merged and the new board is on its way.
  bool finishing() const { return finishing_; }

 private:
  bool finishing_ = false;
  int shownStep_ = -1;
  float t_ = 0;
};
