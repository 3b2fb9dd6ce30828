// The two gem-paid power-ups: buying them (GameManager) and picking their blocks
// (NodeSelectionController).
#include <algorithm>
#include <cmath>

#include "board/game_controller.h"
#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/stored_values.h"
#include "economy/audio_manager.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "economy/haptic_controller.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui.h"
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

// The picture of a block (its "node" child): what flies, shakes and flashes while the
// block itself keeps its slot and collider.
eng::GameObject* Picture(NodeController* n) { return n ? n->gameObject().find("node") : nullptr; }

// Puts a block's picture at world point `p` (the block's own place is the rest).
void PlacePicture(NodeController* n, eng::Vec3 p) {
  eng::GameObject* picture = Picture(n);
  if (!picture) return;
  eng::Vec3 home = n->transform().position();
  eng::Vec3 scale = n->transform().lossyScale();
  picture->transform().localPosition = {scale.x != 0 ? (p.x - home.x) / scale.x : 0,
                                        scale.y != 0 ? (p.y - home.y) / scale.y : 0, 0};
}

// Raises (or, with a negative `by`, lowers back) the drawing order of a block's picture,
// so that a flying block passes over the others.
void LiftOrder(NodeController* n, int by) {
  eng::GameObject* picture = Picture(n);
  if (!picture) return;
  for (eng::SpriteRenderer* s : picture->getComponentsInChildren<eng::SpriteRenderer>(true)) s->sortingOrder += by;
  for (eng::Canvas* c : picture->getComponentsInChildren<eng::Canvas>(true)) c->sortingOrder += by;
}

void Feedback(const char* sound) {
  if (HapticController* haptic = HapticController::instance.get()) haptic->PlayHaptic(HapticTypes::LightImpact);
  if (AudioManager* audio = AudioManager::instance.get()) audio->Play(sound, 0);
}

void Highlight(NodeController* n, bool on) {
  if (!n) return;
  if (eng::SpriteRenderer* s = n->selectionSprite.get()) {
    s->rendering = on;
    s->setEnabled(on);
  }
}

}  // namespace

void NodeSelectionController::BuyPowerUp(GameManager& gm, PowerUps mode) { Purchase(gm, mode); }

// Called once the swap or bomb has changed the board: the board and the end of the
// record of what was paid are saved together, so that a game killed after it neither
// refunds a power-up that happened nor loses one that was paid for.
void NodeSelectionController::UsedPowerUp() {
  paidPowerUp_ = PowerUps::none;
  eng::StoreBatch batch(world().store());
  world().store().DeleteKey(keys::powerUpPaid);
  if (GameController* board = GameController::instance.get()) board->SaveBoard();
}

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
  // Blocks still flying from a swap are not picked before they land.
  if (isPress && !swapFlying_ && world().ui().pointerReachesWorld()) {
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
  // Where the two pictures are drawn now: each flies from there to its new place.
  auto drawn = [](NodeController* n, eng::Vec3 home) {
    eng::GameObject* picture = Picture(n);
    return picture ? picture->transform().position() : home;
  };
  eng::Vec3 fromA = drawn(a, pa), fromB = drawn(b, pb);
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
  Feedback("swap");
  swapFlying_ = true;  // cleared when the flight lands
  if (StartCoroutine(SwapFlight(a, b, fromA, fromB)) == 0) swapFlying_ = false;  // nothing to fly here
  if (GameController* gc = GameController::instance.get()) gc->RefreshPosition();
  if (GameManager* gm = GameManager::instance.get()) {
    gm->gameState = GameStates::Running;
    gm->powerUps = PowerUps::none;
  }
  if (UiManager* ui = UiManager::instance.get()) ui->ToggleSwappingPanel(false);
}

eng::Routine NodeSelectionController::SwapFlight(eng::Ref<NodeController> a, eng::Ref<NodeController> b,
                                                 eng::Vec3 fromA, eng::Vec3 fromB) {
  for (NodeController* n : {a.get(), b.get()}) {
    if (eng::GameObject* picture = Picture(n)) world().tweens().kill(picture, false);  // a shake left running
    LiftOrder(n, swapOrderLift);
  }
  // The path from `from` to the block's place (read anew each frame: a column may still
  // be sliding it), bowed sideways; the two blocks bow to opposite sides.
  auto at = [this](NodeController* n, eng::Vec3 from, float t) {
    eng::Vec3 to = n->transform().position();
    eng::Vec2 d = (to - from).xy();
    float length = d.length();
    float e = eng::applyEase(eng::Ease::OutCubic, t);
    float lift = std::min(length * swapArc, swapArcMost) * std::sin(3.14159265f * e);
    eng::Vec2 side = length > 0 ? eng::Vec2{-d.y / length, d.x / length} : eng::Vec2{};
    return eng::Vec3{from.x + d.x * e + side.x * lift, from.y + d.y * e + side.y * lift, 0};
  };
  for (float elapsed = 0; elapsed < swapSeconds; elapsed += world().deltaTime()) {
    float t = swapSeconds > 0 ? elapsed / swapSeconds : 1;
    if (NodeController* n = a.get()) PlacePicture(n, at(n, fromA, t));
    if (NodeController* n = b.get()) PlacePicture(n, at(n, fromB, t));
    co_await eng::NextFrame{};
  }
  for (NodeController* n : {a.get(), b.get()})
    if (n) {
      PlacePicture(n, n->transform().position());
      LiftOrder(n, -swapOrderLift);
    }
  swapFlying_ = false;
}

void NodeSelectionController::BustBlockPowerUp() { PickForPowerUp(1, false, &NodeSelectionController::BustBlock); }

void NodeSelectionController::BustBlock() {
  if (allSelectedNodes.size() != 1) return;
  if (NodeController* n = allSelectedNodes[0].get()) {
    // The blast shows where the block was, then the column closes the gap.
    if (eng::GameObject* blast = blastEffect.get()) {
      blast->setActive(false);
      blast->transform().setPosition(n->transform().position());
      blast->setActive(true);
    }
    Feedback("bomb");
    n->BustNode();
    UsedPowerUp();
  }
  allSelectedNodes.clear();
  if (GameController* gc = GameController::instance.get()) gc->Spawning();
}
