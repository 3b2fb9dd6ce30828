// Scene objects, their transforms and the component base class.
//
// Lifecycle of a component, in the order the engine calls it:
//   Awake        once, when it is added to an object that is active in the hierarchy,
//                or else when its object first becomes active.
//   OnEnable     after Awake, and each time it or its object becomes active/enabled.
//   Start        once, before its first Update (in the frame after it was added).
//   FixedUpdate  once per fixed step of 0.02 s (see World::step for the frame order).
//   Update       once per frame.
//   OnDisable    when it or its object stops being active/enabled, and before OnDestroy.
//   OnDestroy    when its object (or the component alone) is destroyed at end of frame.
//   OnApplicationPause(bool) / OnApplicationQuit  from the platform's lifecycle events.
// Deactivating or destroying an object drops the routines and delayed calls of its
// components.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace eng {

class World;
class GameObject;
class Routine;

// The layer of user-interface objects.
inline constexpr int kUiLayer = 5;

// A running hash of what a frame shows (World::visibleChange compares one per frame).
struct VisibleHash {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  void word(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
  }
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (; n >= 8; n -= 8, b += 8) {
      uint64_t v;
      std::memcpy(&v, b, 8);
      word(v);
    }
    uint64_t rest = n;
    for (size_t i = 0; i < n; ++i) rest = rest << 8 | b[i];
    word(rest);
  }
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void add(std::string_view s) { bytes(s.data(), s.size()); }
  void add(const std::string& s) { add(std::string_view(s)); }
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;  // this after o
  Affine inverse() const;
  // Length of the image of a unit x / y vector: the map's scale along each axis.
  float scaleX() const;
  float scaleY() const;
};

// Position, scale and rotation of an object relative to its parent. For objects
// under a screen-space canvas the local position is the anchored position (canvas
// units, from the anchor point of the parent's rectangle).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Vec3 localPosition;
  Vec3 localScale = Vec3::one();
  Vec3 localEulerAngles;  // degrees; z turns in the plane, x and y foreshorten

  GameObject& gameObject() const { return owner_; }
  // The map from this object's space to world space (through the parent chain).
  Affine localMatrix() const;
  Affine worldMatrix() const;
  Vec3 position() const;  // world position
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;

  // The anchored position of a UI object (same storage as localPosition.xy).
  Vec2 anchoredPosition() const { return localPosition.xy(); }
  void setAnchoredPosition(Vec2 p) { localPosition.x = p.x, localPosition.y = p.y; }

 private:
  GameObject& owner_;
};

// Layout data of a UI object; present on every object (used only under a canvas).
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
};

class Component : public Lifetime {
 public:
  virtual ~Component() = default;

  // Called once when the component first becomes live (see the order above).
  virtual void Awake() {}
  // Called when the component becomes enabled and its object active.
  virtual void OnEnable() {}
  // Called once before the first Update.
  virtual void Start() {}
  // Called every frame while enabled and active.
  virtual void Update() {}
  // Called every fixed step while enabled and active.
  virtual void FixedUpdate() {}
  // Called when the component stops being enabled or its object goes inactive.
  virtual void OnDisable() {}
  // Called once when the component is destroyed.
  virtual void OnDestroy() {}
  // Called when the app goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool) {}
  // Called once when the app quits.
  virtual void OnApplicationQuit() {}
  // Adds whatever drawing reads from this component to the frame's hash; called after
  // every frame's tweens. Components that nothing draws leave it empty.
  virtual void addVisibleState(VisibleHash&) const {}

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Destroyed, and gone at the end of the frame.
  bool pendingDestroy() const { return pendingDestroy_; }
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component; it runs to its first wait at once.
  // Returns an id for StopCoroutine (0 when the routine finished within the call).
  int StartCoroutine(Routine r);
  void StopCoroutine(int id);
  void StopAllCoroutines();
  // Runs fn once after `seconds` (never sooner than the next frame's routine phase).
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and no OnDisable since
  bool pendingDestroy_ = false;
};

class GameObject : public Lifetime {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  int layer = 0;
  RectLayout rect;
  // While switched off: how soon it is likely to be switched on, the higher the sooner
  // (0: no idea). Work ahead of its first frame (its pictures) is done in this order.
  int showsSoon = 0;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int i) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // Moves this object under `parent` (nullptr: a root of the current scene), as the
  // last child. With worldPositionStays the world position is kept.
  void setParent(GameObject* parent, bool worldPositionStays = true);
  // The descendant at a "/"-separated path of child names, or nullptr.
  GameObject* find(std::string_view path) const;
  // Path of names from the root, "/"-separated.
  std::string path() const;
  GameObject* root();

  // The world time of the last frame in which the size this object is drawn at may
  // have changed: its own or an ancestor's scale, turn or rectangle size (tracked by
  // World::step); -1 if it never changed since it was first drawn.
  double sizeChangedAt() const;
  // The world time it (or an ancestor) was last switched on; -1 if never. What shows
  // with an entrance (a burst, a panel growing in) may have a size never seen before
  // that is about to change: drawing may treat its first frames as on the move.
  double shownAt() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool on);
  bool pendingDestroy() const { return pendingDestroy_; }

  // Creates a child object.
  GameObject* createChild(std::string childName);

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
    return nullptr;
  }
  // Depth-first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

 private:
  friend class World;
  friend class Component;
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    for (auto& ch : children_) ch->template collect<T>(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> c);
  // Runs Awake/OnEnable or OnDisable on this subtree after an activation change.
  void propagateActive(bool nowActive);

  World& world_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool persistent_ = false;  // root kept across scene loads
  mutable uint64_t sizeHash_ = 0;  // kept by World::step
  mutable double sizeChanged_ = -1;
  double shown_ = -1;  // world time of the last switch on
};

}  // namespace eng
