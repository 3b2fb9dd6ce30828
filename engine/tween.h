// Tweens: interpolations of a transform (or of a plain value) over time.
//
//   world.tweens().moveLocalY(obj, -0.4f, 0.5f).setEase(Ease::Linear).onComplete(fn);
//
// A tween runs in the tween phase of every frame until it reaches its end value,
// then fires its completion action once. A tween whose target is gone ends itself
// without completing. The default ease is out-quad.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace eng {

class GameObject;

enum class Ease {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack, OutElastic, OutBounce, InOutSine
};
// The eased progress for t in [0, 1] (curves from tweeny).
float applyEase(Ease e, float t);

enum class TweenKind { MoveWorld, MoveLocalAxis, Scale, ScaleY, PunchScale, Value, Rotate };

struct TweenData {
  TweenKind kind = TweenKind::Value;
  Ref<GameObject> target;
  float duration = 0;
  double elapsed = 0;
  Ease ease = Ease::OutQuad;
  std::function<void()> complete;
  bool started = false;  // start value taken
  bool done = false;
  int axis = 0;          // MoveLocalAxis: 0 x, 1 y, 2 z
  Vec3 from, to;         // vector tweens (to = punch for PunchScale)
  int vibrato = 10;
  float elasticity = 1;
  std::function<void(float)> setter;  // Value tweens
};

// The caller's handle on a running tween, for setting options right after creation.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenData> d) : d_(std::move(d)) {}
  Tween& setEase(Ease e) {
    if (d_) d_->ease = e;
    return *this;
  }
  Tween& onComplete(std::function<void()> fn) {
    if (d_) d_->complete = std::move(fn);
    return *this;
  }
  bool active() const { return d_ && !d_->done; }
  // Ends the tween now; with complete, at its end value and firing its completion.
  void kill(bool complete = false);

 private:
  std::shared_ptr<TweenData> d_;
};

class Tweens {
 public:
  // World position to `to`.
  Tween move(GameObject* t, Vec3 to, float duration);
  // One coordinate of the local position (axis 0 x, 1 y, 2 z).
  Tween moveLocalAxis(GameObject* t, int axis, float to, float duration);
  Tween moveLocalX(GameObject* t, float to, float d) { return moveLocalAxis(t, 0, to, d); }
  Tween moveLocalY(GameObject* t, float to, float d) { return moveLocalAxis(t, 1, to, d); }
  // Local scale to `to`.
  Tween scale(GameObject* t, Vec3 to, float duration);
  Tween scale(GameObject* t, float uniform, float duration) {
    return scale(t, {uniform, uniform, uniform}, duration);
  }
  // Local vertical scale only.
  Tween scaleY(GameObject* t, float to, float duration);
  // Scale pushed out by `punch` and back to where it started, `vibrato` times.
  Tween punchScale(GameObject* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // Local Euler angles to `to`.
  Tween rotate(GameObject* t, Vec3 to, float duration);
  // A plain value from `from` to `to`, fed to `setter`; ends with `owner`.
  Tween value(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter);

  // Stops every tween of `t`; with complete they jump to their end and complete.
  int kill(GameObject* t, bool complete = false);
  // Advances every tween by dt; called by the world in the tween phase.
  void update(double dt);
  int count() const { return static_cast<int>(list_.size()); }
  void clear() { list_.clear(); }

 private:
  Tween add(std::shared_ptr<TweenData> d);
  std::vector<std::shared_ptr<TweenData>> list_;
  bool updating_ = false;
};

}  // namespace eng
