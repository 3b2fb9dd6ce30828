#include "engine/world.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <deque>

#include "engine/physics.h"

namespace eng {

namespace {

thread_local World* tRunning = nullptr;  // the innermost World::Use
thread_local World* tLast = nullptr;     // the world that ran last

}  // namespace

size_t detail::nextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

int Events::dispatch(size_t slot, void* e) {
  if (slot >= lists_.size()) return 0;
  std::vector<Listener>& v = lists_[slot];
  std::erase_if(v, [](const Listener& l) { return !l.owner; });
  // A snapshot: a listener may listen, or drop its owner, while the event goes round.
  const std::vector<Listener> snapshot = v;
  int heard = 0;
  for (const Listener& l : snapshot)
    if (l.owner) {
      (*l.call)(e);
      ++heard;
    }
  return heard;
}

World* World::current() { return tRunning ? tRunning : tLast; }

World::Use::Use(World& w) : world_(&w), outer_(tRunning) {
  tRunning = &w;
  tLast = &w;
}

World::Use::~Use() {
  tRunning = outer_;
  tLast = outer_ ? outer_ : world_;
}

World::World(uint32_t seed) : random_(seed), store_(std::make_shared<MemoryStore>()) {}

World::~World() {
  if (tLast == this) tLast = tRunning;
  // Tear down without callbacks: drop routines first (their frames reference components).
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
  invokes_.clear();
  tweens_.clear();
  colliders_.clear();
  cameras_.clear();
  roots_.clear();
}

// ---------------------------------------------------------------- frame loop

void World::step(double dt) {
  Use use(*this);
  if (!(dt >= 0)) dt = 0;
  // a frame after a wait on purpose counts whole; any other long one is a stall
  dt = std::min(dt, std::max(kMaxDelta, longStep_));
  longStep_ = 0;
  if (inputTap_) inputTap_({InputEvent::Kind::Frame, {}, {}, dt});
  ++frame_;
  delta_ = dt;
  time_ += dt;
  wantAt_ = 1e300;

  // 1. input
  feed_.apply(pointer_);
  ui_.process(*this, pointer_.down, pointer_.held, pointer_.up, pointer_.position, pointer_.cancelled);
  if (InputField* f = ui_.focusedField()) {
    // in the order they came: a backspace after a letter takes that letter
    size_t from = 0;
    for (size_t at = typed_.find('\b'); from <= typed_.size(); at = typed_.find('\b', from)) {
      const size_t end = at == std::string::npos ? typed_.size() : at;
      if (end > from) f->insert(std::string_view(typed_).substr(from, end - from));
      if (at == std::string::npos) break;
      f->backspace();
      from = at + 1;
    }
  }
  typed_.clear();
  if (backPending_) {
    backPending_ = false;
    // Back goes to the topmost canvas that takes it; what no canvas takes, to onBack.
    if (!ui_.dispatchBack(*this) && onBack) onBack();
  }

  // 2. fixed steps: as many as the game clock has passed, at most kMaxFixedSteps (or
  // those of a long step allowed).
  int64_t due = static_cast<int64_t>(std::floor(time_ / kFixedStep + 1e-6));
  const int64_t most = std::max<int64_t>(kMaxFixedSteps, static_cast<int64_t>(std::ceil(dt / kFixedStep)));
  if (due - fixedSteps_ > most) fixedSteps_ = due - most;
  while (fixedSteps_ < due) {
    ++fixedSteps_;
    runFixed();
  }

  // 3. start
  forEachLive([](Component& c) {
    if (!c.started_ && c.isActiveAndEnabled()) {
      c.started_ = true;
      c.Start();
    }
  });
  // 4. update
  forEachLive([](Component& c) {
    if (c.started_ && c.isActiveAndEnabled()) c.Update();
  });
  // 5. routines, then delayed calls
  runRoutines(WaitKind::Time);
  dueCalls_.clear();
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->frame < frame_ && time_ + 1e-6 >= it->at) {
      dueCalls_.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < dueCalls_.size(); ++i)
    if (dueCalls_[i].owner && dueCalls_[i].fn) dueCalls_[i].fn();
  dueCalls_.clear();
  // 6. tweens
  tweens_.update(dt);

  // what the frame shows, against the last frame
  uint64_t h = visibleHash();
  // a size that has just stopped changing is drawn afresh from its own texture
  const bool settled = lastSizeChange_ >= 0 && lastSizeChange_ != settleShownFor_ &&
                       time_ - lastSizeChange_ >= kSizeSettleSeconds;
  if (settled) settleShownFor_ = lastSizeChange_;
  changed_ = h != lastHash_ || forceChange_ || frame_ == 1 || settled;
  lastHash_ = h;
  forceChange_ = false;

  // the keyboard follows the focus of the game's input fields
  const bool typing = ui_.focusedField() != nullptr;
  if (typing != textEntry_) {
    textEntry_ = typing;
    platform()->setTextEntry(typing);
  }
}

uint64_t World::visibleHash() const {
  VisibleHash h;
  h.add(viewport_.windowW), h.add(viewport_.windowH), h.add(viewport_.playArea), h.add(viewport_.safeArea);
  for (const auto& r : roots_) hashObject(*r, h);
  return h.h;
}

void World::hashObject(const GameObject& o, VisibleHash& h) const {
  // Only what shows counts: an object switched off (or on its way out) leaves no trace,
  // so that freeing it later is no change.
  if (!o.activeSelf_ || o.pendingDestroy_) return;
  h.add(&o);
  const Transform& t = o.transform_;
  h.add(t.localPosition), h.add(t.localScale), h.add(t.localEulerAngles);
  h.add(o.layer), h.add(o.rect);
  VisibleHash size;
  size.add(t.localScale), size.add(t.localEulerAngles.x), size.add(t.localEulerAngles.y), size.add(o.rect.sizeDelta);
  size.add(o.rect.anchorMin), size.add(o.rect.anchorMax);
  if (size.h != o.sizeHash_) {
    if (o.sizeHash_) o.sizeChanged_ = time_;  // not when first seen
    o.sizeHash_ = size.h;
  }
  // a switch on counts too: its first frames may be drawn as on the move (see shownAt)
  lastSizeChange_ = std::max({lastSizeChange_, o.sizeChanged_, o.shown_});
  for (const auto& c : o.components_) {
    if (!c->enabled_ || c->pendingDestroy_) continue;
    h.add(c.get());
    c->addVisibleState(h);
  }
  for (const auto& ch : o.children_) hashObject(*ch, h);
  h.word(0);  // the end of its children: the tree's shape counts
}

double World::nextDue() const {
  if (pendingScene_ >= 0 || backPending_ || tweens_.count() > 0) return 0;
  double due = kMaxIdle;
  if (lastSizeChange_ >= 0 && lastSizeChange_ != settleShownFor_)
    due = std::min(due, lastSizeChange_ + kSizeSettleSeconds - time_);
  for (const auto& r : routines_) {
    if (!r->h || r->cancelled) continue;
    switch (r->h.promise().waitKind) {
      case WaitKind::Frame:
      case WaitKind::None:
        return 0;
      case WaitKind::Fixed:
        due = std::min(due, (fixedSteps_ + 1) * kFixedStep - time_);
        break;
      case WaitKind::Time:
        due = std::min(due, r->wakeAt - time_);
        break;
    }
  }
  for (const InvokeRec& c : invokes_) due = std::min(due, c.at - time_);
  due = std::min(due, wantAt_ - time_);
  return due > 0 ? std::min(due + kDueMargin, kMaxIdle) : 0;
}

void World::runFixed() {
  forEachLive([](Component& c) {
    if (c.started_ && c.isActiveAndEnabled()) c.FixedUpdate();
  });
  runRoutines(WaitKind::Fixed);
}

void World::endFrame() {
  Use use(*this);
  freeDestroyed();
  sweepRoutines();
  if (pendingScene_ >= 0) {
    int s = pendingScene_;
    pendingScene_ = -1;
    loadSceneNow(s);
  }
}

// ---------------------------------------------------------------- objects

GameObject* World::create(std::string name) {
  roots_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  return roots_.back().get();
}

void World::destroy(GameObject* obj) {
  if (!obj || obj->pendingDestroy_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.pendingDestroy_ = true;
    for (auto& c : o.components_) c->pendingDestroy_ = true;
    for (auto& ch : o.children_) mark(*ch);
  };
  // Disable first so OnDisable runs while everything is still in place.
  if (obj->activeInHierarchy()) {
    std::vector<Ref<Component>> comps;
    std::function<void(GameObject&)> gather = [&](GameObject& o) {
      if (!o.activeSelf_) return;
      for (auto& c : o.components_) comps.emplace_back(c.get());
      for (auto& ch : o.children_) gather(*ch);
    };
    gather(*obj);
    for (auto& r : comps)
      if (Component* c = r.get(); c && c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
  }
  mark(*obj);
  std::function<void(GameObject&)> stop = [&](GameObject& o) {
    for (auto& c : o.components_) {
      stopRoutines(*c);
      cancelInvokes(*c);
    }
    for (auto& ch : o.children_) stop(*ch);
  };
  stop(*obj);
  destroyQueue_.emplace_back(obj);
}

void World::destroy(Component* c) {
  if (!c || c->pendingDestroy_) return;
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
  c->pendingDestroy_ = true;
  stopRoutines(*c);
  cancelInvokes(*c);
  componentDestroyQueue_.emplace_back(c);
}

void World::destroyComponentsOf(GameObject& obj) {
  for (auto& ch : obj.children_) destroyComponentsOf(*ch);
  for (auto& c : obj.components_) {
    if (c->awoken_) c->OnDestroy();
  }
}

void World::freeObject(std::unique_ptr<GameObject> obj) {
  destroyComponentsOf(*obj);
  obj.reset();
}

void World::freeDestroyed() {
  // OnDestroy may destroy more; loop until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject* o = &c->gameObject();
      if (c->awoken_) c->OnDestroy();
      auto& list = o->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objs) {
      GameObject* o = ref.get();
      if (!o) continue;
      auto& list = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(list.begin(), list.end(), [o](auto& u) { return u.get() == o; });
      if (it == list.end()) continue;
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      freeObject(std::move(owned));
    }
  }
}

void World::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->parent_) obj->setParent(nullptr);
  obj->persistent_ = true;
}

GameObject* World::findPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& r : roots_)
    if (r->name == first && !r->pendingDestroy_)
      if (GameObject* g = r->find(rest)) return g;
  std::deque<GameObject*> queue;
  for (auto& r : roots_) queue.push_back(r.get());
  while (!queue.empty()) {
    GameObject* g = queue.front();
    queue.pop_front();
    if (g->pendingDestroy_) continue;
    if (g->name == first)
      if (GameObject* hit = g->find(rest)) return hit;
    for (auto& c : g->children_) queue.push_back(c.get());
  }
  return nullptr;
}

std::vector<Ref<Component>> World::liveComponents() const {
  std::vector<Ref<Component>> out;
  collectLive(out);
  return out;
}

void World::collectLive(std::vector<Ref<Component>>& out) const {
  out.clear();
  for (const auto& r : roots_) collectLive(*r, out);
}

void World::collectLive(const GameObject& o, std::vector<Ref<Component>>& out) const {
  if (!o.activeSelf_ || o.pendingDestroy_) return;
  for (const auto& c : o.components_)
    if (c->enabled_ && !c->pendingDestroy_) out.emplace_back(c.get());
  for (const auto& ch : o.children_) collectLive(*ch, out);
}

int World::objectCount() const {
  int n = 0;
  visit([&](GameObject&) { ++n; });
  return n;
}

// ---------------------------------------------------------------- scenes

void World::registerScene(int buildIndex, SceneBuilder builder) { scenes_[buildIndex] = std::move(builder); }

void World::loadScene(int buildIndex) {
  if (!scenes_.count(buildIndex)) {
    warn("Scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  pendingScene_ = buildIndex;
}

void World::loadSceneNow(int buildIndex) {
  Use use(*this);
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    warn("Scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r.get());
  for (GameObject* g : doomed) destroy(g);
  freeDestroyed();
  sweepRoutines();
  activeScene_ = buildIndex;
  SceneBuilder builder = it->second;  // a builder may register scenes
  builder(*this);
}

// ---------------------------------------------------------------- services

Camera* World::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

void World::registerCollider(CircleCollider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void World::unregisterCollider(CircleCollider2D* c) { std::erase(colliders_, c); }
void World::registerCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void World::unregisterCamera(Camera* c) { std::erase(cameras_, c); }

CircleCollider2D* World::overlapPoint(Vec2 p) const {
  CircleCollider2D* best = nullptr;
  float bestD = 0;
  for (CircleCollider2D* c : colliders_) {
    if (!c->isActiveAndEnabled() || !c->OverlapPoint(p)) continue;
    float d = (c->transform().position().xy() - p).length();
    if (!best || d < bestD) best = c, bestD = d;
  }
  return best;
}

bool isWebLink(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = url.substr(colon + 1);
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
  return std::all_of(rest.begin(), rest.end(), [](char ch) { return ch > ' ' && ch < 0x7f; });
}

void World::openUrl(const std::string& url) {
  if (!isWebLink(url)) {
    constexpr std::size_t kShown = 80;  // enough to recognise it; the rest is cut
    warn("Not a web link, not opened: " + url.substr(0, kShown) + (url.size() > kShown ? "..." : ""));
    return;
  }
  log("Open link: " + url);
  if (!platform()->openUrl(url)) warn("Could not open the link " + url);
}

bool World::remoteConfigBool(const std::string& key) const {
  auto it = remoteConfig_.find(key);
  return it != remoteConfig_.end() && it->second;
}

void World::applicationPause(bool paused) {
  Use use(*this);
  if (inputTap_) inputTap_({paused ? InputEvent::Kind::Pause : InputEvent::Kind::Resume, {}, {}, 0});
  std::shared_ptr<SettingsStore> s = store_;
  {
    StoreBatch batch(*s);  // what the components save here is one transaction
    forEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
  }
  if (paused) s->Checkpoint();
}

void World::applicationQuit() {
  Use use(*this);
  std::shared_ptr<SettingsStore> s = store_;
  {
    StoreBatch batch(*s);
    forEachLive([](Component& c) { c.OnApplicationQuit(); });
  }
  s->Checkpoint();
  quitRequested_ = true;
}

void World::pressBack() {
  if (inputTap_) inputTap_({InputEvent::Kind::Back, {}, {}, 0});
  backPending_ = true;
}

void World::typeText(std::string_view utf8) {
  if (inputTap_) inputTap_({InputEvent::Kind::Text, {}, std::string(utf8), 0});
  for (char c : utf8)
    if (c != '\b') typed_ += c;  // '\b' stands for a backspace in the queue
}

void World::typeBackspace() {
  if (inputTap_) inputTap_({InputEvent::Kind::Backspace, {}, {}, 0});
  typed_ += '\b';
}

void World::setInputTap(InputTap tap) {
  inputTap_ = tap;
  feed_.tap = std::move(tap);
}

void World::log(std::string line) { addLogLine(false, std::move(line)); }
void World::warn(std::string line) { addLogLine(true, std::move(line)); }

void World::addLogLine(bool warning, std::string line) {
  if (logSink) logSink(warning, line);
  log_.push_back(std::move(line));
  while (log_.size() > kLogKeep) log_.pop_front();
}

// ---------------------------------------------------------------- routines

int World::startRoutine(Component& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return 0;
  if (!owner.gameObject().activeInHierarchy() || owner.pendingDestroy_) {
    h.destroy();  // an inactive object cannot run routines
    return 0;
  }
  auto rec = std::make_unique<RoutineRec>(RoutineRec{nextRoutineId_++, Ref<Component>(&owner), h, frame_, fixedSteps_, 0});
  RoutineRec* raw = rec.get();
  routines_.push_back(std::move(rec));
  resume(*raw);
  return raw->h ? raw->id : 0;
}

void World::resume(RoutineRec& r) {
  if (!r.h || r.cancelled) return;
  r.running = true;
  r.h.promise().waitKind = WaitKind::None;
  r.h.resume();
  r.running = false;
  if (r.cancelled || r.h.done()) {
    r.h.destroy();
    r.h = {};
    return;
  }
  r.suspendedFrame = frame_;
  r.suspendedFixed = fixedSteps_;
  auto& p = r.h.promise();
  r.wakeAt = p.waitKind == WaitKind::Time ? time_ + p.waitSeconds : 0;
}

void World::runRoutines(WaitKind phase) {
  // Only routines that exist now; those started during the pass wait for the next.
  ++iterating_;
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineRec* r = routines_[i].get();
    if (!r->h || r->cancelled || r->running) continue;
    if (!r->owner) {
      r->cancelled = true;
      continue;
    }
    WaitKind k = r->h.promise().waitKind;
    bool ready = false;
    if (phase == WaitKind::Fixed)
      ready = k == WaitKind::Fixed && r->suspendedFixed < fixedSteps_;
    else if (r->suspendedFrame < frame_)
      ready = k == WaitKind::Frame || (k == WaitKind::Time && time_ + 1e-6 >= r->wakeAt);
    if (ready) resume(*r);
  }
  --iterating_;
  sweepRoutines();
}

void World::sweepRoutines() {
  if (iterating_) return;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineRec>& r) {
    if (r->running) return false;
    if (r->h && (r->cancelled || !r->owner)) {
      r->h.destroy();
      r->h = {};
    }
    return !r->h;
  });
}

void World::stopRoutine(int id) {
  for (auto& r : routines_)
    if (r->id == id) {
      r->cancelled = true;
      if (!r->running && r->h) {
        r->h.destroy();
        r->h = {};
      }
    }
}

void World::stopRoutines(Component& owner) {
  for (auto& r : routines_)
    if (r->owner.get() == &owner) {
      r->cancelled = true;
      if (!r->running && r->h) {
        r->h.destroy();
        r->h = {};
      }
    }
}

int World::routineCount() const {
  int n = 0;
  for (auto& r : routines_)
    if (r->h && !r->cancelled) ++n;
  return n;
}

void World::invoke(Component& owner, std::function<void()> fn, double seconds) {
  if (!owner.gameObject().activeInHierarchy()) return;
  invokes_.push_back({Ref<Component>(&owner), std::move(fn), time_ + seconds, frame_});
}

void World::cancelInvokes(Component& owner) {
  std::erase_if(invokes_, [&](const InvokeRec& r) { return r.owner.get() == &owner || !r.owner; });
}

}  // namespace eng
