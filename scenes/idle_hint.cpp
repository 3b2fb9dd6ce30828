#include "scenes/idle_hint.h"

#include <cmath>

#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "scenes/board_moves.h"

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
  // A soft breath, the blocks a little after one another along the chain, then a rest
  // with the chain still. The breath moves in steps (kStepsPerSecond a second), all
  // blocks on the same frames: a few new pictures a second rather than one a frame.
  const float twoPi = 6.2831853f;
  const float lag = 0.12f;  // of a breath, from one block to the next
  const double breath = pulseSeconds * (1 + lag * static_cast<double>(shown_.size() - 1));
  const double cycle = breath + restSeconds;
  const double in = std::fmod(phase_, cycle);
  const double at = std::floor(in * kStepsPerSecond) / kStepsPerSecond;
  for (size_t i = 0; i < shown_.size(); ++i) {
    float t = static_cast<float>(at / pulseSeconds) - lag * static_cast<float>(i);
    float k = t > 0 && t < 1 ? 1 + pulseScale * 0.5f * (1 - std::cos(twoPi * t)) : 1;
    if (eng::GameObject* p = Picture(*shown_[i])) p->transform().localScale = {k, k, 1};
  }
  world().wantFrameIn(in < breath ? (at + 1.0 / kStepsPerSecond) - in : cycle - in);
}
