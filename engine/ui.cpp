#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/unicode.h"
#include "engine/world.h"

namespace eng {

void Image::SetNativeSize() {
  if (sprite) gameObject().rect.sizeDelta = sprite->size;
}

void Button::click() {
  auto actions = onClick;  // an action may rebuild the list
  for (auto& fn : actions)
    if (fn) fn();
}

void TapGuard::OnEnable() { since_ = world().time(); }

bool TapGuard::guarding() const { return world().time() - since_ + 1e-9 < seconds; }

// ---- text input ----

void InputField::insert(std::string_view typed) {
  edited = true;
  std::string clean;
  for (size_t i = 0; i < typed.size();) {
    char32_t cp;
    size_t n = unicode::decode(typed, i, cp);
    if (n == 0) {
      ++i;  // drop a byte that is not valid UTF-8
      continue;
    }
    if (!unicode::isControl(cp)) clean.append(typed.substr(i, n));
    i += n;
  }
  if (clean.empty()) return;
  if (unicode::hasEmoji(clean)) {
    for (auto& fn : onEmojiRefused) fn();
    return;
  }
  // Typing over a selected text replaces it.
  const bool replaced = selected && !text.empty();
  if (selected) {
    selected = false;
    text.clear();
  }
  // Whole clusters only: what joins the last one (a mark, a conjunct's next letter)
  // never counts as another character.
  std::string joined = text + clean;
  std::vector<size_t> starts = unicode::graphemeStarts(joined);
  size_t end = joined.size();
  if (characterLimit > 0 && starts.size() > static_cast<size_t>(characterLimit))
    end = std::max(starts[static_cast<size_t>(characterLimit)], text.size());
  if (end == text.size() && !replaced) return;
  text = joined.substr(0, end);
  for (auto& fn : onValueChanged) fn(text);
}

void InputField::backspace() {
  edited = true;
  if (selected) {
    selected = false;
    if (text.empty()) return;
    text.clear();
    for (auto& fn : onValueChanged) fn(text);
    return;
  }
  if (text.empty()) return;
  text.erase(unicode::graphemeStarts(text).back());
  for (auto& fn : onValueChanged) fn(text);
}

void InputField::setText(std::string_view t) {
  selected = false;
  text.clear();
  insert(t);
  edited = false;
}

void InputField::Update() {
  if (Text* t = textComponent.get()) t->text = text;
  if (Text* p = placeholder.get()) p->gameObject().setActive(text.empty() && !focused);
  // the caret blinks every half second (see addVisibleState)
  if (focused) world().wantFrameIn(0.5 - std::fmod(world().time(), 0.5));
}

void InputField::addVisibleState(VisibleHash& h) const {
  h.add(focused), h.add(selected);
  h.add(textComponent.get());
  if (focused) h.add(std::fmod(world().time(), 1.0) < 0.5);
}

// ---- geometry ----

Canvas* UiGeometry::canvasOf(const GameObject& obj) {
  for (const GameObject* p = &obj; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) return c;
  return nullptr;
}

namespace {

// The rectangle of `obj` in its canvas's space, and the uniform scale applied to it.
Rect layout(const GameObject& obj, float& scale) {
  if (obj.getComponent<Canvas>() || !obj.parent() || obj.getComponent<SafeArea>()) {
    // (a SafeArea lies right under its canvas: the canvas adds neither offset nor scale)
    scale = 1;
    const Viewport& vp = obj.world().viewport();
    if (obj.getComponent<SafeArea>()) return UiGeometry::toCanvas(vp.safeArea, vp.playArea);
    const Canvas* c = obj.getComponent<Canvas>();
    if (c && !c->worldSpace) {
      // the whole window, widened where needed to stay centred on the play area
      const Rect window{0, 0, static_cast<float>(vp.windowW), static_cast<float>(vp.windowH)};
      const Rect r = UiGeometry::toCanvas(window, vp.playArea);
      const float hw = std::max({kReferenceWidth / 2, -r.x, r.x + r.w});
      const float hh = std::max({kReferenceHeight / 2, -r.y, r.y + r.h});
      return {-hw, -hh, 2 * hw, 2 * hh};
    }
    Vec2 s = obj.rect.sizeDelta;
    return {-s.x * obj.rect.pivot.x, -s.y * obj.rect.pivot.y, s.x, s.y};
  }
  float ps = 1;
  Rect pr = layout(*obj.parent(), ps);
  const RectLayout& l = obj.rect;
  // In the parent's unscaled space, then scaled about the parent's pivot.
  Vec2 psize{pr.w / ps, pr.h / ps};
  Vec2 amin{psize.x * l.anchorMin.x, psize.y * l.anchorMin.y};
  Vec2 amax{psize.x * l.anchorMax.x, psize.y * l.anchorMax.y};
  Vec2 size{amax.x - amin.x + l.sizeDelta.x, amax.y - amin.y + l.sizeDelta.y};
  Vec2 ref{lerp(amin.x, amax.x, l.pivot.x), lerp(amin.y, amax.y, l.pivot.y)};
  Vec2 pivotPos = ref + obj.transform().anchoredPosition();
  const Vec3& sc = obj.transform().localScale;
  float cy = std::cos(obj.transform().localEulerAngles.y * 3.14159265f / 180.f);
  // a turn about y narrows the object and then widens it again (drawn unmirrored)
  float sx = std::fabs(sc.x * cy), sy = sc.y;
  Rect local{pivotPos.x - size.x * l.pivot.x * sx, pivotPos.y - size.y * l.pivot.y * sy, size.x * sx, size.y * sy};
  scale = ps * std::max(std::fabs(sx), std::fabs(sy));
  // Into the parent's rectangle (its origin is its lower-left corner, scaled by ps).
  return {pr.x + local.x * ps, pr.y + local.y * ps, local.w * ps, local.h * ps};
}

}  // namespace

Rect UiGeometry::rectInCanvas(const GameObject& obj) {
  float s = 1;
  return layout(obj, s);
}

Rect UiGeometry::toCanvas(const Rect& r, const Rect& area) {
  if (!(area.w > 0) || !(area.h > 0)) return {-kReferenceWidth / 2, -kReferenceHeight / 2, kReferenceWidth, kReferenceHeight};
  const float k = kReferenceWidth / area.w;
  const float cx = area.x + area.w / 2, cy = area.y + area.h / 2;
  return {(r.x - cx) * k, (cy - r.y - r.h) * k, r.w * k, r.h * k};
}

Rect UiGeometry::screenRect(const GameObject& obj, const Rect& area) {
  Rect r = rectInCanvas(obj);
  float k = area.w / kReferenceWidth;
  float cx = area.x + area.w / 2, cy = area.y + area.h / 2;
  return {cx + r.x * k, cy - (r.y + r.h) * k, r.w * k, r.h * k};
}

// ---- events ----

GameObject* UiEvents::pick(World& w, Vec2 screen) const {
  // Canvases draw by sorting order, then in hierarchy order; within one, later objects
  // draw on top. The pointer goes to whatever is drawn on top. The walk goes down the
  // shown objects only (so a component enabled on one is active and enabled), with the
  // canvas each lies in, looking at each component once.
  GameObject* hit = nullptr;
  int hitOrder = 0;
  const Rect& area = w.viewport().playArea;
  auto down = [&](auto& self, GameObject& g, Canvas* c) -> void {
    if (g.pendingDestroy() || !g.activeSelf()) return;
    bool takes = false;
    for (const auto& up : g.components()) {
      Component* k = up.get();
      if (k->pendingDestroy()) continue;
      if (auto* cv = dynamic_cast<Canvas*>(k)) {
        c = cv;
      } else if (auto* gr = dynamic_cast<Graphic*>(k)) {
        takes = takes || (gr->raycastTarget && gr->enabled());
      } else if (dynamic_cast<Button*>(k) || dynamic_cast<InputField*>(k)) {
        takes = takes || k->enabled();
      }
    }
    if (takes && c && !c->worldSpace && c->enabled() && (!hit || c->sortingOrder >= hitOrder) &&
        UiGeometry::screenRect(g, area).contains(screen)) {
      hit = &g;
      hitOrder = c->sortingOrder;
    }
    for (size_t i = 0; i < g.children().size(); ++i) self(self, *g.children()[i], c);
  };
  for (size_t i = 0; i < w.roots().size(); ++i) down(down, *w.roots()[i], nullptr);
  return hit;
}

namespace {
template <class T>
T* upFind(GameObject* g) {
  for (; g; g = g->parent())
    if (auto* t = g->getComponent<T>(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}
}  // namespace

bool TapGuard::covers(GameObject* g) {
  TapGuard* guard = upFind<TapGuard>(g);
  return guard && guard->guarding();
}

void UiEvents::setFocus(InputField* f) {
  if (InputField* old = focused_.get(); old && old != f) old->focused = old->selected = false;
  focused_ = f;
  if (f && !f->focused) f->selected = !f->text.empty() && !f->edited;  // a given text starts selected
  if (f) f->focused = true;
}

void UiEvents::process(World& w, bool down, bool held, bool up, Vec2 pos, bool cancelled) {
  // Whoever is on top under the finger owns it this frame; with no finger there is
  // nothing to own (a finger that is up reaches nothing).
  GameObject* top = down || held || up ? pick(w, pos) : nullptr;
  if (down) {
    GameObject* g = top;
    overUi_ = g != nullptr;
    // A press on something just shown is nobody's: it arms nothing and reaches nothing below.
    if (TapGuard::covers(g)) g = nullptr;
    Button* b = upFind<Button>(g);
    if (b) {
      selected_ = &b->gameObject();
      if (b->interactable) {
        armed_ = b;
        b->pressed = true;
      }
    }
    InputField* f = upFind<InputField>(g);
    setFocus(f);
  }
  if (Button* a = armed_.get()) {
    // the pressed look follows the finger on and off the button
    a->pressed = !up && upFind<Button>(top) == a;
  }
  reachesWorld_ = top == nullptr && !overUi_;
  if (up) {
    Button* a = armed_.get();
    armed_.reset();
    overUi_ = false;
    if (a) {
      a->pressed = false;
      if (!cancelled && a->interactable && a->isActiveAndEnabled() && upFind<Button>(top) == a) a->click();
    }
  }
}

bool UiEvents::dispatchBack(World& w) {
  // The canvases that take back, in drawing order; the last drawn is offered it first.
  std::vector<Ref<Canvas>> takers;
  w.visit(
      [&](GameObject& g) {
        Canvas* c = g.getComponent<Canvas>();
        if (c && !c->worldSpace && c->onBack && c->isActiveAndEnabled()) takers.emplace_back(c);
      },
      false);
  std::stable_sort(takers.begin(), takers.end(),
                   [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
  for (auto it = takers.rbegin(); it != takers.rend(); ++it) {
    Canvas* c = it->get();
    if (c && c->onBack && c->onBack()) return true;
  }
  return false;
}

}  // namespace eng
