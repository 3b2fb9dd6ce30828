#include "gameplay/out_of_moves.h"

#include <cmath>

#include "core/strings.h"
#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/score_manager.h"
#include "engine/numtext.h"
#include "gameplay/board_moves.h"
#include "services/adverts.h"
#include "ui/level_controller.h"
#include "ui/ui_manager.h"

namespace {
constexpr int kPowerUpPrice = 100;

eng::GameObject* PowerButton(const char* name) {
  UiManager* ui = UiManager::instance.get();
  eng::GameObject* bar = ui ? ui->mainUiPanel.get() : nullptr;
  return bar ? bar->find(name) : nullptr;
}
}  // namespace

void OutOfMoves::Awake() { instance = this; }

void OutOfMoves::OnDisable() { SetButtonScale(1); }

void OutOfMoves::SetButtonScale(float k) {
  for (const char* name : {"SwapButton", "BombButton"})
    if (eng::GameObject* b = PowerButton(name)) b->transform().localScale = {k, k, 1};
  // The mascot says it too, while play runs (the power-ups bring their own line), and
  // only about the board as it stands: not while it slides after a swap or a bomb.
  GameManager* gm = GameManager::instance.get();
  bool say = stuckWithGems_ && seenStuck_ && gm && gm->gameState == GameStates::Running;
  if (!stuckLine_) stuckLine_ = world().findPath("Canvas/gameplayPanel/stuckHint");
  if (eng::GameObject* line = stuckLine_.get(); line && line->activeSelf() != say) line->setActive(say);
}

void OutOfMoves::Update() {
  // While the buttons point at the power-ups the board is looked at every frame, so the
  // pointing stops on the frame a swap or a bomb makes a move.
  if (stuckWithGems_ || world().time() >= nextCheck_) {
    nextCheck_ = world().time() + checkEvery;
    Look();
  } else if (BoardMoving()) {
    judged_ = false;  // the board may change under the last judgement
  }
  if (stuckWithGems_) {
    phase_ += world().deltaTime();
    float beat = 0.5f * (1 - std::cos(6.2831853f * static_cast<float>(phase_ / pulseSeconds)));
    SetButtonScale(1 + pulseScale * beat);
    world().wantFrameIn(0);  // the pulse moves every frame
  }
  // A board in play that has not been judged at rest since it last moved is looked
  // at on time, also while nothing moves; one judged at rest waits for a change,
  // which comes with frames of its own.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->gameState == GameStates::Running && !judged_)
    world().wantFrameIn(std::max(0.0, nextCheck_ - world().time()));
}

bool OutOfMoves::BoardMoving() {
  if (world().tweens().count() > 0) return true;  // blocks dropping, sliding, flying
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  return sel && (sel->merging() || sel->swapFlying() || !sel->allSelectedNodes.empty());
}

void OutOfMoves::Look() {
  GameManager* gm = GameManager::instance.get();
  // Only this scene's own board, and only in play: not a board that a scene load is
  // about to replace (the menu's, in the frame Play is pressed), nor one whose new
  // best is about to open its panel.
  UiManager* ui = UiManager::instance.get();
  bool looking = gm && gm->gameState == GameStates::Running && !gm->isToturial && !world().sceneLoadPending() &&
                 !(ui && ui->NewBlockPending());
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  if (sel && (sel->merging() || !sel->allSelectedNodes.empty())) looking = false;
  std::vector<NodeController*> blocks = looking ? moves::SettledBlocks() : std::vector<NodeController*>{};
  seenStuck_ = false;
  judged_ = !blocks.empty();
  if (blocks.empty()) {
    // Nothing to judge now (a refill, a merge, a panel, a power-up): a pulse already
    // going keeps going until the board says otherwise, except when play stopped.
    if (!gm || (gm->gameState != GameStates::Running && gm->gameState != GameStates::powerUpState)) {
      stuckWithGems_ = false;
      SetButtonScale(1);
    }
    return;
  }
  bool stuck = !moves::AnyMove(blocks);
  bool gems = world().store().GetInt(keys::totalGems, 0) >= kPowerUpPrice;
  seenStuck_ = stuck;
  if (stuckWithGems_ != (stuck && gems)) {
    stuckWithGems_ = stuck && gems;
    phase_ = 0;
    SetButtonScale(1);
  }
  if (!stuck || gems) return;  // a swap or a bomb can still help
  gm->LevelFailed(0);
  if (LevelController* lc = LevelController::instance.get()) lc->LevelFailed();
}

void OutOfMoves::OfferShuffle() {
  if (shuffleUsed_) return;
  _Ads* ads = _Ads::instance.get();
  if (!ads || !ads->Is_RewardedVideoAvalaible()) return;
  eng::Ref<OutOfMoves> self(this);
  ads->ShowRewardedAd("rewardedVideo", [self](bool earned) {
    if (OutOfMoves* o = self.get(); o && earned) o->Shuffle();
  });
}

void OutOfMoves::Shuffle() {
  if (shuffleUsed_) return;
  std::vector<NodeController*> blocks = moves::SettledBlocks();
  if (blocks.empty()) return;
  shuffleUsed_ = true;
  moves::ShuffleForAMove(blocks, world().random());
  for (NodeController* n : blocks)
    if (eng::GameObject* pic = n->gameObject().find("node"))
      world().tweens().punchScale(pic, {0.25f, 0.25f, 0}, 0.4f, 2, 0.5f);
  if (eng::GameObject* panel = world().findPath("Canvas/levelFailedPanel")) {
    if (UiManager* ui = UiManager::instance.get()) ui->Close(panel);
    else panel->setActive(false);
  }
  if (GameManager* gm = GameManager::instance.get()) gm->gameState = GameStates::Running;
  nextCheck_ = world().time() + checkEvery;
  judged_ = false;
}

void OutOfMovesPanel::OnEnable() {
  if (eng::Text* t = scoreText.get())
    t->text = eng::formatN(ScoreManager::instance ? ScoreManager::instance->score : 0.0, 0);
  NodeController* ref = bestRef.get();
  if (ref && GameManager::instance) {
    ref->UpdateMenuNodeCharacteristic(GameManager::instance->GetHighestID() - 1);
    if (bestImg) bestImg->color = ref->color;
    if (bestText && ref->valueText) bestText->text = ref->valueText->text;
  }
  Update();
}

void OutOfMovesPanel::Update() {
  OutOfMoves* offer = OutOfMoves::instance.get();
  bool offered = offer && !offer->shuffleUsed();
  if (eng::GameObject* b = shuffleButton.get()) {
    b->setActive(offered);
    _Ads* ads = _Ads::instance.get();
    bool ready = ads && ads->Is_RewardedVideoAvalaible();
    if (auto* button = b->getComponent<eng::Button>()) button->interactable = ready;
    if (eng::Text* n = note.get()) {
      n->gameObject().setActive(offered);
      n->text = ready ? tr("outOfMoves.watch") : tr("outOfMoves.noVideo");
    }
  }
}
