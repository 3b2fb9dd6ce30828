#include "chain/node_selection_controller.h"

#include <algorithm>
#include <cstddef>

#include "board/board_model.h"
#include "board/game_controller.h"
#include "board/node_controller.h"
#include "board/number_labels.h"
#include "chain/drag_feel.h"
#include "chain/pop_up_controller.h"
#include "core/events.h"
#include "core/game_manager.h"
#include "economy/audio_manager.h"
#include "economy/haptic_controller.h"
#include "economy/score_manager.h"
#include "engine/physics.h"
#include "ui/events.h"
#include "ui/script_controller.h"

namespace {

// Seconds between two flights of a merging chain.
constexpr float kFlightStep = 0.05f;

// The sprite renderers of a block's active sub-tree, its own first.
std::vector<eng::SpriteRenderer*> SpritesOf(NodeController& block) {
  return block.gameObject().getComponentsInChildren<eng::SpriteRenderer>();
}

}  // namespace

void NodeSelectionController::Awake() {
  instance = this;
  world().events().listen<PowerUpAsked>(*this, [this](PowerUpAsked& e) { BuyPowerUp(e.gm, e.mode); });
  world().events().listen<PowerUpCancelAsked>(*this, [this](PowerUpCancelAsked&) { CancelPowerUp(); });
}

void NodeSelectionController::Start() { lineRenderer = gameObject().getComponent<eng::LineRenderer>(); }

void NodeSelectionController::Update() {
  Cast();
  PowerUpPerform();
}

void NodeSelectionController::OnDisable() {
  // A merge or swap routine dropped with this object must not keep input locked.
  merging_ = false;
  swapFlying_ = false;
  HoldBoard(false);
}

void NodeSelectionController::OnDestroy() {
  if (paidPowerUp_ != PowerUps::none) CancelPowerUp();
}

void NodeSelectionController::OnApplicationPause(bool paused) {
  if (paused && paidPowerUp_ != PowerUps::none) CancelPowerUp();
}

void NodeSelectionController::OnApplicationQuit() {
  if (paidPowerUp_ != PowerUps::none) CancelPowerUp();
}

bool NodeSelectionController::BoardLanded() {
  GameController* board = GameController::instance.get();
  if (!board) return false;
  for (auto& column : board->characterSpawners)
    if (column && !column->FirstFillLanded()) return false;
  return true;
}

bool NodeSelectionController::BoardCovered(eng::World& w) {
  GameController* board = GameController::instance.get();
  eng::GameObject* grid = board ? board->gridObject.get() : nullptr;
  eng::Camera* camera = w.mainCamera();
  if (!grid || !camera) return false;
  return !w.ui().reachesWorld(w, camera->WorldToScreenPoint(grid->transform().position()));
}

void NodeSelectionController::CancelChain() {
  for (auto& ref : allSelectedNodes)
    if (NodeController* block = ref.get())
      if (eng::LineRenderer* seg = block->nodeLineRenderer.get()) {
        seg->setPositionCount(0);
        seg->rendering = false;
      }
  allSelectedNodes.clear();
  isPress = false;
  chainLive_ = false;
  totalNodeSelect = 0;
  if (lineRenderer) lineRenderer->setPositionCount(0);
  FormulaOfPop();  // hides the preview
}

void NodeSelectionController::Cast() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  const eng::Pointer& pointer = world().pointer();
  // The finger is the board's only where nothing of the UI takes it this frame.
  bool reachable = world().ui().pointerReachesWorld();
  // Whatever takes the board away (a panel that stops play, a panel or an advert over
  // it) cancels the chain under way; it is never merged later.
  bool covered = (chainLive_ || pointer.down) && BoardCovered(world());
  // A cancelled touch (the system took it) merges nothing, like a release off nothing.
  if (chainLive_ && (gm->gameState != GameStates::Running || covered || pointer.cancelled)) CancelChain();
  if (gm->gameState != GameStates::Running) {
    drag::FingerLine(fingerLine.get(), nullptr, {});
    return;
  }

  // Input lock while a merge runs or swapped blocks fly: presses and releases are
  // ignored until PopingDelay (or the flight) ends. isPress was cleared at the release,
  // and only a press that goes down afterwards sets it again, so a finger still held
  // from before starts nothing.
  if (merging_ || swapFlying_) {
    drag::FingerLine(fingerLine.get(), nullptr, {});
    FormulaOfPop();
    return;
  }

  // Only a press that reaches the board, once it has landed, starts a chain.
  if (pointer.down && reachable && !covered && BoardLanded()) {
    isPress = true;
    chainLive_ = true;
    hasLastPoint_ = false;
    refused_ = nullptr;
  }
  eng::Vec2 finger;
  bool fingerKnown = false;
  if (isPress) {
    if (eng::Camera* camera = world().mainCamera()) {
      finger = camera->ScreenToWorldPoint(pointer.position).xy();
      fingerKnown = true;
      if (reachable) {
        // Every point the finger passed since the last frame, so a fast swipe keeps the
        // cells it crossed, in order.
        for (eng::Vec2 p : drag::SegmentSamples(hasLastPoint_ ? lastPoint_ : finger, finger)) StepAt(p);
        lastPoint_ = finger;
        hasLastPoint_ = true;
      } else {
        // A finger that strays onto the bars grows nothing there; the chain waits for
        // it, and takes up again from where the finger comes back.
        hasLastPoint_ = false;
      }
    }
  }
  drag::FingerLine(fingerLine.get(),
                   isPress && fingerKnown && !allSelectedNodes.empty() ? allSelectedNodes.back().get() : nullptr,
                   finger);

  FormulaOfPop();

  if (pointer.up) {
    isPress = false;
    chainLive_ = false;
    hasLastPoint_ = false;
    drag::FingerLine(fingerLine.get(), nullptr, {});
    totalNodeSelect = 0;
    if (lineRenderer) lineRenderer->setPositionCount(0);
    Pops();
  }
}

void NodeSelectionController::StepAt(eng::Vec2 point) {
  NodeController* hit = nullptr;
  if (eng::CircleCollider2D* collider = world().overlapPoint(point))
    hit = collider->gameObject().getComponent<NodeController>();
  if (hit != refused_.get()) refused_ = nullptr;
  if (!hit) return;
  auto found = std::find_if(allSelectedNodes.begin(), allSelectedNodes.end(),
                            [hit](const eng::Ref<NodeController>& n) { return n.get() == hit; });
  size_t n = allSelectedNodes.size();
  NodeController* head = n ? allSelectedNodes.back().get() : nullptr;
  if (found == allSelectedNodes.end()) {
    bool accept = n == 0 || (head && head->IsNeighbour(*hit) &&
                                 board::canExtend(static_cast<int>(n), head->baseId, hit->baseId));
    if (accept) {
      Accept(*hit);
    } else if (!refused_) {
      refused_ = hit;
      drag::Refuse(world(), *hit, refuseTint);
    }
  } else if (n >= 2 && head && found - allSelectedNodes.begin() == static_cast<std::ptrdiff_t>(n) - 2 &&
             head->IsNeighbour(*hit) && last.get() != &hit->gameObject()) {
    ResetOverridePath(hit, 1);
    // The new head's segment pointed at the block just removed; clear it now rather
    // than leave it drawn until the chain grows again from here.
    if (eng::LineRenderer* seg = hit->nodeLineRenderer.get()) {
      seg->setPositionCount(0);
      seg->rendering = false;
    }
  }
}

void NodeSelectionController::Accept(NodeController& block) {
  size_t n = allSelectedNodes.size();  // the length before this block
  NodeController* head = n ? allSelectedNodes.back().get() : nullptr;
  allSelectedNodes.push_back(&block);
  nodesForLineColors.push_back(&block);
  last = &block.gameObject();
  ScaleUpSprite(SpritesOf(block));
  lineRenderer = block.gameObject().getComponentInChildren<eng::LineRenderer>(true);
  if (n == 0) {
    // A segment left over from an earlier backtrack must not show again with the new chain.
    if (eng::LineRenderer* own = block.nodeLineRenderer.get()) own->setPositionCount(0);
    block.EnableLineRenderer(block.color);
  } else if (n == 1) {
    if (head) {
      head->EnableLineRenderer(head->color);  // it may have been cleared by a backtrack
      head->UpdateNodeLine(head->transform().position(), block.transform().position());
    }
  } else {
    SetLineColor(block.color);
    if (head) {
      head->EnableLineRenderer(head->color);
      head->UpdateNodeLine(head->transform().position(), block.transform().position());
    }
  }
  if (HapticController* haptic = HapticController::instance.get()) haptic->PlayHaptic(HapticTypes::LightImpact);
  if (AudioManager* audio = AudioManager::instance.get())
    audio->Play(n == 0 ? "firstclick" : n == 1 ? "secondclick" : "thirdclick", 0);
}

void NodeSelectionController::FormulaOfPop() {
  NodeController* demo = demoNode.get();
  size_t n = allSelectedNodes.size();
  NodeController* head = n ? allSelectedNodes.back().get() : nullptr;
  if (n < 2 || !head) {
    if (demo) demo->gameObject().setActive(false);
    return;
  }
  totalNodeSelect = static_cast<int>(n);
  exp = board::mergeStep(static_cast<int>(n));
  previewBaseId_ = board::mergeResult(head->baseId, static_cast<int>(n));
  previewValue_ = ConsoleApplication1::helper::BlockValue(previewBaseId_ + 1);
  if (demo) {
    demo->gameObject().setActive(true);
    demo->SetIdentity(previewBaseId_);
  }
}

eng::Routine NodeSelectionController::PopingDelay() {
  int totalNodes = static_cast<int>(allSelectedNodes.size());
  if (totalNodes == 0) {
    merging_ = false;
    HoldBoard(false);
    co_return;
  }
  if (totalNodes == 1) {
    co_await eng::Wait{totalNodes * kFlightStep};
  } else {
    if (NodeController* head = allSelectedNodes.back().get()) tempBaseId = head->baseId;
    float delay = kFlightStep;
    for (size_t i = 0; i + 1 < allSelectedNodes.size(); ++i) {
      co_await eng::Wait{delay};
      NodeController* block = allSelectedNodes[i].get();
      NodeController* next = allSelectedNodes[i + 1].get();
      // A block whose target is gone still leaves the board, in place.
      if (block) block->MoveToTarget(next ? &next->gameObject() : nullptr);
    }
    co_await eng::Wait{allSelectedNodes.size() * kFlightStep};
  }

  NodeController* head = allSelectedNodes.empty() ? nullptr : allSelectedNodes.back().get();
  bool merged = allSelectedNodes.size() > 1;
  {
    eng::StoreBatch batch(world().store());  // the merge's score and new best are saved together
    if (merged && head) {
      head->UpdateNodeCharacteristics(previewBaseId_, head->value);
      if (ScoreManager* score = ScoreManager::instance.get()) score->UpdateScore(previewValue_);
    }
    // A one-block release skips the best-number check: the preview would still hold the
    // numbers of an earlier chain.
    if (merged)
      if (GameController* board = GameController::instance.get()) board->CheckForHighestBaseID(previewBaseId_ + 1);
  }
  if (head) head->PunchAnimation();
  GameManager* gm = GameManager::instance.get();
  bool tutorial = gm && gm->isToturial;
  if (!tutorial && head) {
    ScriptController* scripts = ScriptController::instance.get();
    if (PopUpController* popUp = scripts ? scripts->popUpController.get() : nullptr)
      popUp->EnablePopUp(totalNodes, head->transform().position());
  }
  allSelectedNodes.clear();
  if (GameController* board = GameController::instance.get()) {
    if (tutorial) {
      if (merged) board->ToturialSpawning();  // a tap or a lone block is no lesson learnt
    } else
      board->Spawning();
  }
  merging_ = false;
  HoldBoard(false);
  // The move is done: the board is saved as it now stands, so that a game killed
  // before it ever hears a pause comes back to it (a refill on its way is dealt again
  // on the way back).
  if (GameController* board = GameController::instance.get()) board->SaveBoard();
}

void NodeSelectionController::Pops() {
  merging_ = true;  // cleared when PopingDelay ends
  HoldBoard(true);
  StartCoroutine(PopingDelay());
}

void NodeSelectionController::HoldBoard(bool hold) {
  GameController* board = GameController::instance.get();
  if (!board) return;
  for (auto& column : board->characterSpawners)
    if (CharacterSpawner* c = column.get()) {
      if (hold) c->HoldSnapshot();
      else c->ReleaseSnapshot();
    }
}

void NodeSelectionController::ResetOverridePath(NodeController* _gb, int offset) {
  auto found = std::find_if(allSelectedNodes.begin(), allSelectedNodes.end(),
                            [_gb](const eng::Ref<NodeController>& n) { return n.get() == _gb; });
  if (found == allSelectedNodes.end()) return;
  if (NodeController* head = allSelectedNodes.back().get()) ScaleDownSprite(SpritesOf(*head));
  size_t from = std::min(static_cast<size_t>(found - allSelectedNodes.begin()) + std::max(offset, 0),
                         allSelectedNodes.size());
  allSelectedNodes.erase(allSelectedNodes.begin() + static_cast<long>(from), allSelectedNodes.end());
  UpdateLine();
}

void NodeSelectionController::UpdateLine() {
  eng::LineRenderer* line = lineRenderer.get();
  if (!line) return;
  line->setPositionCount(0);
  if (nodesForLineColors.size() > 2) return;
  line->setPositionCount(static_cast<int>(nodesForLineColors.size()));
  for (size_t i = 0; i < nodesForLineColors.size(); ++i)
    if (NodeController* block = nodesForLineColors[i].get())
      line->setPosition(static_cast<int>(i), block->transform().position());
}

void NodeSelectionController::SetLineColor(eng::Color _color) {
  if (!lineRenderer) return;
  lineRenderer->startColor = _color;
  lineRenderer->endColor = _color;
}

void NodeSelectionController::SetLine(eng::LineRenderer* newLineRender) { lineRenderer = newLineRender; }

void NodeSelectionController::ScaleUpSprite(const std::vector<eng::SpriteRenderer*>& sprite) {
  if (sprite.size() < 3 || !sprite[2]) return;
  eng::GameObject* target = &sprite[2]->gameObject();
  world().tweens().kill(target, false);
  world().tweens().punchScale(target, {0.7f, 0.7f, 0.7f}, 0.5f, 1, 0).setEase(eng::Ease::OutBack);
}

void NodeSelectionController::ScaleDownSprite(const std::vector<eng::SpriteRenderer*>& sprite) {
  if (sprite.size() > 1 && sprite[1]) sprite[1]->rendering = false;
  if (sprite.size() > 2 && sprite[2])
    world().tweens().scale(&sprite[2]->gameObject(), {2, 2, 2}, 0.2f).setEase(eng::Ease::InOutBack);
}

void NodeSelectionController::Combo() {
  if (allSelectedNodes.size() < 3) {
    checkForOnceReward = false;
    return;
  }
  world().log("Combo");
  gameObject().setActive(false);
  checkForOnceReward = true;
}
