#include "scenes/idle_hint.h"

#include <cmath>

#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "scenes/board_moves.h"

eng::Ref<IdleHint> IdleHint::instance;

namespace {

eng::GameObject* Picture(NodeController& n) { return n.gameObject().find("node"); }

}  // namespace

void IdleHint::Awake() { instance = this; }

void IdleHint::OnDisable() { Stop(); }

void IdleHint::Stop() {
  for (auto& ref : shown_)
    if (NodeController* n = ref.get())
      if (eng::GameObject* p = Picture(*n)) p->transform().localScale = {1, 1, 1};
  shown_.clear();
  phase_ = 0;
}

void IdleHint::Update() {
  const eng::Pointer& pointer = world().pointer();
  GameManager* gm = GameManager::instance.get();
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  bool busy = sel && (sel->merging() || !sel->allSelectedNodes.empty());
  if (pointer.down || pointer.held || busy || !gm || gm->isToturial || !moves::BoardInPlay(world())) {
    idle_ = 0;
    Stop();
    return;
  }
  idle_ += world().deltaTime();
  if (shown_.empty()) {
    if (idle_ + 1e-6 < idleSeconds) return;
    std::vector<NodeController*> blocks = moves::SettledBlocks();
    if (blocks.empty()) return;  // still sliding: look again next frame
    for (NodeController* n : moves::BestChain(blocks)) shown_.emplace_back(n);
    if (shown_.empty()) {
      idle_ = 0;  // nothing to show: look again after another idle spell
      return;
    }
  }
  for (auto& ref : shown_)
    if (!ref || !ref->gameObject().activeInHierarchy()) return Stop();
  phase_ += world().deltaTime();
  // A soft breath, the blocks a little after one another along the chain.
  const float twoPi = 6.2831853f;
  for (size_t i = 0; i < shown_.size(); ++i) {
    float t = static_cast<float>(phase_ / pulseSeconds) - 0.12f * static_cast<float>(i);
    float k = 1 + pulseScale * 0.5f * (1 - std::cos(twoPi * std::max(0.f, t)));
    if (eng::GameObject* p = Picture(*shown_[i])) p->transform().localScale = {k, k, 1};
  }
}
