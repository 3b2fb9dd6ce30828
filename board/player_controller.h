// The character beside the board: idle shortly after start, a fly kiss at the end.
#pragma once
#include "engine/animator.h"
#include "engine/routine.h"
#include "engine/world.h"

class PlayerController : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;  // scene

  // Starts ChangeAnimState.
  void Start() override;
  // After 2.2 s: idle, and animation layer 1 at full weight.
  eng::Routine ChangeAnimState();
  // Plays the fly kiss.
  void ChangeStateToFlyKiss();
};
