/*
 * Runs a burst of coins, each carried by a chain of two routines. ShowAnim creates the coins under
 * this object and starts a scatter for each; Scatter drifts the coin towards a random point, then
 * starts Fly, which brings it to endTarget and retires it. itemsReference holds the latest burst,
 * while live_ also keeps earlier coins still in flight, so OnDisable can release them all.
 */
#include "ui/collect_anim.h"

#include <algorithm>
#include <utility>

namespace {
float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
float Dist2(eng::Vec2 a, eng::Vec2 b) {
  eng::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}
}  // namespace

void CollectAnim::ShowAnim() {
  itemsReference.clear();
  // Drops only coins already destroyed; those of an earlier burst still flying stay listed.
  std::erase_if(live_, [](const eng::Ref<eng::GameObject>& c) { return !c; });
  for (int i = 0; i < noOfItemsToGenerate; ++i) {
    eng::Vec2 p = world().random().insideUnitCircle();
    eng::GameObject* coin = world().instantiate(itemTemplate, &gameObject());
    if (!coin) continue;
    coin->transform().localPosition = {p.x * spawnRadius, p.y * spawnRadius, 0};
    itemsReference.emplace_back(coin);
    live_.emplace_back(coin);
  }
  for (auto& coin : itemsReference) {
    float wait = world().random().range(0.f, 0.2f);
    if (isCanvasCamera) StartCoroutine(MoveRoutine3DCanvas(coin, wait, timeToAnimate));
    else StartCoroutine(MoveRoutine2DCanvas(coin, wait, timeToAnimate));
  }
  Invoke([this] { AddCoinsInStore(); }, timeToAnimate);
}

// Only hides: the routines run on this component, not on the coins, so each coin is still
// destroyed by Retire when its flight ends, or by OnDisable.
void CollectAnim::DestroyItems() {
  for (auto& coin : itemsReference)
    if (eng::GameObject* g = coin.get()) g->setActive(false);
  itemsReference.clear();
}

void CollectAnim::OnDisable() {
  // No routine will finish these flights, so nothing else would ever release the coins.
  for (auto& coin : live_)
    if (eng::GameObject* g = coin.get()) Retire(g);
  live_.clear();
  itemsReference.clear();
}

// Leaves live_ alone, because OnDisable calls this while walking it; ShowAnim sweeps out the dead
// references.
void CollectAnim::Retire(eng::GameObject* coin) {
  coin->setActive(false);
  world().destroy(coin);
}

eng::Routine CollectAnim::MoveRoutine2DCanvas(eng::Ref<eng::GameObject> obj, float waitTime, float duration) {
  return Scatter(std::move(obj), waitTime, duration, false);
}

eng::Routine CollectAnim::MoveRoutine3DCanvas(eng::Ref<eng::GameObject> obj, float waitTime, float duration) {
  return Scatter(std::move(obj), waitTime, duration, true);
}

eng::Routine CollectAnim::MoveToTarget2D(eng::Ref<eng::GameObject> obj, float waitTime, float duration) {
  return Fly(std::move(obj), waitTime, duration, false);
}

eng::Routine CollectAnim::MoveToTarget3D(eng::Ref<eng::GameObject> obj, float waitTime, float duration) {
  return Fly(std::move(obj), waitTime, duration, true);
}

eng::Routine CollectAnim::Scatter(eng::Ref<eng::GameObject> obj, float waitTime, float duration, bool local) {
  co_await eng::Wait{waitTime};
  float elapsed = 0;
  eng::Vec2 q = world().random().insideUnitCircle();
  eng::Vec2 target = transform().position().xy() + q * moveRadius;
  auto at = [&]() { return local ? obj->transform().localPosition : obj->transform().position(); };
  // obj is tested first, since at() dereferences it and the coin may vanish between frames. A
  // duration of 0 skips the loop, so the division below never meets it.
  while (obj && elapsed < duration && !(Dist2(at().xy(), target) < 1e-10f)) {
    // t applies to the distance still left, not to the whole path: with duration 1 and frames of
    // 0.1 s, the first three steps cover 0, 10% and 20% of the remainder, leaving 72%.
    float t = Clamp01(elapsed / duration);
    eng::Vec3 c = at();
    eng::Vec3 next{c.x + (target.x - c.x) * t, c.y + (target.y - c.y) * t, 0};
    if (local) obj->transform().localPosition = next;
    else obj->transform().setPosition(next);
    elapsed += world().deltaTime();
    co_await eng::NextFrame{};
  }
  if (obj) StartCoroutine(local ? MoveToTarget3D(obj, 0, 2) : MoveToTarget2D(obj, 0, 2));
}

eng::Routine CollectAnim::Fly(eng::Ref<eng::GameObject> obj, float waitTime, float duration, bool allAxes) {
  co_await eng::Wait{waitTime};
  float elapsed = 0;
  // Read once, after the wait, so a target that moves later is not followed. Without endTarget the
  // coin returns to this object.
  eng::Vec3 end = endTarget ? endTarget->transform().position() : transform().position();
  while (obj && elapsed < duration) {
    float t = Clamp01(elapsed / duration);
    eng::Vec3 c = obj->transform().position();
    obj->transform().setPosition(allAxes ? eng::lerp(c, end, t)
                                         : eng::Vec3{c.x + (end.x - c.x) * t, c.y + (end.y - c.y) * t, 0});
    elapsed += world().deltaTime();
    co_await eng::NextFrame{};
  }
  if (eng::GameObject* g = obj.get()) {
    if (!allAxes) world().log(g->name);  // the flat flight names each coin that arrives
    Retire(g);
  }
}
