// A small scene of the drawing primitives: sprites, a line, world and screen texts, buttons.
#include <cmath>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace scenes {

namespace {

using eng::Color;
using eng::ShapeKind;
using eng::Vec2;
using eng::Vec3;

constexpr float kCameraSize = 0.85f;
constexpr unsigned kBackground = 0x15203b;
constexpr float kDiscPixels = 200;
constexpr float kDiscY = 0.22f;
constexpr float kDiscGap = 0.27f;
constexpr float kCanvasUnit = 0.001f;  // a world canvas unit is one sprite pixel

struct DiscStyle {
  const char* label;
  unsigned fill, ring;
};
constexpr DiscStyle kDiscs[] = {{"2", 0xf2a33a, 0xffe2a8}, {"4", 0x2bb3a3, 0xa6f0e6}, {"8", 0x8e5bd9, 0xd8c2ff}};

using eng::shapes::disc;

eng::Sprite discSprite(const DiscStyle& d) {
  auto sp = std::make_shared<eng::SpriteData>();
  sp->name = std::string("disc-") + d.label;
  sp->size = {kDiscPixels, kDiscPixels};
  Color fill = Color::rgb(d.fill);
  sp->shapes.push_back(disc({0, 0}, kDiscPixels - 4, fill, Color{fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f, 1}));
  sp->shapes.push_back(eng::shapes::ring({0, 0}, kDiscPixels - 24, 10, Color::rgb(d.ring, 0.9f)));
  return sp;
}

eng::Sprite roundRectSprite(std::string name, Vec2 size, float radius, Color top, Color bottom) {
  auto sp = std::make_shared<eng::SpriteData>();
  sp->name = std::move(name);
  sp->size = size;
  sp->shapes.push_back(eng::shapes::rrect({0, 0}, size, radius, top, bottom));
  return sp;
}

eng::Sprite starSprite() {
  auto sp = std::make_shared<eng::SpriteData>();
  sp->name = "star";
  sp->size = {220, 220};
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f / 2 + i * 3.14159265f / 5;
    float r = i % 2 ? 44.f : 105.f;
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  sp->shapes.push_back(eng::shapes::poly(std::move(points), Color::rgb(0xffd34d), Color::rgb(0xf08c1a)));
  sp->shapes.push_back(disc({0, 0}, 34, Color::rgb(0xfff6d8)));
  return sp;
}

// Turns its object slowly in the plane.
class Spinner : public eng::Component {
 public:
  float degreesPerSecond = 25;
  void Update() override {
    transform().localEulerAngles.z += degreesPerSecond * world().deltaTime();
    world().wantFrameIn(0);  // it turns every frame
  }
};

// Counts the clicks of the play button.
class ShowcaseMenu : public eng::Component {
 public:
  int clicks = 0;
  eng::Ref<eng::Text> clicksText;
  void onPlay() {
    ++clicks;
    world().log("Play pressed");
    if (eng::Text* t = clicksText.get()) t->text = "Clicks: " + std::to_string(clicks);
  }
};

eng::GameObject* sprite(eng::World& w, std::string name, eng::Sprite s, Vec3 at, int order) {
  eng::GameObject* g = w.create(std::move(name));
  g->transform().localPosition = at;
  auto* r = g->addComponent<eng::SpriteRenderer>();
  r->sprite = std::move(s);
  r->sortingOrder = order;
  return g;
}

eng::GameObject* uiObject(eng::GameObject* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  eng::GameObject* g = parent->createChild(std::move(name));
  g->layer = eng::kUiLayer;
  g->rect.anchorMin = g->rect.anchorMax = anchor;
  g->rect.sizeDelta = size;
  g->transform().setAnchoredPosition(pos);
  return g;
}

eng::Text* text(eng::GameObject* parent, std::string name, std::string s, Vec2 anchor, Vec2 pos, Vec2 size,
                float fontSize, Color color) {
  eng::GameObject* g = uiObject(parent, std::move(name), anchor, pos, size);
  auto* t = g->addComponent<eng::Text>();
  t->text = std::move(s);
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

eng::Button* button(eng::GameObject* parent, std::string name, std::string label, Vec2 pos, Color color) {
  const Vec2 size{560, 160};
  eng::GameObject* g = uiObject(parent, std::move(name), {0.5f, 0}, pos, size);
  auto* img = g->addComponent<eng::Image>();
  img->sprite = roundRectSprite("button", size, 70, Color::rgb(0xffffff), Color::rgb(0xc9c9c9));
  img->color = color;
  auto* b = g->addComponent<eng::Button>();
  eng::Text* t = text(g, "Text", std::move(label), {0.5f, 0.5f}, {0, 0}, size, 72, Color::rgb(0xffffff));
  t->outline = Color::rgb(0x000000, 0.35f);
  t->outlineWidth = 3;
  return b;
}

}  // namespace

// Scene 0 for now: the drawing primitives on one screen.
void buildShowcase(eng::World& w) {
  eng::GameObject* cam = w.create("Main Camera");
  cam->transform().localPosition = {0, 0, -10};
  auto* camera = cam->addComponent<eng::Camera>();
  camera->orthographicSize = kCameraSize;
  camera->background = Color::rgb(kBackground);

  sprite(w, "Tray", roundRectSprite("tray", {880, 320}, 60, Color::rgb(0x2a3a6b), Color::rgb(0x1c2850)),
         {0, kDiscY, 0}, 0);

  auto* line = w.create("Chain")->addComponent<eng::LineRenderer>();
  line->startColor = Color::rgb(0xffffff, 0.9f);
  line->endColor = Color::rgb(0x9fd8ff, 0.9f);
  line->width = 0.025f;
  line->sortingOrder = 1;
  for (int i = 0; i < 3; ++i) line->positions.push_back({(i - 1) * kDiscGap, kDiscY, 0});

  for (int i = 0; i < 3; ++i)
    sprite(w, std::string("Disc") + kDiscs[i].label, discSprite(kDiscs[i]), {(i - 1) * kDiscGap, kDiscY, 0}, 2);

  eng::GameObject* star = sprite(w, "Star", starSprite(), {0, -0.07f, 0}, 2);
  star->addComponent<Spinner>();

  // The numbers sit on the discs through a world-space canvas.
  eng::GameObject* labels = w.create("Labels");
  labels->transform().localPosition = {0, kDiscY, 0};
  labels->transform().localScale = {kCanvasUnit, kCanvasUnit, 1};
  labels->rect.sizeDelta = {880, 320};
  auto* worldCanvas = labels->addComponent<eng::Canvas>();
  worldCanvas->worldSpace = true;
  worldCanvas->sortingOrder = 3;
  for (int i = 0; i < 3; ++i) {
    eng::Text* t = text(labels, std::string("Label") + kDiscs[i].label, kDiscs[i].label, {0.5f, 0.5f},
                        {(i - 1) * kDiscGap / kCanvasUnit, 0}, {kDiscPixels, kDiscPixels}, 96, Color::rgb(0xffffff));
    t->outline = Color::rgb(0x000000, 0.4f);
    t->outlineWidth = 4;
  }

  eng::GameObject* ui = w.create("Canvas");
  ui->layer = eng::kUiLayer;
  ui->addComponent<eng::Canvas>();
  eng::GameObject* panel = ui->createChild("menuPanel");
  panel->layer = eng::kUiLayer;
  panel->rect.anchorMin = {0, 0};
  panel->rect.anchorMax = {1, 1};
  panel->rect.sizeDelta = {0, 0};
  auto* menu = panel->addComponent<ShowcaseMenu>();

  eng::Text* title = text(panel, "Title", "Chain Merge", {0.5f, 1}, {0, -230}, {1000, 170}, 120, Color::rgb(0xffffff));
  title->outline = Color::rgb(0x0a1024);
  title->outlineWidth = 6;
  text(panel, "Subtitle", "drawing showcase", {0.5f, 1}, {0, -360}, {1000, 90}, 56, Color::rgb(0x9fb4e8));
  menu->clicksText = text(panel, "ClicksText", "Clicks: 0", {0.5f, 0}, {0, 170}, {800, 90}, 56, Color::rgb(0xd7e1ff));

  eng::Button* play = button(panel, "PlayButton", "Play", {0, 560}, Color::rgb(0x3cc46b));
  eng::Ref<ShowcaseMenu> menuRef(menu);
  play->addListener([menuRef] {
    if (ShowcaseMenu* m = menuRef.get()) m->onPlay();
  });
  eng::Button* locked = button(panel, "LockedButton", "Locked", {0, 340}, Color::rgb(0x6c7aa6));
  locked->interactable = false;
}

}  // namespace scenes
