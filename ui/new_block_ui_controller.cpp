/*
 * Drives a panel with three blocks of successive ids and a swinging meter that sets a gem
 * multiplier. OnEnable puts pictures, buttons and flags back to their starting state, then two
 * routines run side by side: DoThingsAfterWait starts the meter at 0.5 s and shows the no-thanks
 * button at 1.5 s, while TweenSystem spreads the blocks from 1 s. frozen_ and swinging_ together
 * decide whether the meter may move, and shown_ holds the multiplier last displayed.
 */
#include "ui/new_block_ui_controller.h"

#include "core/strings.h"
#include "core/game_manager.h"
#include "core/stored_values.h"

namespace {

void GiveIdentity(NodeController* n, int baseId) {
  if (!n) return;
  n->SetIdentity(baseId);
}

void ResetTo(eng::Image* picture, eng::GameObject* marker) {
  if (!picture || !marker) return;
  picture->transform().localPosition = marker->transform().localPosition;
  picture->transform().localScale = marker->transform().localScale;
}

void SetInteractable(eng::GameObject* g, bool on) {
  if (!g) return;
  if (auto* b = g->getComponent<eng::Button>()) b->interactable = on;
}

}  // namespace

void NewBlockUiController::OnEnable() {
  RestPositions();
  // With h = 10 the three nodes get 8, 9 and 10. This comes before SetBlockColors, which copies
  // the nodes' colour and text to the pictures.
  int h = GameManager::instance ? GameManager::instance->GetHighestID() : stored::Get(world(), stored::highestBaseID);
  GiveIdentity(previousHighNode.get(), h - 2);
  GiveIdentity(currentHighNode.get(), h - 1);
  GiveIdentity(nextHighNode.get(), h);
  SetBlockColors();
  DisableButton(true);
  // Cleared before CalculateRvReward, which returns early while frozen_ is set.
  frozen_ = false;
  swinging_ = false;
  CalculateRvReward();  // the label reads the meter from the first frame on
  StartCoroutine(TweenSystem());
  StartCoroutine(DoThingsAfterWait());
}

void NewBlockUiController::CalculateRvReward() {
  if (frozen_ || !meterValue || !claimBtnTxtMultiplier) return;
  int reading = meterValue->GetMeterValue();
  // A reading outside 0 to 3 leaves the last label and shown_ as they were.
  if (reading < 0 || reading > 3) return;
  shown_ = 5 - reading;  // 0 reads 5x ... 3 reads 2x
  claimBtnTxtMultiplier->text = std::to_string(shown_) + "x";
  // With claimBaseGems at 10, a reading of 1 gives 4x and 40 gems.
  if (claimBtnTxtAmount) claimBtnTxtAmount->text = tr("newBlock.claimGems", fmt::arg("gems", claimBaseGems * shown_));
}

// Returns the multiplier last shown; frozen_ then keeps CalculateRvReward from changing it until
// ResumeMeter or the next OnEnable.
int NewBlockUiController::FreezeMeter() {
  frozen_ = true;
  if (PingPongMovement* m = meterValue.get()) m->setEnabled(false);
  return shown_;
}

void NewBlockUiController::ResumeMeter() {
  frozen_ = false;
  // Until the 0.5 s wait is over swinging_ is false, so the meter stays still here and
  // DoThingsAfterWait starts it.
  if (PingPongMovement* m = meterValue.get(); m && swinging_) m->setEnabled(true);
}

void NewBlockUiController::RestPositions() {
  ResetTo(previousHighBlock.get(), initialPosPreviousNode.get());
  ResetTo(currentHighBlock.get(), initialPosCurrentNode.get());
  ResetTo(nextHighBlock.get(), initialPosNextNode.get());
}

void NewBlockUiController::SetBlockColors() {
  if (previousHighBlock && previousHighNode) previousHighBlock->color = previousHighNode->color;
  if (currentHighBlock && currentHighNode) currentHighBlock->color = currentHighNode->color;
  if (nextHighBlock && nextHighNode) nextHighBlock->color = nextHighNode->color;
  auto label = [](NodeController* n) { return n && n->valueText ? n->valueText->text : std::string(); };
  if (previousHighBlockText) previousHighBlockText->text = label(previousHighNode.get());
  if (currentHighBlockText) currentHighBlockText->text = label(currentHighNode.get());
  if (nextHighBlockText) nextHighBlockText->text = label(nextHighNode.get());
}

void NewBlockUiController::DisableButton(bool status) {
  SetInteractable(claimBtn.get(), status);
  SetInteractable(noThanksButton.get(), status);
  SetInteractable(closeButton.get(), status);
}

eng::Routine NewBlockUiController::TweenSystem() {
  co_await eng::Wait{1.0};
  eng::Tweens& tw = world().tweens();
  if (eng::Image* left = previousHighBlock.get()) {
    tw.moveLocalX(&left->gameObject(), -270, 0.5f);
    tw.scale(&left->gameObject(), 0.7f, 0.5f);
  }
  if (eng::Image* mid = currentHighBlock.get()) {
    tw.moveLocalX(&mid->gameObject(), 0, 0.5f);
    // Held as a Ref because the tween ends half a second later, when the crown may be gone.
    eng::Ref<eng::GameObject> crown = crownImg;
    tw.scale(&mid->gameObject(), 1.2f, 0.5f).onComplete([crown] {
      if (eng::GameObject* c = crown.get()) c->setActive(true);
    });
  }
  if (eng::Image* right = nextHighBlock.get()) {
    tw.moveLocalX(&right->gameObject(), 270, 0.5f);
    tw.scale(&right->gameObject(), 0.7f, 0.5f);
  }
}

eng::Routine NewBlockUiController::DoThingsAfterWait() {
  co_await eng::Wait{0.5};
  // Set even while frozen, so that a later ResumeMeter knows it may start the swing.
  swinging_ = true;
  if (PingPongMovement* m = meterValue.get(); m && !frozen_) m->setEnabled(true);
  co_await eng::Wait{1.0};
  if (eng::GameObject* b = noThanksButton.get()) b->setActive(true);
}
