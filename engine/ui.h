// The UI model: canvases, images, texts, buttons and the currently selected object.
//
// Screen-space canvases have a reference size of 1080 x 1920 canvas units scaled
// uniformly onto the play area; (0, 0) is the play area's centre, y points up. The
// canvas itself covers the whole window (more than 1080 x 1920 units on a window of
// another shape), so an object stretched over it fills the screen; a SafeArea object
// covers the window's safe area, for what must sit at the edges of the screen. An object under a
// canvas is laid out by its RectLayout inside its parent's rectangle; its local
// position is its anchored position. A world-space canvas lays out the same way in
// its own rectangle and is then placed by its object's transform (one canvas unit is
// one local unit of the canvas object, so scale it down).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/sprite.h"

namespace eng {

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

class Canvas : public Component {
 public:
  bool worldSpace = false;
  int sortingOrder = 0;  // world-space canvases draw among sprites by this order
  void addVisibleState(VisibleHash& h) const override { h.add(worldSpace), h.add(sortingOrder); }
  // The back action, offered to the screen canvases topmost first (by sorting order,
  // then the later in the hierarchy); returns true when it took it.
  std::function<bool()> onBack;
};

// Lays its object over the safe area of the window (in place of its RectLayout); its
// parent is a screen canvas. Children anchored to its edges keep clear of notches and
// system bars, wherever those are.
class SafeArea : public Component {};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;  // blocks the pointer for whatever lies below
  void addVisibleState(VisibleHash& h) const override { h.add(color); }
};

class Image : public Graphic {
 public:
  Sprite sprite;
  bool preserveAspect = false;
  float fillAmount = 1;  // horizontal fill from the left, 0..1
  // Sizes the object's rectangle to the sprite's native size.
  void SetNativeSize();
  void addVisibleState(VisibleHash& h) const override {
    Graphic::addVisibleState(h);
    h.add(sprite.get()), h.add(preserveAspect), h.add(fillAmount);
  }
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48;  // canvas units
  bool bold = true;
  TextAlign alignment = TextAlign::Center;
  Color outline{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;
  void addVisibleState(VisibleHash& h) const override {
    Graphic::addVisibleState(h);
    h.add(text), h.add(fontSize), h.add(bold), h.add(alignment), h.add(outline), h.add(outlineWidth);
    h.add(minShrink);
  }
  float minShrink = 0.3f;  // a text too wide shrinks down to this share of its size; one line then ends in "…"
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.82f, 0.82f, 0.82f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  bool pressed = false;  // held down by the pointer right now (drawing reads it)

  void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  // Runs the click actions, as a completed tap does.
  void click();
  // The tint the drawing applies to the button's own graphic.
  Color tint() const { return !interactable ? disabledColor : pressed ? pressedColor : normalColor; }
  void addVisibleState(VisibleHash& h) const override { h.add(tint()); }
};

// Makes everything under its object ignore presses for `seconds` after the object
// becomes active, so a tap meant for what was there before does not land on it.
class TapGuard : public Component {
 public:
  float seconds = 0.35f;
  void OnEnable() override;
  // Presses are still ignored.
  bool guarding() const;
  // A press on `g` is ignored: the nearest active guard above it is still guarding.
  static bool covers(GameObject* g);

 private:
  double since_ = -1e9;
};

// An editable one-line text: focus, typing, deletion, a character limit, a placeholder.
class InputField : public Component {
 public:
  std::string text;
  int characterLimit = 0;  // in characters as a reader counts them (grapheme clusters); 0: no limit
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  bool focused = false;
  // The whole text is selected (as it is when the field takes the focus with a text
  // the player has not edited yet, a guest name): typing replaces it, a backspace
  // clears it.
  bool selected = false;
  bool edited = false;  // typed into since the last setText
  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::vector<std::function<void()>> onEmojiRefused;  // typed text held an emoji

  void Update() override;
  // Appends typed text, cut at the limit; invalid UTF-8 and control characters are
  // dropped. Text holding an emoji (no font here draws them) is refused whole, and
  // onEmojiRefused is told.
  void insert(std::string_view typed);
  // Deletes the last character (grapheme cluster).
  void backspace();
  void setText(std::string_view t);
  // The focus, and while focused the caret's blink.
  void addVisibleState(VisibleHash& h) const override;
};

// Geometry of UI objects.
struct UiGeometry {
  // The canvas an object belongs to (nearest ancestor with a Canvas), or nullptr.
  static Canvas* canvasOf(const GameObject& obj);
  // The object's rectangle in its canvas's units (y up), scale applied.
  static Rect rectInCanvas(const GameObject& obj);
  // The object's rectangle in window pixels (y down), for screen-space canvases.
  static Rect screenRect(const GameObject& obj, const Rect& playArea);
  // Canvas units per window pixel for a screen-space canvas on this play area.
  static float pixelsPerUnit(const Rect& playArea) { return playArea.w / kReferenceWidth; }
  // A rectangle of window pixels in the canvas units of a screen canvas (y up).
  static Rect toCanvas(const Rect& window, const Rect& playArea);
};

// Routes the primary pointer to its one owner of the frame, chosen top down: the
// topmost screen-canvas object under it that takes input (an advert, a panel, a
// button), or else the world below the UI (the board). A gesture whose press landed
// on the UI stays with the UI until its release. Also keeps the selected object and
// hands the back action to the topmost canvas that takes it.
class UiEvents {
 public:
  // The topmost live UI object under a window point that takes the pointer, or nullptr.
  GameObject* pick(World& w, Vec2 screen) const;
  // Feeds this frame's pointer: decides its owner; a press on a button arms it, a
  // release over the same interactable button clicks it (a cancelled one never does).
  void process(World& w, bool down, bool held, bool up, Vec2 pos, bool cancelled = false);
  // This frame's pointer is left to the world below the UI: nothing of the UI lies
  // under it, and the gesture it belongs to did not start on the UI.
  bool pointerReachesWorld() const { return reachesWorld_; }
  // Nothing of the UI takes the pointer at a window point (the world below is reachable there).
  bool reachesWorld(World& w, Vec2 screen) const { return pick(w, screen) == nullptr; }
  // Offers the back action to the active screen canvases, topmost first, until one
  // takes it; false when none did.
  bool dispatchBack(World& w);
  GameObject* selected() const { return selected_.get(); }
  void setSelected(GameObject* g) { selected_ = g; }
  InputField* focusedField() const { return focused_.get(); }
  void setFocus(InputField* f);
  bool pointerOverUi() const { return overUi_; }

 private:
  Ref<GameObject> selected_;
  Ref<Button> armed_;
  Ref<InputField> focused_;
  bool overUi_ = false;       // the gesture under way started on the UI
  bool reachesWorld_ = true;  // this frame's pointer is left to the world
};

}  // namespace eng
