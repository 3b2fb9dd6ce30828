#include "board/player_controller.h"

void PlayerController::Start() { StartCoroutine(ChangeAnimState()); }

eng::Routine PlayerController::ChangeAnimState() {
  co_await eng::Wait{2.2};
  if (!animator) co_return;
  animator->SetBool("isIdle", true);
  animator->SetLayerWeight(1, 1.0f);
}

void PlayerController::ChangeStateToFlyKiss() {
  if (animator) animator->SetBool("isFly", true);
}
