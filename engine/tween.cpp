/*
 * Moves transforms and plain float values from a start to an end over time. Each factory method
 * fills a TweenData, which the list and the returned Tween handle share, so options set on the
 * handle act on the running tween. Every update advances the clocks, writes the values through
 * apply and fires completions. Ending a tween sets its done flag first; its entry leaves the list
 * in a later sweep, since erasing during a pass would shift the indices.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <tweeny/easing.h>

#include "engine/object.h"

namespace eng {

// Each curve runs from 0 to 1, so the result is a share of the way from start to end. The back and
// elastic curves leave that range on the way, which gives the overshoot.
float applyEase(Ease e, float t) {
  using E = tweeny::easing;
  t = std::clamp(t, 0.f, 1.f);
  switch (e) {
    case Ease::Linear: return E::linear.run(t, 0.f, 1.f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.f, 1.f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.f, 1.f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.f, 1.f);
    case Ease::InBack: return E::backIn.run(t, 0.f, 1.f);
    case Ease::OutBack: return E::backOut.run(t, 0.f, 1.f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.f, 1.f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.f, 1.f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.f, 1.f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.f, 1.f);
  }
  return t;
}

namespace {

Vec3 readStart(TweenData& d, GameObject& g) {
  Transform& t = g.transform();
  switch (d.kind) {
    case TweenKind::MoveWorld: return t.position();
    case TweenKind::MoveLocalAxis: return t.localPosition;
    case TweenKind::Scale:
    case TweenKind::ScaleY:
    case TweenKind::PunchScale: return t.localScale;
    case TweenKind::Rotate: return t.localEulerAngles;
    case TweenKind::Value: return d.from;
  }
  return {};
}

// Sets the tween's value at progress t (0..1, already eased except for punches).
void apply(TweenData& d, GameObject* g, float raw) {
  // raw is linear progress and is eased here, for punches too. At 1 the curve is skipped, so
  // rounding in it cannot shift the end value.
  float e = raw >= 1.f ? 1.f : applyEase(d.ease, raw);
  if (d.kind == TweenKind::Value) {
    // Runs before the target check because a value tween writes through its setter and needs no
    // object.
    if (d.setter) d.setter(lerp(d.from.x, d.to.x, e));
    return;
  }
  if (!g) return;
  Transform& t = g->transform();
  switch (d.kind) {
    case TweenKind::MoveWorld: t.setPosition(lerp(d.from, d.to, e)); break;
    case TweenKind::MoveLocalAxis: {
      // Indexing from x relies on Vec3 holding x, y and z as consecutive floats and on axis being
      // 0 to 2, which moveLocalAxis ensures by clamping. Writing one coordinate leaves the others
      // to other tweens.
      float v = lerp((&d.from.x)[d.axis], (&d.to.x)[d.axis], e);
      (&t.localPosition.x)[d.axis] = v;
      break;
    }
    case TweenKind::Scale: t.localScale = lerp(d.from, d.to, e); break;
    case TweenKind::ScaleY: t.localScale.y = lerp(d.from.y, d.to.y, e); break;
    case TweenKind::Rotate: t.localEulerAngles = lerp(d.from, d.to, e); break;
    case TweenKind::PunchScale: {
      // Out to the punch and back, `vibrato` swings, each smaller by (1 - elasticity).
      float swings = static_cast<float>(std::max(1, d.vibrato));
      // Each swing is half a sine wave, so the sign alternates: with vibrato 10, wave is 1 at e =
      // 0.05 and -1 at e = 0.15.
      float wave = std::sin(std::numbers::pi_v<float> * swings * e);
      // Elasticity 1 lets the swings fade to half strength by the end, elasticity 0 to nothing.
      float damp = 1.f - e * (1.f - 0.5f * std::clamp(d.elasticity, 0.f, 1.f));
      // The float sine of a multiple of pi is not exactly zero; forcing it returns the scale
      // exactly to its start.
      if (raw >= 1.f) wave = 0;
      t.localScale = d.from + d.to * (wave * damp);
      break;
    }
    case TweenKind::Value: break;
  }
}

std::shared_ptr<TweenData> make(TweenKind kind, GameObject* target, float duration) {
  auto d = std::make_shared<TweenData>();
  d->kind = kind;
  d->target = target;
  d->duration = duration;
  return d;
}

}  // namespace

void Tween::kill(bool complete) {
  if (!d_ || d_->done) return;
  d_->done = true;
  if (complete) {
    apply(*d_, d_->target.get(), 1.f);
    if (d_->complete) d_->complete();
  }
}

// The start value is read at creation, not at the first update, so later changes to the transform
// do not move the starting point.
Tween Tweens::add(std::shared_ptr<TweenData> d) {
  if (GameObject* g = d->target.get()) {
    d->from = readStart(*d, *g);
    d->started = true;
  }
  list_.push_back(d);
  return Tween(std::move(d));
}

Tween Tweens::move(GameObject* t, Vec3 to, float duration) {
  auto d = make(TweenKind::MoveWorld, t, duration);
  d->to = to;
  return add(std::move(d));
}

Tween Tweens::moveLocalAxis(GameObject* t, int axis, float to, float duration) {
  auto d = make(TweenKind::MoveLocalAxis, t, duration);
  d->axis = std::clamp(axis, 0, 2);
  if (t) d->to = t->transform().localPosition;
  (&d->to.x)[d->axis] = to;
  return add(std::move(d));
}

Tween Tweens::scale(GameObject* t, Vec3 to, float duration) {
  auto d = make(TweenKind::Scale, t, duration);
  d->to = to;
  return add(std::move(d));
}

Tween Tweens::scaleY(GameObject* t, float to, float duration) {
  auto d = make(TweenKind::ScaleY, t, duration);
  d->to = {0, to, 0};
  return add(std::move(d));
}

Tween Tweens::punchScale(GameObject* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto d = make(TweenKind::PunchScale, t, duration);
  d->to = punch;
  d->vibrato = vibrato;
  d->elasticity = elasticity;
  d->ease = Ease::OutQuad;
  return add(std::move(d));
}

Tween Tweens::rotate(GameObject* t, Vec3 to, float duration) {
  auto d = make(TweenKind::Rotate, t, duration);
  d->to = to;
  return add(std::move(d));
}

Tween Tweens::value(GameObject* owner, float from, float to, float duration,
                    std::function<void(float)> setter) {
  auto d = make(TweenKind::Value, owner, duration);
  d->from = {from, 0, 0};
  d->to = {to, 0, 0};
  d->setter = std::move(setter);
  // Goes straight into the list because the start value is given by the caller; the setter first
  // runs at the next update.
  list_.push_back(d);
  return Tween(std::move(d));
}

int Tweens::kill(GameObject* t, bool complete) {
  int n = 0;
  // Completions may start new tweens; work on a snapshot.
  auto snapshot = list_;
  for (auto& d : snapshot) {
    // done is tested again for each entry because an earlier completion may have ended it. A null
    // t matches nothing.
    if (d->done || d->target.get() != t || !t) continue;
    ++n;
    d->done = true;
    if (complete) {
      apply(*d, t, 1.f);
      if (d->complete) d->complete();
    }
  }
  if (!updating_) std::erase_if(list_, [](auto& d) { return d->done; });  // else update sweeps
  return n;
}

void Tweens::update(double dt) {
  // Completions may add tweens (at the end of the list); those start next frame.
  // Nothing leaves the list until the pass is over, so the indices hold.
  updating_ = true;
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenData> d = list_[i];  // kept alive through its completion
    if (d->done) continue;
    GameObject* g = d->target.get();
    // A tween with no object that was not destroyed runs on, as a value tween without an owner
    // does.
    if (!g && d->target.destroyed()) {
      d->done = true;  // target gone: end without completing
      continue;
    }
    d->elapsed += dt;
    // the clock steps in whole frames; a hair short of the end counts as the end
    float t = d->duration > 0 && d->elapsed + 1e-6 < d->duration
                  ? static_cast<float>(d->elapsed / d->duration)
                  : 1.f;
    apply(*d, g, t);
    if (t >= 1.f) {
      // Set before the completion runs, so a kill from inside it finds the tween ended and cannot
      // complete it twice.
      d->done = true;
      if (d->complete) d->complete();
    }
  }
  updating_ = false;
  std::erase_if(list_, [](auto& d) { return d->done; });
}

}  // namespace eng
