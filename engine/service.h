// Services and events: how game code reaches the one component of a kind, and how a
// lower folder tells the folders above it, both kept per world.
//
// The rule for services. A manager declares
//     static inline eng::Service<GameManager> instance;
// and registers itself with `instance = this;` (in Awake). The slot lives in the world
// of the registering component, so two worlds never share a service. Game code reads
// it as before: `GameManager::instance->...`, `instance.get()`, `if (instance)`,
// `instance.get() == this`. A read resolves in World::current():
//   - inside World::step, endFrame, loadSceneNow, applicationPause, applicationQuit
//     and the lifecycle calls that adding a component or switching an object makes
//     (Awake, OnEnable, OnDisable): that world;
//   - inside a World::Use scope (tests, tools driving several worlds): its world;
//   - otherwise the world that ran last and is still alive (a program with one world,
//     a test reading its world between frames); nullptr once that world is gone.
// `instance.in(world)` reads the service of a given world. A destroyed service reads
// as null, as any Ref does.
//
// The rule for events. A lower folder that must tell a higher one something (the
// board telling the screen manager about a new best) declares a plain struct in its
// own header and sends it with `world().events().send(NewBestBlock{...})`. The folder
// above listens with `world().events().listen<NewBestBlock>(*this, handler)` (in
// Awake); the handler runs at once, inside send, and is dropped with its owner. The
// lower folder never includes the higher one.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/handle.h"

namespace eng {

class Component;
class World;

namespace detail {
// A small number per type, handed out on first use: the index of the type's slot in a
// world's tables. Holds no service itself.
size_t nextTypeSlot();
template <class T>
size_t typeSlot() {
  static const size_t slot = nextTypeSlot();
  return slot;
}
}  // namespace detail

// A world's table of services: one component per service type.
class ServiceTable {
 public:
  Component* get(size_t slot) const { return slot < slots_.size() ? slots_[slot].get() : nullptr; }
  void set(size_t slot, Component* c) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    slots_[slot] = Ref<Component>(c);
  }

 private:
  std::vector<Ref<Component>> slots_;
};

// A world's event listeners, by event type, each owned by a component.
class Events {
 public:
  // Calls fn for every E sent in this world from now on, while `owner` lives.
  template <class E>
  void listen(Component& owner, std::function<void(E&)> fn) {
    auto call = std::make_shared<std::function<void(void*)>>(
        [fn = std::move(fn)](void* e) { fn(*static_cast<E*>(e)); });
    list(detail::typeSlot<E>()).push_back({Ref<Component>(&owner), std::move(call)});
  }
  // Hands e to every living listener of its type, in the order they listened (a
  // listener may change e to answer); returns how many heard it.
  template <class E>
  int send(E&& e) {
    using T = std::remove_cvref_t<E>;
    T& ev = e;
    return dispatch(detail::typeSlot<T>(), &ev);
  }

 private:
  struct Listener {
    Ref<Component> owner;
    std::shared_ptr<std::function<void(void*)>> call;
  };
  std::vector<Listener>& list(size_t slot) {
    if (slot >= lists_.size()) lists_.resize(slot + 1);
    return lists_[slot];
  }
  int dispatch(size_t slot, void* e);
  std::vector<std::vector<Listener>> lists_;
};

// The slot of a service type X (a Component) in every world; see the rule above.
template <class X>
class Service {
 public:
  // X in the current world, or nullptr.
  X* get() const;
  // X in world w, or nullptr.
  X* in(const World& w) const;
  X* operator->() const { return get(); }
  X& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator Ref<X>() const { return Ref<X>(get()); }
  // Registers p as X of p's world; nullptr clears the current world's slot.
  Service& operator=(X* p);
  Service& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  // Clears the slot of the current world.
  void reset();

  friend bool operator==(const Service& s, const X* p) { return s.get() == p; }
  friend bool operator==(const Service& s, std::nullptr_t) { return s.get() == nullptr; }

 private:
  static size_t slot() { return detail::typeSlot<Service>(); }
};

}  // namespace eng
