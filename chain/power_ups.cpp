// The two gem-paid power-ups: buying them (GameManager) and picking their blocks
// (NodeSelectionController).
#include <algorithm>

#include "board/game_controller.h"
#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/stored_values.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "engine/physics.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kPowerUpPrice = 100;

void RefreshCounters() {
  if (ScriptController* sc = ScriptController::instance.get())
    if (GameTextUpdater* t = sc->textUpdater.get()) t->UpdateGameEconomyText();
}

// Enters a power-up mode for 100 gems, or opens the shop when they don't cover it.
// Only from play: never while a merge flies or a new-block panel is on its way, whose
// blocks or state the power-up would take.
void Purchase(GameManager& gm, PowerUps mode) {
  EconomyManager* economy = EconomyManager::instance.get();
  UiManager* ui = UiManager::instance.get();
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  if (gm.gameState != GameStates::Running || (sel && sel->merging()) || (ui && ui->NewBlockPending())) return;
  if (!economy || economy->GetCurrentGems() < kPowerUpPrice) {
    if (ui) ui->ToggleShopPanel(true);
    return;
  }
  gm.gameState = GameStates::powerUpState;
  gm.powerUps = mode;
  if (ui) {
    if (mode == PowerUps::swapping) ui->ToggleSwappingPanel(true);
    else ui->ToggleBustBlockPanel(true);
  }
  if (sel) sel->PowerUpPaid(mode);
  {
    // The payment and the record of the unused mode are saved together, so a game
    // killed before the swap or bomb gives the gems back at its next start.
    eng::StoreBatch batch(gm.world().store());
    economy->SetTotalGems(-kPowerUpPrice);
    gm.world().store().SetInt(keys::powerUpPaid, kPowerUpPrice);
  }
  RefreshCounters();
}

// The block under the pointer, found as the chain step finds it.
NodeController* BlockUnderPointer(eng::World& w) {
  eng::Camera* camera = w.mainCamera();
  if (!camera) return nullptr;
  eng::Vec3 point = camera->ScreenToWorldPoint(w.pointer().position);
  eng::CircleCollider2D* collider = w.overlapPoint(point.xy());
  return collider ? collider->gameObject().getComponent<NodeController>() : nullptr;
}

bool Picked(const std::vector<eng::Ref<NodeController>>& list, NodeController* n) {
  return std::any_of(list.begin(), list.end(), [n](const eng::Ref<NodeController>& r) { return r.get() == n; });
}

void Highlight(NodeController* n, bool on) {
  if (!n) return;
  if (eng::SpriteRenderer* s = n->selectionSprite.get()) {
    s->rendering = on;
    s->setEnabled(on);
  }
}

}  // namespace

void NodeSelectionController::UsedPowerUp() {
  paidPowerUp_ = PowerUps::none;
  world().store().DeleteKey(keys::powerUpPaid);
}

void GameManager::Swappig() { Purchase(*this, PowerUps::swapping); }

void GameManager::BustBlock() { Purchase(*this, PowerUps::bustBlock); }

void NodeSelectionController::CancelPowerUp() {
  PowerUps paid = paidPowerUp_;
  paidPowerUp_ = PowerUps::none;
  for (auto& ref : allSelectedNodes) Highlight(ref.get(), false);
  allSelectedNodes.clear();
  isPress = false;
  // The stored record is what was paid: whoever refunds first (this, or a start after
  // a kill) removes it, so the gems come back once.
  if (paid != PowerUps::none && stored::RefundPowerUp(world())) RefreshCounters();
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->gameState == GameStates::powerUpState) gm->gameState = GameStates::Running;
  if (gm) gm->powerUps = PowerUps::none;
  if (UiManager* ui = UiManager::instance.get()) {
    if (ui->swappingPanel && ui->swappingPanel->activeSelf()) ui->ToggleSwappingPanel(false);
    if (ui->bustBlockPanel && ui->bustBlockPanel->activeSelf()) ui->ToggleBustBlockPanel(false);
  }
}

void NodeSelectionController::PowerUpPerform() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // A paid mode that play has left without its swap or bomb gives the gems back
  // (a panel holding the board in Loading only suspends it).
  if (paidPowerUp_ != PowerUps::none && gm->gameState != GameStates::powerUpState &&
      gm->gameState != GameStates::Loading)
    CancelPowerUp();
  if (gm->gameState != GameStates::powerUpState) return;
  // Only a press that reaches the board picks; one on the mode's banner does not.
  if (world().pointer().down && world().ui().pointerReachesWorld()) isPress = true;
  if (gm->powerUps == PowerUps::swapping) SwappingPowerUp();
  else if (gm->powerUps == PowerUps::bustBlock) BustBlockPowerUp();
}

void NodeSelectionController::SwappingPowerUp() { PickForPowerUp(2, true, &NodeSelectionController::AddNoForSwapping); }

void NodeSelectionController::PickForPowerUp(size_t most, bool highlight, void (NodeSelectionController::*effect)()) {
  if (isPress && world().ui().pointerReachesWorld()) {
    NodeController* hit = BlockUnderPointer(world());
    if (hit && !Picked(allSelectedNodes, hit) && allSelectedNodes.size() < most) {
      allSelectedNodes.emplace_back(hit);
      if (highlight) Highlight(hit, true);
      last = &hit->gameObject();
    }
  }
  FormulaOfPop();
  if (world().pointer().up) {
    isPress = false;
    totalNodeSelect = 0;
    if (lineRenderer) lineRenderer->setPositionCount(0);
    (this->*effect)();
  }
}

void NodeSelectionController::AddNoForSwapping() {
  if (allSelectedNodes.size() != 2) return;
  NodeController* a = allSelectedNodes[0].get();
  NodeController* b = allSelectedNodes[1].get();
  eng::GameObject* dummy = dummyParent.get();
  if (!a || !b || !dummy) {
    // a picked block left the board meanwhile: drop the picks, the mode stays on
    Highlight(a, false);
    Highlight(b, false);
    allSelectedNodes.clear();
    return;
  }
  eng::GameObject& ga = a->gameObject();
  eng::GameObject& gb = b->gameObject();
  eng::Vec3 pa = ga.transform().position(), pb = gb.transform().position();
  ga.transform().setPosition(pb);
  gb.transform().setPosition(pa);
  eng::GameObject* parentA = ga.parent();
  eng::GameObject* parentB = gb.parent();
  int sA = ga.siblingIndex(), sB = gb.siblingIndex();
  // Both leave for the dummy parent, then go back into each other's place. Within one
  // column the lower place is filled first: filling the higher one first (A, then B)
  // would let B's insertion push A one place too far and the two would not trade slots.
  ga.setParent(parentA);
  ga.setParent(dummy);
  gb.setParent(dummy);
  auto place = [](eng::GameObject& g, eng::GameObject* parent, int index) {
    g.setParent(parent);
    g.setSiblingIndex(index);
  };
  if (parentA == parentB && sA < sB) {
    place(gb, parentA, sA);
    place(ga, parentB, sB);
  } else {
    place(ga, parentB, sB);
    place(gb, parentA, sA);
  }
  Highlight(a, false);
  Highlight(b, false);
  allSelectedNodes.clear();
  UsedPowerUp();
  if (GameController* gc = GameController::instance.get()) gc->RefreshPosition();
  if (GameManager* gm = GameManager::instance.get()) {
    gm->gameState = GameStates::Running;
    gm->powerUps = PowerUps::none;
  }
  if (UiManager* ui = UiManager::instance.get()) ui->ToggleSwappingPanel(false);
}

void NodeSelectionController::BustBlockPowerUp() { PickForPowerUp(1, false, &NodeSelectionController::BustBlock); }

void NodeSelectionController::BustBlock() {
  if (allSelectedNodes.size() != 1) return;
  if (NodeController* n = allSelectedNodes[0].get()) {
    UsedPowerUp();
    n->BustNode();
  }
  allSelectedNodes.clear();
  if (GameController* gc = GameController::instance.get()) gc->Spawning();
}
