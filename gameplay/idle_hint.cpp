#include "gameplay/idle_hint.h"

#include <algorithm>
#include <cmath>

#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "engine/tween.h"
#include "gameplay/board_moves.h"

void IdleHint::Awake() { instance = this; }

void IdleHint::OnDisable() { Stop(); }

void IdleHint::Stop() {
  if (eng::SpriteRenderer* f = finger.get()) f->rendering = false;
  if (eng::LineRenderer* t = trail.get()) {
    t->setPositionCount(0);
    t->rendering = false;
  }
  shown_.clear();
  phase_ = 0;
}

void IdleHint::Update() {
  const eng::Pointer& pointer = world().pointer();
  GameManager* gm = GameManager::instance.get();
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  bool busy = sel && (sel->merging() || sel->swapFlying() || !sel->allSelectedNodes.empty());
  if (pointer.down || pointer.held || busy || !gm || gm->isToturial || !moves::BoardInPlay(world())) {
    idle_ = 0;
    if (!shown_.empty()) Stop();
    return;
  }
  idle_ += world().deltaTime();
  if (shown_.empty()) {
    if (idle_ + 1e-6 < idleSeconds) {
      world().wantFrameIn(idleSeconds - idle_);  // the hint comes on time, also while nothing moves
      return;
    }
    std::vector<NodeController*> blocks = moves::SettledBlocks();
    if (blocks.empty()) return;  // still sliding: look again next frame
    for (NodeController* n : moves::BestChain(blocks)) {
      if (shown_.size() >= blocksShown) break;
      shown_.emplace_back(n);
    }
    if (shown_.size() < 2) {
      shown_.clear();
      idle_ = 0;  // nothing to show: look again after another idle spell
      return;
    }
  }
  for (auto& ref : shown_)
    if (!ref || !ref->gameObject().activeInHierarchy()) return Stop();
  phase_ += world().deltaTime();
  // The finger moves in steps (kStepsPerSecond a second), then hides for the rest: a
  // few new pictures a second rather than one a frame, and none while it rests.
  const double trace = pressSeconds + stepSeconds * static_cast<double>(shown_.size() - 1) + holdSeconds;
  const double cycle = trace + restSeconds;
  const double in = std::fmod(phase_, cycle);
  const double at = std::floor(in * kStepsPerSecond) / kStepsPerSecond;
  if (in < trace) {
    Draw(at);
    // the next step, or, once the finger rests on the last block, the end of the trace
    const double arrived = pressSeconds + stepSeconds * static_cast<double>(shown_.size() - 1);
    const double next = at >= arrived ? trace : at + 1.0 / kStepsPerSecond;
    world().wantFrameIn(next - in);
  } else {
    if (eng::SpriteRenderer* f = finger.get()) f->rendering = false;
    if (eng::LineRenderer* t = trail.get()) t->rendering = false;
    world().wantFrameIn(cycle - in);
  }
}

void IdleHint::Draw(double at) {
  const size_t n = shown_.size();
  const float last = static_cast<float>(n - 1);
  float k = at <= pressSeconds ? 0 : std::min(static_cast<float>((at - pressSeconds) / stepSeconds), last);
  size_t i = std::min(static_cast<size_t>(k), n - 2);
  float f = eng::applyEase(eng::Ease::InOutSine, k - static_cast<float>(i));
  eng::Vec3 from = shown_[i]->transform().position(), to = shown_[i + 1]->transform().position();
  eng::Vec3 tip = eng::lerp(from, to, f);
  if (eng::SpriteRenderer* s = finger.get()) {
    s->rendering = true;
    s->transform().setPosition({tip.x, tip.y, 0});
    float press = at < pressSeconds ? pressScale - (pressScale - 1) * static_cast<float>(at / pressSeconds) : 1;
    s->transform().localScale = {press, press, 1};
  }
  if (eng::LineRenderer* t = trail.get()) {
    t->rendering = k > 0;
    t->setPositionCount(static_cast<int>(i) + 2);
    for (size_t j = 0; j <= i; ++j) t->setPosition(static_cast<int>(j), shown_[j]->transform().position());
    t->setPosition(static_cast<int>(i) + 1, tip);
  }
}
