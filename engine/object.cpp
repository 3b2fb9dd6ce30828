/*
 * Runs the object tree: transforms combined along the parent chain, lifecycle calls of components,
 * and changes of parent, order and active state. A parent owns its children and the world's root
 * list owns the rest, so reparenting moves ownership between lists. An object is active only when
 * it and its ancestors all are; setActive and setParent compare that state before and after a
 * change, and propagateActive carries a difference down the subtree. Each component's awoken_ and
 * onEnableCalled_ flags stop the different routes from repeating a callback.
 */
#include "engine/object.h"

#include <algorithm>
#include <cassert>
#include <numbers>

#include "engine/routine.h"
#include "engine/world.h"

namespace eng {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;
}

// The result applies o first and this second, so a parent's matrix goes on the left.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
  float det = a * d - b * c;
  // A matrix flattened by a zero scale has no inverse; a default Affine stands in and avoids the
  // division by zero.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine::scaleX() const { return std::sqrt(a * a + b * b); }
float Affine::scaleY() const { return std::sqrt(c * c + d * d); }

Affine Transform::localMatrix() const {
  // Turning about x or y foreshortens the other axis; z turns in the plane.
  float sx = localScale.x * std::cos(localEulerAngles.y * kDeg);
  float sy = localScale.y * std::cos(localEulerAngles.x * kDeg);
  float cz = std::cos(localEulerAngles.z * kDeg), sz = std::sin(localEulerAngles.z * kDeg);
  // Scale comes before the turn: scale (2, 1) turned 90 degrees about z gives a = 0, b = 2, c =
  // -1, d = 0, up to rounding.
  return {cz * sx, sz * sx, -sz * sy, cz * sy, localPosition.x, localPosition.y};
}

Affine Transform::worldMatrix() const {
  Affine m = localMatrix();
  for (GameObject* p = owner_.parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Vec2 p = worldMatrix().apply({0, 0});
  float z = localPosition.z;
  // Depth ignores rotation and scale: it is the plain sum of local z values up the chain.
  for (GameObject* q = owner_.parent(); q; q = q->parent()) z += q->transform().localPosition.z;
  return {p.x, p.y, z};
}

void Transform::setPosition(Vec3 world) {
  GameObject* p = owner_.parent();
  if (!p) {
    localPosition = world;
    return;
  }
  Vec2 l = p->transform().worldMatrix().inverse().apply(world.xy());
  // As position() sums z, subtracting the parent's z is enough: world 5 under a parent at 3 is
  // stored as 2.
  float pz = p->transform().position().z;
  localPosition = {l.x, l.y, world.z - pz};
}

// Multiplies the local scales only; rotation, and the foreshortening that localMatrix applies,
// play no part.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (GameObject* p = owner_.parent(); p; p = p->parent()) {
    s.x *= p->transform().localScale.x;
    s.y *= p->transform().localScale.y;
    s.z *= p->transform().localScale.z;
  }
  return s;
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !pendingDestroy_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes; propagateActive makes the calls once the object
  // turns active.
  if (!object_ || !object_->activeInHierarchy() || pendingDestroy_) return;
  World::Use use(object_->world());
  if (on) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    if (!onEnableCalled_) {
      onEnableCalled_ = true;
      OnEnable();
    }
  } else if (onEnableCalled_) {
    // Cleared before the callback, so a nested disable does not call OnDisable twice.
    onEnableCalled_ = false;
    OnDisable();
  }
}

int Component::StartCoroutine(Routine r) { return world().startRoutine(*this, std::move(r)); }
void Component::StopCoroutine(int id) { world().stopRoutine(id); }
void Component::StopAllCoroutines() { world().stopRoutines(*this); }
void Component::Invoke(std::function<void()> fn, float seconds) {
  world().invoke(*this, std::move(fn), seconds);
}
void Component::CancelInvoke() { world().cancelInvokes(*this); }

// ---- GameObject ----

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::child(int i) const {
  return i >= 0 && i < childCount() ? children_[i].get() : nullptr;
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_.roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_.roots_;
  int from = siblingIndex();
  if (from < 0) return;
  // The index counts places after removal: in A B C D, moving A to 2 gives B C A D.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
}

void GameObject::setParent(GameObject* np, bool worldPositionStays) {
  if (np == parent_) {
    // Unity moves the object to the end only on a real change; keep the order.
    return;
  }
  for (GameObject* p = np; p; p = p->parent_)
    if (p == this) return;  // refuse to parent under its own subtree
  bool wasActive = activeInHierarchy();
  Affine before = transform_.worldMatrix();
  // World position and scale must be read while the old parent is still linked.
  Vec3 worldPos = transform_.position();
  Vec3 lossy = transform_.lossyScale();

  auto& from = parent_ ? parent_->children_ : world_.roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& u) { return u.get() == this; });
  assert(it != from.end());
  // Ownership is taken out first, since erasing a slot that still held it would destroy this
  // object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = np;
  persistent_ = false;
  (np ? np->children_ : world_.roots_).push_back(std::move(self));

  if (worldPositionStays) {
    transform_.setPosition(worldPos);
    Vec3 parentScale = np ? np->transform_.lossyScale() : Vec3::one();
    // World scale 2 under a parent scale of 4 is stored as 0.5; a parent scale near zero keeps the
    // world value instead of dividing.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    transform_.localScale = {div(lossy.x, parentScale.x), div(lossy.y, parentScale.y),
                             div(lossy.z, parentScale.z)};
    (void)before;
  }
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) propagateActive(nowActive);
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps are skipped, so extra slashes do no harm and an empty path returns this object.
    if (step.empty()) continue;
    // The first match is final: if it lacks the next step the search fails, even when a sibling of
    // the same name has it.
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name == step && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p = name;
  for (GameObject* q = parent_; q; q = q->parent_) p = q->name + "/" + p;
  return p;
}

GameObject* GameObject::root() {
  GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

// Takes the latest time among this object and its ancestors, so a parent's change counts for its
// whole subtree.
double GameObject::sizeChangedAt() const {
  double f = -1;
  for (const GameObject* p = this; p; p = p->parent_) f = std::max(f, p->sizeChanged_);
  return f;
}

double GameObject::shownAt() const {
  double f = -1;
  for (const GameObject* p = this; p; p = p->parent_) f = std::max(f, p->shown_);
  return f;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (!p->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  bool now = activeInHierarchy();
  // Under an inactive ancestor the switch has no effect yet, so no callback runs.
  if (was == now) return;
  if (now) shown_ = world_.time();
  World::Use use(world_);
  propagateActive(now);
}

GameObject* GameObject::createChild(std::string childName) {
  auto obj = std::make_unique<GameObject>(world_, std::move(childName));
  GameObject* raw = obj.get();
  raw->parent_ = this;
  raw->layer = layer;
  children_.push_back(std::move(obj));
  return raw;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (activeInHierarchy()) {
    World::Use use(world_);
    raw->awoken_ = true;
    raw->Awake();
    // Checked again because Awake may have disabled the component, marked it for destruction,
    // switched the object off or already led to OnEnable.
    if (raw->enabled_ && !raw->pendingDestroy_ && activeInHierarchy() && !raw->onEnableCalled_) {
      raw->onEnableCalled_ = true;
      raw->OnEnable();
    }
  }
}

void GameObject::propagateActive(bool nowActive) {
  // Snapshot: callbacks may add components or children.
  std::vector<Ref<Component>> comps;
  // A Ref reads as null once its target is freed, so the loops below can skip what a callback
  // destroyed.
  for (auto& c : components_) comps.emplace_back(c.get());
  std::vector<Ref<GameObject>> kids;
  for (auto& ch : children_) kids.emplace_back(ch.get());

  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->pendingDestroy_) continue;
    if (nowActive) {
      // An earlier callback may have switched the object off again, in which case the remaining
      // components must not be enabled.
      if (activeInHierarchy() != true) break;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy()) {
        c->onEnableCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
      // Done for disabled components too: deactivation drops their routines and invokes, while
      // setEnabled makes no such calls.
      world_.stopRoutines(*c);
      world_.cancelInvokes(*c);
    }
  }
  for (auto& ref : kids) {
    GameObject* ch = ref.get();
    // A child that is itself switched off was inactive before and stays so, and its subtree with
    // it.
    if (!ch || !ch->activeSelf_) continue;
    if (nowActive && !activeInHierarchy()) break;
    ch->propagateActive(nowActive);
  }
}

}  // namespace eng
