// Poses the mascot from its animator's parameters: a wave before "isIdle", a gentle
// bob every few seconds and blinking when idle (blinking on animation layer 1), and blown kisses
// with a floating heart when "isFly" is set. She holds still while the board is held
// (game state Loading: the menu, the pause and new-block panels).
#pragma once
#include "engine/animator.h"
#include "engine/sprite.h"
#include "engine/world.h"

class MascotPose : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::SpriteRenderer> body, eyesOpen, eyesClosed, smile, kiss, handLeft, handRight, heart;

  enum class Pose { Wave, Idle, FlyKiss };

  // Notes the rest positions of the parts.
  void Start() override;
  // Moves and toggles the parts for the current pose.
  void Update() override;
  // The pose the animator's parameters ask for.
  Pose pose() const;

 private:
  float t_ = 0;
  bool started_ = false;
  eng::Vec3 bodyRest_, eyesRest_, mouthRest_, leftRest_, rightRest_;
};
