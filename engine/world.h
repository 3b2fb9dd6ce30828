// The world: one running game. It owns the scene tree, the clock, the random
// generator, the pointer, the tweens, the routines, the store, and the services and
// events that game code reaches by name (engine/service.h), so tests can make as many
// worlds as they like.
//
// One frame, in this order (World::step, then the back end draws, then endFrame):
//   1. input      pointer events collected since the last frame are latched; the UI
//                 events run (the pointer's owner, button presses and clicks); the
//                 back action goes to the topmost canvas that takes it, else onBack
//   2. fixed      FixedUpdate and the routines waiting for a fixed step, once per
//                 0.02 s of game time (at most kMaxFixedSteps a frame)
//   3. start      Start of every live component that has not started
//   4. update     Update of every started live component
//   5. routines   routines whose wait is over, then delayed calls that are due
//   6. tweens     every tween advances by the frame's delta; then the hash of what
//                 the frame shows is compared with the last one (visibleChange), and
//                 the platform hears whether an input field has the focus
//   7. draw       (the back end), only when something visible changed
//   8. end        objects and components marked for destruction are freed; a
//                 requested scene load runs
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/service.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace eng {

class AudioOutput;
class CircleCollider2D;

// A factory that builds a fresh copy of an object tree under `parent` (nullptr: a
// new root) and returns its root: how scene data describes templates.
using Template = std::function<GameObject*(World&, GameObject* parent)>;

// True for an absolute http: or https: link ("https://host/..."): the scheme in any
// case, then "//" and more, all printable ASCII without spaces.
bool isWebLink(std::string_view url);

class World {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kMaxDelta = 0.1;  // longer frames are clamped to this (but see nextDue)
  static constexpr double kMaxIdle = 60;    // the longest wait nextDue reports
  // What nextDue adds to a wait: a frame at the time asked for finds it due despite
  // rounding (the clock is a sum of steps; an Update may keep a float timer of its own),
  // instead of asking again for the little left.
  static constexpr double kDueMargin = 1e-4;
  static constexpr int kMaxFixedSteps = 5;
  // Seconds after the last change of an object's drawn size (GameObject::sizeChangedAt)
  // until it counts as settled (the sixth frame at 60 Hz); the first frame after that
  // is a visible change (drawing may use cheaper pictures for sizes on the move). Time,
  // not frames: a loop that sleeps between the steps of an animation wakes for it.
  static constexpr double kSizeSettleSeconds = 5.5 / 60;

  explicit World(uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- frame loop ---
  // Runs phases 1 to 6 of one frame of `dt` seconds.
  void step(double dt);
  // Runs phase 8.
  void endFrame();
  // step + endFrame, for tests and the headless driver.
  void frame(double dt = 1.0 / 60.0) {
    step(dt);
    endFrame();
  }

  // --- what changed ---
  // True when the last step left something that shows different from the step before:
  // a transform, a sprite, a text, a colour or line, an object or component switched,
  // added or gone, the viewport; whoever changed it (a tween, a routine, an Update, an
  // animator's pose, code between frames). A back end draws and presents only then.
  bool visibleChange() const { return changed_; }
  // Makes the next step report a change (the back end lost its picture: an expose).
  void markChanged() { forceChange_ = true; }
  // Game time until something scheduled wants a frame: a routine's wait, a delayed
  // call, a fixed step a routine waits for, a component's wantFrameIn (an Update that
  // keeps time asks for its own wake-up); 0 when a tween runs, a routine waits for
  // the next frame or a scene load or back action is pending; else at most kMaxIdle,
  // kDueMargin included. A back end may sleep that long, after allowLongStep.
  double nextDue() const;
  // The next step may count up to `seconds` whole, beyond kMaxDelta, with the fixed
  // steps it holds: the back end is about to wait that long on purpose (nothing is
  // due before), or a script's step says so. Holds for the next step only.
  void allowLongStep(double seconds) { longStep_ = std::clamp(seconds, 0.0, kMaxIdle); }
  // Asks for a frame within `seconds` of game time: an animation that an Update drives
  // in steps (a gesture now and then, a pulse at a few steps a second) says when it
  // next moves, so that the loop can wait until then. Holds for the current step.
  void wantFrameIn(double seconds) { wantAt_ = std::min(wantAt_, time_ + std::max(0.0, seconds)); }

  // --- clock ---
  double time() const { return time_; }           // game clock since start, seconds
  float deltaTime() const { return static_cast<float>(delta_); }
  double fixedTime() const { return fixedSteps_ * kFixedStep; }
  int64_t frameCount() const { return frame_; }
  int64_t fixedStepCount() const { return fixedSteps_; }

  // --- objects ---
  // A new root object in the current scene.
  GameObject* create(std::string name);
  // Marks an object (and its subtree) for destruction at the end of the frame.
  void destroy(GameObject* obj);
  // Marks one component for destruction at the end of the frame.
  void destroy(Component* c);
  // Keeps a root object (and its subtree) across scene loads.
  void dontDestroyOnLoad(GameObject* root);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // An object by "/"-path: from a root whose name is the first step, or else from the
  // first object anywhere (breadth first) whose name is the first step.
  GameObject* findPath(std::string_view path) const;
  // Visits every object, depth first in hierarchy order (a template: no std::function
  // to allocate, since some callers walk the tree every frame).
  template <class F>
  void visit(F&& fn, bool includeInactive = true) const {
    for (size_t i = 0; i < roots_.size(); ++i) visitFrom(*roots_[i], fn, includeInactive);
  }

  // --- scenes ---
  using SceneBuilder = std::function<void(World&)>;
  void registerScene(int buildIndex, SceneBuilder builder);
  // Loads a scene at the end of this frame: destroys every root not kept across
  // loads, then runs the scene's builder.
  void loadScene(int buildIndex);
  // Loads a scene now (only between frames: start-up and tests).
  void loadSceneNow(int buildIndex);
  int activeScene() const { return activeScene_; }
  // A scene load has been asked for and runs at the end of this frame.
  bool sceneLoadPending() const { return pendingScene_ >= 0; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  bool hasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }

  // --- services ---
  Random& random() { return random_; }
  Tweens& tweens() { return tweens_; }
  Pointer& pointer() { return pointer_; }
  const Pointer& pointer() const { return pointer_; }
  PointerFeed& pointerFeed() { return feed_; }
  UiEvents& ui() { return ui_; }
  Viewport& viewport() { return viewport_; }
  const Viewport& viewport() const { return viewport_; }
  Camera* mainCamera() const;
  // The collider that contains a world point (the nearest centre wins), or nullptr.
  CircleCollider2D* overlapPoint(Vec2 world) const;

  // Text reads right to left: labels aligned to the left sit at the right instead
  // (the layout itself stays as it is).
  bool rightToLeft = false;

  SettingsStore& store() { return *store_; }
  void setStore(std::shared_ptr<SettingsStore> s) { store_ = std::move(s); }
  AudioOutput* audio() const { return audio_; }
  void setAudio(AudioOutput* a) { audio_ = a; }
  // The back end's services; never null: a world without a back end (tests) has a bare
  // one with no devices, house adverts and the data folder given to setDataFolder.
  Platform* platform() const { return platform_ ? platform_ : &bare_; }
  void setPlatform(Platform* p) { platform_ = p; }
  // The folder where the game keeps its files (store, analytics); "" when none.
  std::string dataFolder() const { return platform()->dataFolder(); }
  // The data folder of a world without a back end.
  void setDataFolder(std::string f) { bare_.folder = std::move(f); }
  // Builds a copy of a template under `parent`; nullptr when the template is empty.
  GameObject* instantiate(const Template& t, GameObject* parent = nullptr) {
    return t ? t(*this, parent) : nullptr;
  }

  // --- services and events of this world (the rules: engine/service.h) ---
  // The world that game code on this thread runs in: the innermost step, endFrame,
  // loadSceneNow, lifecycle call or Use scope; else the world that ran last and is
  // still alive; nullptr when there is none.
  static World* current();
  // Makes a world the current one for its lifetime (nests; restores the one before).
  class Use {
   public:
    explicit Use(World& w);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    World* world_;
    World* outer_;
  };
  ServiceTable& services() { return services_; }
  const ServiceTable& services() const { return services_; }
  Events& events() { return events_; }

  // --- the application ---
  // Opens a web link through the platform; logs when there is none. Anything but an
  // http: or https: link (see isWebLink) is logged and not opened.
  void openUrl(const std::string& url);
  // A boolean remote-configuration flag; false when absent.
  bool remoteConfigBool(const std::string& key) const;
  void setRemoteConfig(const std::string& key, bool v) { remoteConfig_[key] = v; }
  // Lifecycle events from the platform: every live component hears them.
  void applicationPause(bool paused);
  void applicationQuit();
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  // The back action (Escape, the phone's back key); fired in the next input phase.
  void pressBack();
  // Takes the back action that no canvas took (see Canvas::onBack).
  std::function<void()> onBack;
  // Text typed since the last frame, for the focused input field.
  void typeText(std::string_view utf8);
  void typeBackspace();
  // Hears all input from outside (pointer, back, typing, pause and resume) as it comes,
  // and the start of every frame with its time step; empty: nothing listens.
  void setInputTap(InputTap tap);

  // --- the log ---
  // Writes a line to the log: kept in memory (dumps show the latest) and handed to
  // logSink, which the program uses to echo it. warn() is for something that went
  // wrong, with what the game does instead.
  void log(std::string line);
  void warn(std::string line);
  const std::deque<std::string>& logLines() const { return log_; }
  std::function<void(bool warning, const std::string& line)> logSink;
  static constexpr size_t kLogKeep = 2000;

  // --- routines and delayed calls (used through Component) ---
  int startRoutine(Component& owner, Routine r);
  void stopRoutine(int id);
  void stopRoutines(Component& owner);
  void invoke(Component& owner, std::function<void()> fn, double seconds);
  void cancelInvokes(Component& owner);
  int routineCount() const;
  int invokeCount() const { return static_cast<int>(invokes_.size()); }

  // --- engine internals ---
  void registerCollider(CircleCollider2D* c);
  void unregisterCollider(CircleCollider2D* c);
  void registerCamera(Camera* c);
  void unregisterCamera(Camera* c);
  // Every live component, in hierarchy order (a snapshot, safe to change the tree).
  std::vector<Ref<Component>> liveComponents() const;
  // Calls fn(Component&) for every live component of a snapshot taken now, in
  // hierarchy order. The snapshot's buffer is kept for the next pass (nested passes
  // take their own), so a pass allocates nothing once the buffers have grown.
  template <class F>
  void forEachLive(F&& fn) {
    if (liveDepth_ == livePool_.size()) livePool_.emplace_back();
    std::vector<Ref<Component>>& buf = livePool_[liveDepth_++];
    collectLive(buf);
    for (const Ref<Component>& ref : buf)
      if (Component* c = ref.get()) fn(*c);
    buf.clear();
    --liveDepth_;
  }
  int objectCount() const;

 private:
  friend class GameObject;
  struct RoutineRec {
    int id;
    Ref<Component> owner;
    Routine::Handle h;
    int64_t suspendedFrame;
    int64_t suspendedFixed;
    double wakeAt;
    bool running = false;
    bool cancelled = false;
  };
  struct InvokeRec {
    Ref<Component> owner;
    std::function<void()> fn;
    double at;
    int64_t frame;
  };
  template <class F>
  static void visitFrom(GameObject& o, F& fn, bool includeInactive) {
    if (o.pendingDestroy_ || (!includeInactive && !o.activeSelf_)) return;
    fn(o);
    for (size_t i = 0; i < o.children_.size(); ++i) visitFrom(*o.children_[i], fn, includeInactive);
  }
  void collectLive(std::vector<Ref<Component>>& out) const;
  void collectLive(const GameObject& o, std::vector<Ref<Component>>& out) const;
  uint64_t visibleHash() const;
  void hashObject(const GameObject& o, VisibleHash& h) const;
  void runFixed();
  void addLogLine(bool warning, std::string line);
  void runRoutines(WaitKind kind);
  void resume(RoutineRec& r);
  void sweepRoutines();
  void freeDestroyed();
  void freeObject(std::unique_ptr<GameObject> obj);
  void destroyComponentsOf(GameObject& obj);

  double time_ = 0, delta_ = 0;
  int64_t frame_ = 0, fixedSteps_ = 0;
  Random random_;
  Tweens tweens_;
  Pointer pointer_;
  PointerFeed feed_;
  UiEvents ui_;
  Viewport viewport_;
  std::shared_ptr<SettingsStore> store_;
  AudioOutput* audio_ = nullptr;
  // What a world without a back end has: nothing to vibrate, no browser.
  struct BarePlatform : Platform {
    std::string folder;
    std::string dataFolder() const override { return folder; }
    bool openUrl(const std::string&) override { return false; }
  };
  Platform* platform_ = nullptr;
  mutable BarePlatform bare_;
  std::map<std::string, bool> remoteConfig_;
  bool quitRequested_ = false, backPending_ = false;
  bool textEntry_ = false;  // the platform was told a field has the focus
  std::string typed_;  // typed text and backspaces ('\b') in the order they came, for the next step
  InputTap inputTap_;
  std::deque<std::string> log_;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::map<int, SceneBuilder> scenes_;
  int activeScene_ = -1, pendingScene_ = -1;
  std::vector<std::unique_ptr<RoutineRec>> routines_;
  int nextRoutineId_ = 1;
  int iterating_ = 0;
  std::vector<InvokeRec> invokes_;
  std::vector<InvokeRec> dueCalls_;
  std::deque<std::vector<Ref<Component>>> livePool_;  // deque: nested passes keep their buffer
  size_t liveDepth_ = 0;
  uint64_t lastHash_ = 0;
  mutable double lastSizeChange_ = -1;  // world time of the last change of a drawn size
  double settleShownFor_ = -1;          // the change whose settling was reported
  bool changed_ = true, forceChange_ = false;
  double wantAt_ = 1e300;  // game time a component asked for a frame by (wantFrameIn)
  double longStep_ = 0;  // allowLongStep: the next step may count this much
  std::vector<CircleCollider2D*> colliders_;
  std::vector<Camera*> cameras_;
  ServiceTable services_;
  Events events_;
};

template <class X>
X* Service<X>::get() const {
  World* w = World::current();
  return w ? in(*w) : nullptr;
}

template <class X>
X* Service<X>::in(const World& w) const {
  static_assert(std::is_base_of_v<Component, X>, "a service is a component");
  return static_cast<X*>(w.services().get(slot()));
}

template <class X>
Service<X>& Service<X>::operator=(X* p) {
  if (!p) {
    reset();
    return *this;
  }
  p->world().services().set(slot(), p);
  return *this;
}

template <class X>
void Service<X>::reset() {
  if (World* w = World::current()) w->services().set(slot(), nullptr);
}

}  // namespace eng
