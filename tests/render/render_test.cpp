// Drawing through the headless driver: sprites, lines, world and screen canvases,
// the letterbox, the caches and hostile input, checked on the pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/renderer.h"

using namespace eng;

namespace {

constexpr unsigned kBg = 0x1d2340;
constexpr unsigned kRed = 0xe0403a;
constexpr unsigned kBlue = 0x3a70e0;
constexpr unsigned kGreen = 0x40c060;

int ch(uint32_t px, int shift) { return static_cast<int>((px >> shift) & 0xff); }
int red(uint32_t px) { return ch(px, 24); }

// Whether a pixel (0xRRGGBBAA) is within `tol` of a colour (0xRRGGBB) on every channel.
bool near(uint32_t px, unsigned rgb, int tol = 3) {
  return std::abs(ch(px, 24) - static_cast<int>(rgb >> 16 & 0xff)) <= tol &&
         std::abs(ch(px, 16) - static_cast<int>(rgb >> 8 & 0xff)) <= tol &&
         std::abs(ch(px, 8) - static_cast<int>(rgb & 0xff)) <= tol;
}

Sprite discSprite() {
  auto s = std::make_shared<SpriteData>();
  s->name = "disc";
  s->size = {100, 100};
  s->pixelsPerUnit = 100;
  Shape d;
  d.kind = ShapeKind::Disc;
  d.size = {100, 100};
  s->shapes = {d};
  return s;
}

// A world with a camera two units tall and helpers to put things in it.
struct Scene {
  World w;
  Camera* cam = nullptr;
  Sprite disc = discSprite();

  Scene() {
    cam = w.create("Main Camera")->addComponent<Camera>();
    cam->orthographicSize = 1;
    cam->background = Color::rgb(kBg);
  }
  // A disc `diameter` world units across.
  SpriteRenderer* addDisc(Vec3 at, float diameter, unsigned rgb, int order = 0) {
    GameObject* g = w.create("disc");
    g->transform().localPosition = at;
    g->transform().localScale = {diameter, diameter, 1};
    auto* sr = g->addComponent<SpriteRenderer>();
    sr->sprite = disc;
    sr->color = Color::rgb(rgb);
    sr->sortingOrder = order;
    return sr;
  }
  GameObject* canvas() {
    if (!ui) {
      ui = w.create("Canvas");
      ui->addComponent<Canvas>();
    }
    return ui;
  }
  // A screen-space text of `size` canvas units at `at`.
  Text* addLabel(const std::string& s, Vec2 at, Vec2 size, float fontSize = 80) {
    GameObject* g = canvas()->createChild("label");
    g->rect.sizeDelta = size;
    g->transform().setAnchoredPosition(at);
    auto* t = g->addComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = {1, 1, 1, 1};
    return t;
  }
  GameObject* ui = nullptr;
};

// Pixels of the rectangle [x0, x1) x [y0, y1) that are not the background.
int inked(const headless::Driver& d, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += !near(d.pixel(x, y), kBg, 0);
  return n;
}

// Every pixel of the last frame, row by row.
std::vector<uint32_t> pixels(const headless::Driver& d) {
  std::vector<uint32_t> px;
  for (int y = 0; y < d.height(); ++y)
    for (int x = 0; x < d.width(); ++x) px.push_back(d.pixel(x, y));
  return px;
}

TEST(Render, DiscHasSolidCentreBlendedRimAndLeavesTheBackground) {
  Scene s;
  s.addDisc({0, 0, 0}, 0.5f, kRed);  // 240 px across at 540 x 960
  headless::Driver d(s.w, 540, 960);
  d.frame();
  d.savePng("render_disc.png");

  EXPECT_TRUE(near(d.pixel(270, 480), kRed, 0));
  EXPECT_TRUE(near(d.pixel(270 + 110, 480), kRed, 0));
  // Along the rim, at least one pixel lies strictly between the two colours.
  int between = 0;
  for (int x = 270 + 115; x < 270 + 125; ++x) {
    int r = red(d.pixel(x, 480));
    between += r > int(kBg >> 16) + 8 && r < int(kRed >> 16) - 8;
  }
  EXPECT_GE(between, 1);
  for (auto [x, y] : {std::pair{270, 480 - 125}, {270 + 125, 480}, {5, 5}, {535, 955}, {100, 200}})
    EXPECT_TRUE(near(d.pixel(x, y), kBg, 0)) << x << "," << y;
}

TEST(Render, AClipRectCutsEverythingUnderItAndNothingElse) {
  Scene s;
  // A disc under a parent that clips above y = 0; a second disc beside it, unclipped.
  GameObject* holder = s.w.create("holder");
  auto* clip = holder->addComponent<ClipRect2D>();
  clip->min = {-2, -2};
  clip->max = {2, 0};
  SpriteRenderer* cut = s.addDisc({-0.3f, 0, 0}, 0.4f, kRed);
  cut->gameObject().setParent(holder);
  s.addDisc({0.3f, 0, 0}, 0.4f, kBlue);
  headless::Driver d(s.w, 540, 960);
  d.frame();
  d.savePng("render_clip.png");
  const int left = 270 - 144, right = 270 + 144;  // the two centres, 0.3 units off at 480 px a unit
  EXPECT_TRUE(near(d.pixel(left, 480 + 40), kRed, 0));  // below the edge: drawn
  EXPECT_TRUE(near(d.pixel(left, 480 - 40), kBg, 0));   // above it: cut
  EXPECT_TRUE(near(d.pixel(right, 480 - 40), kBlue, 0));
  EXPECT_TRUE(near(d.pixel(right, 480 + 40), kBlue, 0));
}

TEST(Render, PlayAreaSetsTheScaleTheDrawingFillsTheWindowAndTheCameraMapsItsCentre) {
  Scene s;
  s.addDisc({0, 0, 0}, 0.5f, kRed);
  s.addDisc({0.3f, 0.6f, 0}, 0.2f, kBlue);
  headless::Driver d(s.w, 540, 960);
  struct Case {
    int w, h;
    Rect area;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {1080, 1920, {0, 0, 1080, 1920}},
      {1600, 900, {(1600 - 506.25f) / 2, 0, 506.25f, 900}},
      {1000, 1000, {(1000 - 562.5f) / 2, 0, 562.5f, 1000}},
      {600, 1400, {0, (1400 - 1066.67f) / 2, 600, 1066.67f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    d.resize(c.w, c.h);
    d.frame();
    d.savePng("render_fill_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    const Rect& a = s.w.viewport().playArea;
    EXPECT_NEAR(a.x, c.area.x, 0.5f);
    EXPECT_NEAR(a.y, c.area.y, 0.5f);
    EXPECT_NEAR(a.w, c.area.w, 0.5f);
    EXPECT_NEAR(a.h, c.area.h, 0.5f);

    // The red disc is centred on the play area: inside at 0.8 r, outside at 1.2 r, all four ways.
    Vec2 mid = a.center();
    EXPECT_NEAR(d.toScreen({0, 0, 0}).x, mid.x, 0.01f);
    EXPECT_NEAR(d.toScreen({0, 0, 0}).y, mid.y, 0.01f);
    float r = a.h / 8;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      EXPECT_TRUE(near(d.pixel(int(mid.x + dx * 0.8f * r), int(mid.y + dy * 0.8f * r)), kRed, 0));
      EXPECT_TRUE(near(d.pixel(int(mid.x + dx * 1.2f * r), int(mid.y + dy * 1.2f * r)), kBg, 0));
    }
    // The small blue disc is where the camera says, and the camera maps its pixel back.
    Vec2 blue = d.toScreen({0.3f, 0.6f, 0});
    EXPECT_TRUE(near(d.pixel(int(blue.x), int(blue.y)), kBlue, 0));
    Vec3 back = s.cam->ScreenToWorldPoint(blue);
    EXPECT_NEAR(back.x, 0.3f, 1e-4f);
    EXPECT_NEAR(back.y, 0.6f, 1e-4f);
    Vec3 centre = s.cam->ScreenToWorldPoint(mid);
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);

    // The drawing reaches every edge of the window: the camera's background, no band.
    for (auto [x, y] : {std::pair{1, c.h / 2}, {c.w - 2, c.h / 2}, {c.w / 2, 1}, {c.w / 2, c.h - 2}, {1, 1}})
      EXPECT_TRUE(near(d.pixel(x, y), kBg, 0)) << x << "," << y;
  }
}

TEST(Render, WorldDrawablesFollowSortingOrderThenKindThenHierarchy) {
  Scene s;
  // Red is behind by order but in front by sorting: red wins.
  s.addDisc({-0.25f, 0.5f, 0}, 0.3f, kRed, 1);
  s.addDisc({-0.25f, 0.5f, 0}, 0.3f, kBlue, 0);
  // Same order: a line covers a sprite, whatever the hierarchy says.
  GameObject* lg = s.w.create("line");
  auto* line = lg->addComponent<LineRenderer>();
  line->positions = {{-0.4f, 0, 0}, {0.4f, 0, 0}};
  line->width = 0.1f;  // 48 px
  line->startColor = Color::rgb(0xffff00);
  line->endColor = Color::rgb(0x0000ff);
  s.addDisc({0, 0, 0}, 0.3f, kGreen, 0);
  // Hierarchy decides among equals: the later green disc covers the earlier blue one.
  s.addDisc({0.25f, -0.5f, 0}, 0.3f, kBlue, 0);
  s.addDisc({0.25f, -0.5f, 0}, 0.3f, kGreen, 0);
  // A see-through polyline is equally see-through at its joint, where its pieces overlap.
  auto* glass = s.w.create("glass")->addComponent<LineRenderer>();
  glass->positions = {{-0.4f, -0.8f, 0}, {0, -0.6f, 0}, {0.4f, -0.8f, 0}};
  glass->width = 0.08f;
  glass->startColor = glass->endColor = {1, 1, 1, 0.5f};
  headless::Driver d(s.w, 540, 960);
  d.frame();
  d.savePng("render_sorting.png");

  auto at = [&](float x, float y) { Vec2 p = d.toScreen({x, y, 0}); return d.pixel(int(p.x), int(p.y)); };
  EXPECT_TRUE(near(at(-0.25f, 0.5f), kRed, 0));
  EXPECT_TRUE(near(at(0.25f, -0.5f), kGreen, 0));
  // The line's colour runs from yellow to blue over its length, round at the ends.
  uint32_t mid = at(0, 0), start = at(-0.39f, 0), end = at(0.39f, 0);
  EXPECT_FALSE(near(mid, kGreen, 40));
  EXPECT_GT(red(start), 230);
  EXPECT_LT(ch(start, 8), 40);
  EXPECT_LT(red(end), 30);
  EXPECT_GT(ch(end, 8), 220);
  EXPECT_GT(red(mid), 100);
  EXPECT_LT(red(mid), 160);
  EXPECT_TRUE(near(at(-0.4f - 0.04f, 0), 0xffff00, 8));  // inside the round cap
  EXPECT_TRUE(near(at(-0.4f - 0.04f, 0.04f), kBg, 0));   // cut off at the cap's corner
  EXPECT_TRUE(near(at(-0.2f, 0.06f), kBg, 0));           // just above the line
  const unsigned half = 0x8e91a0;                        // white at 0.5 over the background
  EXPECT_TRUE(near(at(-0.2f, -0.7f), half, 2));
  EXPECT_TRUE(near(at(0, -0.6f), half, 2));
  EXPECT_TRUE(near(at(-0.4f, -0.8f), half, 2));
}

TEST(Render, LabelsAreSharpCentredAndStayInTheirBoxes) {
  Scene s;
  Text* score = s.addLabel("Score 88", {0, 400}, {600, 120});
  Text* wide = s.addLabel("A label far too wide for its little box", {0, -400}, {300, 80}, 60);
  wide->outline = {0, 0, 0, 1};
  wide->outlineWidth = 3;
  // A block: a disc with its value on a world-space canvas, as the board makes them.
  SpriteRenderer* block = s.addDisc({0.2f, -0.1f, 0}, 0.25f, kBlue);
  GameObject* cv = block->gameObject().createChild("Canvas");
  auto* canvas = cv->addComponent<Canvas>();
  canvas->worldSpace = true;
  canvas->sortingOrder = 1;
  cv->rect.sizeDelta = {100, 100};
  cv->transform().localScale = {0.01f, 0.01f, 1};  // one disc diameter is 100 units
  GameObject* vt = cv->createChild("valueText");
  vt->rect.anchorMin = {0, 0};
  vt->rect.anchorMax = {1, 1};
  vt->rect.sizeDelta = {0, 0};
  auto* value = vt->addComponent<Text>();
  value->text = "8";
  value->fontSize = 60;
  value->color = {1, 1, 1, 1};

  headless::Driver d(s.w, 540, 960);
  d.frame();
  d.savePng("render_labels.png");
  const Rect area = s.w.viewport().playArea;

  for (Text* t : {score, wide}) {
    Rect r = UiGeometry::screenRect(t->gameObject(), area);
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y)), x1 = int(std::ceil(r.x + r.w)),
        y1 = int(std::ceil(r.y + r.h));
    SCOPED_TRACE(t->text);
    EXPECT_GT(inked(d, x0, y0, x1, y1), 200);
    // nothing in a band around the box
    EXPECT_EQ(inked(d, x0 - 30, y0 - 30, x1 + 30, y0 - 1), 0);
    EXPECT_EQ(inked(d, x0 - 30, y1 + 1, x1 + 30, y1 + 30), 0);
    EXPECT_EQ(inked(d, x0 - 30, y0, x0 - 1, y1), 0);
    EXPECT_EQ(inked(d, x1 + 1, y0, x1 + 30, y1), 0);
  }

  // The value sits on the centre of its disc, with solid glyph pixels (not blurred).
  Vec2 c = d.toScreen({0.2f, -0.1f, 0});
  double sx = 0, sy = 0;
  int n = 0, solid = 0;
  for (int y = int(c.y) - 60; y < int(c.y) + 60; ++y)
    for (int x = int(c.x) - 60; x < int(c.x) + 60; ++x) {
      uint32_t p = d.pixel(x, y);
      if (red(p) > 160) sx += x + 0.5, sy += y + 0.5, ++n;
      solid += near(p, 0xffffff, 0);
    }
  ASSERT_GT(n, 100);
  EXPECT_NEAR(sx / n, c.x, 2.0);
  EXPECT_NEAR(sy / n, c.y, 2.5);
  EXPECT_GT(solid, 60);
}

TEST(Render, TextTakesEachOfTheNineAlignments) {
  Scene s;
  Text* t = s.addLabel("Hi", {0, 0}, {600, 400});  // 300 x 200 px, 40 px text
  headless::Driver d(s.w, 540, 960);
  const Rect box = UiGeometry::screenRect(t->gameObject(), s.w.viewport().playArea);
  for (int a = 0; a < 9; ++a) {
    t->alignment = static_cast<TextAlign>(a);
    d.frame();
    SCOPED_TRACE(a);
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = int(box.y); y < int(box.y + box.h); ++y)
      for (int x = int(box.x); x < int(box.x + box.w); ++x)
        if (!near(d.pixel(x, y), kBg, 0)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GE(x1, 0);
    const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
    // horizontally the ink meets the named side (within the glyphs' side bearings) or is centred
    float inkX = ax == 0 ? x0 - box.x : ax == 1 ? box.x + box.w - (x1 + 1) : (x0 + x1 + 1) / 2.f - box.center().x;
    EXPECT_NEAR(inkX, 0, 5);
    // vertically the line box meets the side: ink starts below the ascender, ends above the descender
    float inkY = ay == 0 ? y0 - box.y : ay == 1 ? box.y + box.h - (y1 + 1) : (y0 + y1 + 1) / 2.f - box.center().y;
    EXPECT_NEAR(inkY, ay == 0 ? 8 : ay == 1 ? 10 : 0, 3.5);
  }
}

TEST(Render, TexturesAreMadeOncePerSizeAndTintAndUnchangedFramesAreNotDrawn) {
  Scene s;
  SpriteRenderer* disc = s.addDisc({0, 0, 0}, 0.46875f, kRed);
  Text* label = s.addLabel("1,024", {0, 600}, {600, 120});
  headless::Driver d(s.w, 540, 960);
  const sdl::Renderer& r = *d.renderer();
  d.frames(10);
  EXPECT_EQ(r.spriteRasterCount(), 1);
  EXPECT_EQ(r.textRasterCount(), 1);
  EXPECT_EQ(r.drawnFrameCount(), 1);  // nothing changed after the first frame

  // While the size changes, the texture of its level of sizes (a quarter of an octave)
  // is scaled down to it: a pulse through many sizes makes one per level, not one per
  // size; held still, the size gets its own texture, kept while it is in use.
  Transform& t = disc->transform();
  auto pulse = [&] {
    for (float k : {0.47f, 0.48f, 0.49f, 0.50f, 0.51f, 0.52f, 0.51f, 0.50f, 0.49f}) {
      t.localScale = {k, k, 1};
      d.frame();
    }
  };
  auto pulseHoldAndBack = [&] {
    pulse();
    d.frames(10);
    t.localScale = {0.46875f, 0.46875f, 1};
    d.frames(10);
  };
  pulseHoldAndBack();
  const int made = r.spriteRasterCount();
  EXPECT_LE(made, 4);  // nine sizes on the move: a level or two, and the sizes held still
  pulseHoldAndBack();
  EXPECT_EQ(r.spriteRasterCount(), made);  // all made before
  const int drawn = r.drawnFrameCount();
  // A move by less than a pixel changes the hash but not a single drawing call.
  t.localPosition.x += 0.0001f;
  d.frame();
  EXPECT_EQ(r.drawnFrameCount(), drawn);

  // A new colour is a new tinted texture; a fading one keeps its texture.
  disc->color = Color::rgb(0x2060c0);
  d.frame();
  EXPECT_EQ(r.spriteRasterCount(), made + 1);
  for (int i = 0; i < 5; ++i) {
    disc->color.a = 1 - i * 0.2f;
    label->color.a = 1 - i * 0.2f;
    d.frame();
  }
  EXPECT_EQ(r.spriteRasterCount(), made + 1);
  EXPECT_EQ(r.textRasterCount(), 1);
  label->text = "2,048";
  d.frames(3);
  EXPECT_EQ(r.textRasterCount(), 2);
}

TEST(Render, ChangesFarApartAreDrawnAreaByAreaAndTheFrameIsTheWholeOne) {
  // Two small discs at the top and the bottom change colour over a large one between
  // them: two areas, not the box around both, and the picture of a full drawing. The
  // top one overlaps a turned disc that sticks out over the edge, which its area takes
  // whole (as far as the output goes).
  auto build = [](Scene& s, unsigned top, unsigned bottom) {
    s.addDisc({0, 0, 0}, 1.0f, kGreen);
    s.addDisc({0.56f, 0.8f, 0}, 0.3f, kBlue)->transform().localEulerAngles = {0, 0, 30};
    return std::pair{s.addDisc({0.35f, 0.8f, 0}, 0.15f, top), s.addDisc({0.2f, -0.8f, 0}, 0.15f, bottom)};
  };
  Scene s;
  auto [top, bottom] = build(s, kRed, kBlue);
  headless::Driver d(s.w, 540, 960);
  d.frame();
  top->color = Color::rgb(kBlue);
  bottom->color = Color::rgb(kRed);
  d.frame();
  const std::vector<sdl::Renderer::Area>& areas = d.renderer()->lastDrawnAreas();
  ASSERT_EQ(areas.size(), 2u);
  const sdl::Renderer::Area all = d.renderer()->lastDrawnArea();
  long drawn = 0;
  for (const auto& a : areas) drawn += static_cast<long>(a.w) * a.h;
  EXPECT_LT(drawn * 4, static_cast<long>(all.w) * all.h);

  Scene fresh;
  build(fresh, kBlue, kRed);
  headless::Driver whole(fresh.w, 540, 960);
  whole.frame();
  EXPECT_EQ(pixels(d), pixels(whole));
}

TEST(Render, BakedTintsDrawWhatTintingWhileDrawingDraws) {
  // Tinted discs at rest, one half transparent, and a label; drawn with the tints baked
  // into the textures, and tinted by the renderer while drawn.
  Scene s;
  s.addDisc({-0.3f, 0.2f, 0}, 0.4731f, kRed);
  s.addDisc({0.25f, 0.1f, 0}, 0.3377f, 0x2080e0)->color.a = 0.6f;
  s.addDisc({0, -0.4f, 0}, 0.61f, 0x20c060);
  s.addLabel("2,048", {0, -600}, {600, 120});
  headless::Driver d(s.w, 540, 960);
  auto capture = [&] { return pixels(d); };
  d.frames(2);
  std::vector<uint32_t> fast = capture();
  d.setRenderOptions({true, false, true, true});
  d.frames(2);
  std::vector<uint32_t> plain = capture();
  int most = 0;
  for (size_t i = 0; i < fast.size(); ++i)
    for (int k = 0; k < 32; k += 8)
      most = std::max(most, std::abs(static_cast<int>(fast[i] >> k & 0xff) - static_cast<int>(plain[i] >> k & 0xff)));
  EXPECT_LE(most, 2);  // the blend's own rounding
}

TEST(Render, ButtonAndImageLooksShowOnThePixels) {
  Scene s;
  GameObject* b = s.canvas()->createChild("button");
  b->rect.sizeDelta = {400, 200};
  b->transform().setAnchoredPosition({0, 300});
  auto* img = b->addComponent<Image>();
  img->color = {1, 1, 1, 1};
  auto* button = b->addComponent<Button>();
  GameObject* bar = s.canvas()->createChild("bar");
  bar->rect.sizeDelta = {800, 100};
  bar->transform().setAnchoredPosition({0, -300});
  auto* fill = bar->addComponent<Image>();
  fill->color = Color::rgb(kGreen);
  fill->sprite = s.disc;  // stretched into an ellipse
  fill->fillAmount = 0.5f;

  headless::Driver d(s.w, 540, 960);
  const Rect area = s.w.viewport().playArea;
  Vec2 at = UiGeometry::screenRect(*b, area).center();
  Rect barRect = UiGeometry::screenRect(*bar, area);
  Vec2 barMid = barRect.center();

  struct Look {
    const char* name;
    bool press, interactable;
    unsigned rgb;
  } looks[] = {
      {"normal", false, true, 0xffffff},
      {"pressed", true, true, 0xd1d1d1},
      {"disabled", false, false, 0x676a75},  // 0.6 grey at 0.6 alpha over the background
  };
  std::vector<uint32_t> seen;
  for (const Look& l : looks) {
    SCOPED_TRACE(l.name);
    button->interactable = l.interactable;
    if (l.press) d.press(at);
    d.frame();
    d.savePng(std::string("render_button_") + l.name + ".png");
    seen.push_back(d.pixel(int(at.x), int(at.y)));
    EXPECT_TRUE(near(seen.back(), l.rgb, 3)) << std::hex << seen.back();
    if (l.press) d.release();
    d.frame();
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[0], seen[2]);

  // Half filled: the left of the stretched disc shows, the right does not.
  EXPECT_TRUE(near(d.pixel(int(barMid.x - barRect.w * 0.25f), int(barMid.y)), kGreen, 0));
  EXPECT_TRUE(near(d.pixel(int(barMid.x - 2), int(barMid.y)), kGreen, 0));
  EXPECT_TRUE(near(d.pixel(int(barMid.x + 2), int(barMid.y)), kBg, 0));
  EXPECT_TRUE(near(d.pixel(int(barMid.x + barRect.w * 0.25f), int(barMid.y)), kBg, 0));
}

TEST(Render, HostileInputDrawsWithoutHarm) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Scene s;
  Text* bad = s.addLabel("ok \xff\xfe \xc3 \xed\xa0\x80 end", {0, 800}, {900, 120});
  const std::string texts[] = {"",
                               "\n\n\n",
                               std::string(100000, 'W'),
                               std::string("nul\0inside", 10),
                               "\xf0\x9f\x99\x82 \xe2\x82\xac",
                               "\xf4\x90\x80\x80\xc0\xaf",
                               "tab\tand\rreturn\x7f"};
  for (const std::string& t : texts) s.addLabel(t, {0, 0}, {500, 100});
  for (float fs : {0.f, -5.f, nan, inf, 1e9f, 0.5f}) s.addLabel("size", {0, -200}, {500, 100}, fs);
  for (Vec2 size : {Vec2{0, 0}, Vec2{-100, -50}, Vec2{nan, 10}, Vec2{1e9f, 1e9f}}) {
    Text* t = s.addLabel("box", {0, -400}, size);
    t->outline = {0, 0, 0, 1};
    t->outlineWidth = 1e6f;
  }
  GameObject* nanUi = s.canvas()->createChild("nanImage");
  nanUi->transform().localPosition = {nan, inf, 0};
  nanUi->addComponent<Image>()->sprite = s.disc;

  // Sprites with no picture, no size, bad numbers and degenerate shapes.
  auto odd = std::make_shared<SpriteData>();
  odd->size = {50, 50};
  auto shape = [](ShapeKind k, std::vector<Vec2> pts = {}, Vec2 size = {}, float thickness = 0) {
    Shape sh;
    sh.kind = k;
    sh.points = std::move(pts);
    sh.size = size;
    sh.thickness = thickness;
    return sh;
  };
  Shape poly2 = shape(ShapeKind::Polygon, {{0, 0}, {1, 1}});
  Shape nanLine = shape(ShapeKind::Line, {{0, 0}, {nan, 3}}, {}, 4);
  Shape emptyLine = shape(ShapeKind::Line, {}, {}, 4);
  Shape fatRing = shape(ShapeKind::Ring, {}, {40, 40}, 500);
  Shape badRect = shape(ShapeKind::RoundRect, {}, {30, 20});
  badRect.radius = -9;
  Shape badText = shape(ShapeKind::Text);
  badText.text = "\xff\xfe";
  badText.fontSize = 20;
  Shape hugeText = shape(ShapeKind::Text);
  hugeText.text = std::string(5000, 'M');
  hugeText.fontSize = 400;
  odd->shapes = {poly2, nanLine, emptyLine, fatRing, badRect, badText, hugeText};
  auto flat = std::make_shared<SpriteData>();
  flat->size = {0, -3};
  auto noUnits = std::make_shared<SpriteData>(*odd);
  noUnits->pixelsPerUnit = 0;
  struct Odd {
    Sprite sprite;
    Vec3 pos, scale, euler;
  } odds[] = {
      {nullptr, {0, 0, 0}, {1, 1, 1}, {}},
      {odd, {0, 0, 0}, {1, 1, 1}, {0, 0, 33}},
      {odd, {nan, 0, 0}, {1, 1, 1}, {}},
      {odd, {0, 0, 0}, {1e9f, 1e9f, 1}, {}},
      {odd, {0, 0, 0}, {1e5f, 1e5f, 1}, {0, 0, 10}},
      {odd, {0, 0, 0}, {0, 0, 1}, {}},
      {odd, {0.1f, 0.1f, 0}, {-1, 1, 1}, {}},
      {odd, {0, 0, 0}, {inf, 1, 1}, {}},
      {flat, {0, 0, 0}, {1, 1, 1}, {}},
      {noUnits, {0, 0, 0}, {1, 1, 1}, {}},
  };
  for (const Odd& o : odds) {
    GameObject* g = s.w.create("odd");
    g->transform().localPosition = o.pos;
    g->transform().localScale = o.scale;
    g->transform().localEulerAngles = o.euler;
    g->addComponent<SpriteRenderer>()->sprite = o.sprite;
  }
  for (float width : {0.f, -1.f, nan, 1e9f, 1e-5f}) {
    auto* lr = s.w.create("line")->addComponent<LineRenderer>();
    lr->positions = {{0, 0, 0}, {0, 0, 0}, {1, nan, 0}};
    lr->width = width;
    auto* lr2 = s.w.create("line")->addComponent<LineRenderer>();
    lr2->positions = {{-1e8f, 0, 0}, {1e8f, 1, 0}};
    lr2->width = width;
  }

  headless::Driver d(s.w, 540, 960);
  d.frames(3);
  s.cam->orthographicSize = 0;
  d.frame();
  s.cam->orthographicSize = nan;
  d.frame();
  s.cam->orthographicSize = 1;
  d.frames(2);
  d.savePng("render_hostile.png");

  // The broken bytes became '?' and the label still drew inside its box.
  Rect r = UiGeometry::screenRect(bad->gameObject(), s.w.viewport().playArea);
  EXPECT_GT(inked(d, int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h)), 300);

  // Without any camera the world is skipped and the UI still draws.
  s.w.destroy(&s.cam->gameObject());
  d.frames(2);
  EXPECT_GT(inked(d, int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h)), 300);
}

TEST(Render, ARasterBudgetHoldsEveryFrameAndThePictureBecomesTheExactOne) {
  // Discs of a few sizes and a label: what the first frame of a screen rasterises.
  struct Budgeted : Scene {
    SpriteRenderer* big;
    Budgeted() {
      addDisc({-0.25f, 0.5f, 0}, 0.5f, kRed);
      addDisc({0.3f, 0.5f, 0}, 0.3f, kBlue);
      big = addDisc({0, -0.2f, 0}, 0.8f, kGreen);
      addDisc({-0.45f, -0.85f, 0}, 0.06f, kBlue);
      addLabel("Great merge", {0, -750}, {800, 140}, 90);
    }
  };
  Budgeted exact;
  headless::Driver de(exact.w, 540, 960);
  de.frame();
  const std::vector<uint32_t> want = pixels(de);
  const long whole = de.renderer()->lastRasterWork().texels;
  ASSERT_EQ(de.renderer()->lastRasterWork().pending, 0);
  const long label = static_cast<long>(de.renderer()->lastTexts().at(0).drawnW) * de.renderer()->lastTexts().at(0).drawnH;

  // A budget of many rows a frame, and one of less than a row: then each frame makes
  // one row, or the one text, and no more.
  for (long budget : {20000L, 100L}) {
    SCOPED_TRACE(budget);
    Budgeted s;
    headless::Driver d(s.w, 540, 960);
    sdl::Renderer::Options o;
    o.rasterBudget = budget;
    d.setRenderOptions(o);
    const sdl::Renderer& r = *d.renderer();
    d.frame();
    // Nothing is blank meanwhile: the discs and the label show from the first frame.
    EXPECT_GT(r.lastRasterWork().pending, 0);
    for (auto [x, y, rgb] : {std::tuple{150, 240, kRed}, {414, 240, kBlue}, {270, 576, kGreen}})
      EXPECT_TRUE(near(d.pixel(x, y), rgb, 6)) << x << "," << y;
    EXPECT_GT(inked(d, 70, 820, 470, 890), 1000);
    // The world is asked for the frames that finish the work.
    EXPECT_EQ(s.w.nextDue(), 0.0);
    long made = r.lastRasterWork().texels, standIns = r.lastRasterWork().standInTexels;
    int frames = 1;
    constexpr long kWidestRow = 400;  // the big disc's
    for (; (r.lastRasterWork().pending > 0 || r.lastRasterWork().held > 0) && frames < 3000; ++frames) {
      d.frame();
      EXPECT_LE(r.lastRasterWork().texels, std::max(budget + kWidestRow, label));
      made += r.lastRasterWork().texels;
      standIns += r.lastRasterWork().standInTexels;
    }
    EXPECT_EQ(r.lastRasterWork().pending, 0);
    EXPECT_GT(frames, 5);
    // the stand-ins' frame and the exact one: the pictures turned exact together (or,
    // made over longer, each time the wait ran out)
    if (frames <= sdl::Renderer::kLongestWait) EXPECT_EQ(r.drawnFrameCount(), 2);
    else EXPECT_LE(r.drawnFrameCount(), 2 + frames / sdl::Renderer::kLongestWait);
    EXPECT_EQ(made, whole);         // nothing made twice
    EXPECT_LE(standIns, whole / 8);  // the stand-ins cost little
    EXPECT_EQ(pixels(d), want);     // exactly what the renderer without a budget drew
    // Done: nothing more is drawn, and the world may sleep.
    const int drawn = r.drawnFrameCount();
    d.frames(3);
    EXPECT_EQ(r.drawnFrameCount(), drawn);
    EXPECT_GT(s.w.nextDue(), 0.0);

    // A size on the move is drawn from the texture of the size it had, with no raster
    // of its own while that one is near (a pop passes its sizes in a few frames); far
    // larger, it gets one.
    s.big->transform().localScale = {0.83f, 0.83f, 1};
    d.frame();
    EXPECT_EQ(r.lastRasterWork().standInTexels, 0);
    EXPECT_EQ(r.lastRasterWork().texels, 0);
    EXPECT_TRUE(near(d.pixel(270, 576), kGreen, 6));
    s.big->transform().localScale = {1.6f, 1.6f, 1};
    d.frame();
    EXPECT_GT(r.lastRasterWork().texels, 0);
    EXPECT_TRUE(near(d.pixel(270, 576), kGreen, 6));
  }
}

TEST(Render, WithoutStandInsWhatIsNotMadeIsLeftOutUntilThePictureIsWhole) {
  // Behind a loading screen: past the budget nothing is drawn from a stand-in, the
  // work goes on frame by frame, and the picture it ends with is the exact one.
  struct Two : Scene {
    Two() {
      addDisc({-0.25f, 0.5f, 0}, 0.5f, kRed);
      addDisc({0.3f, -0.3f, 0}, 0.6f, kBlue);
      addLabel("Great merge", {0, -750}, {800, 140}, 90);
    }
  };
  Two exact;
  headless::Driver de(exact.w, 540, 960);
  de.frame();
  const std::vector<uint32_t> want = pixels(de);

  Two s;
  headless::Driver d(s.w, 540, 960);
  sdl::Renderer::Options o;
  o.rasterBudget = 20000;
  o.standIns = false;
  d.setRenderOptions(o);
  const sdl::Renderer& r = *d.renderer();
  d.frame();
  EXPECT_GT(r.lastRasterWork().pending, 0);
  EXPECT_EQ(r.lastRasterWork().standInTexels, 0);
  EXPECT_NE(pixels(d), want);
  EXPECT_EQ(s.w.nextDue(), 0.0);  // the frames that finish it are asked for
  int frames = 1;
  for (; r.lastRasterWork().pending > 0 && frames < 3000; ++frames) {
    d.frame();
    EXPECT_EQ(r.lastRasterWork().standInTexels, 0);
    EXPECT_EQ(r.lastRasterWork().held, 0);  // nothing shown meanwhile waits for the rest
  }
  EXPECT_GT(frames, 3);
  EXPECT_EQ(pixels(d), want);
}

TEST(Render, WhatIsSwitchedOffIsMadeAheadOnTheBudgetAndShowsWithNothingToMake) {
  // A pop-up switched off in the world, which shows with another of its pictures, a
  // panel switched off on the canvas with a picture and a label, likely to show soon,
  // and one that may show some day, beside a disc on show.
  struct Hiding : Scene {
    SpriteRenderer* pop;
    GameObject* popUp;
    GameObject* panel;
    GameObject* later;
    Sprite other = discSprite();
    Hiding() {
      addDisc({0, 0.5f, 0}, 0.4f, kBlue);
      pop = addDisc({0, -0.3f, 0}, 0.5f, kRed);
      pop->upcoming = {disc, other};
      popUp = &pop->gameObject();
      popUp->setActive(false);
      panel = canvas()->createChild("panel");
      panel->rect.sizeDelta = {600, 300};
      panel->transform().setAnchoredPosition({0, -650});
      auto* card = panel->addComponent<Image>();
      card->sprite = disc;
      card->color = Color::rgb(kGreen);
      GameObject* label = panel->createChild("label");
      label->rect.sizeDelta = {500, 120};
      auto* t = label->addComponent<Text>();
      t->text = "Well done";
      t->fontSize = 70;
      t->color = {1, 1, 1, 1};
      panel->setActive(false);
      panel->showsSoon = 1;
      later = canvas()->createChild("later");
      later->rect.sizeDelta = {800, 800};
      later->addComponent<Image>()->sprite = discSprite();
      later->setActive(false);
    }
    // The pop-up bursts in: a tenth larger in its first frame, a size never seen, and
    // back at its size in the third.
    void show() {
      pop->sprite = other;
      burst(0);
      popUp->setActive(true);
      panel->setActive(true);
    }
    void burst(int frame) {
      const float k = 0.5f * (1 + 0.05f * static_cast<float>(std::max(0, 2 - frame)));
      popUp->transform().localScale = {k, k, 1};
    }
  };
  Hiding exact;
  exact.show();
  exact.burst(2);
  headless::Driver de(exact.w, 540, 960);
  de.frames(10);  // settled: what is switched on may be drawn as on the move in its first frames

  Hiding s;
  headless::Driver d(s.w, 540, 960);
  sdl::Renderer::Options o;
  o.rasterBudget = 20000;
  d.setRenderOptions(o);
  const sdl::Renderer& r = *d.renderer();
  int frames = 0;
  // The renderer asks for frames while it makes what is likely to show soon, then lets
  // the loop sleep: the panel that may show some day is not worth frames of its own.
  do {
    d.frame();
    EXPECT_LE(r.lastRasterWork().texels, o.rasterBudget + 400);
  } while (s.w.nextDue() == 0 && ++frames < 500);
  EXPECT_GT(frames, 3);
  EXPECT_LT(frames, 60);
  d.frames(200);
  EXPECT_GT(s.w.nextDue(), 0.0);

  // Switched on, they show from their first frame with nothing to make for them (what
  // the frames leave goes on to the other panel), and exact once their entrance is over.
  s.show();
  for (int i = 0; i < 10; ++i) {
    s.burst(i);
    d.frame();
    EXPECT_EQ(r.lastRasterWork().standInTexels, 0);
    EXPECT_EQ(r.lastRasterWork().pending, 0);
  }
  EXPECT_EQ(pixels(d), pixels(de));
  // The other one was made only in the frames drawn anyway: not all of it yet.
  s.later->setActive(true);
  d.frame();
  EXPECT_GT(r.lastRasterWork().standInTexels, 0);
}

TEST(Render, SeveralDriversShareSdl) {
  World a, b;
  a.create("cam")->addComponent<Camera>()->background = Color::rgb(kRed);
  b.create("cam")->addComponent<Camera>()->background = Color::rgb(kBlue);
  auto first = std::make_unique<headless::Driver>(a, 90, 160);
  {
    headless::Driver second(b, 90, 160);
    second.frame();
    EXPECT_TRUE(near(second.pixel(45, 80), kBlue, 0));
  }
  first->frame();
  EXPECT_TRUE(near(first->pixel(45, 80), kRed, 0));
  EXPECT_EQ(first->pixel(-1, 0), 0u);
  EXPECT_EQ(first->pixel(0, 160), 0u);
  first.reset();
  headless::Driver again(a, 90, 160);
  again.frame();
  EXPECT_TRUE(near(again.pixel(45, 80), kRed, 0));
}

}  // namespace

// One pass of the main loop (sdl::FrameStep) into a software renderer.
namespace {

struct Output {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Output() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

}  // namespace

TEST(FrameStep, APassSplitAfterALongPartGoesOnWhereItStoppedWithTheClockStill) {
  World w(1);
  int loads = 0;
  w.registerScene(0, [&loads](World& world) {
    ++loads;
    world.create("Main Camera")->addComponent<Camera>()->orthographicSize = 1;
    world.create("disc")->addComponent<SpriteRenderer>()->sprite = discSprite();
  });
  Output out;
  ASSERT_NE(out.renderer, nullptr);
  sdl::Renderer draw(out.renderer);
  sdl::FrameStep pass(w, draw, out.renderer);
  pass.splitPassAfterMs = 1e-9;  // every part takes longer than that
  w.loadSceneNow(0);
  w.loadScene(0);  // asked again: it runs at the end of the first frame

  struct Part {
    bool presented;
    int loads;
    double time;
  };
  // the step; the drawing (a scene load is waiting, so the end waits as well); the end
  const Part parts[] = {{false, 1, 0.05}, {true, 1, 0.05}, {false, 2, 0.05}};
  for (const Part& want : parts) {
    const sdl::FrameStep::Result r = pass.run(0.05, false);
    EXPECT_EQ(r.presented, want.presented);
    EXPECT_EQ(loads, want.loads);
    EXPECT_DOUBLE_EQ(w.time(), want.time);
    EXPECT_EQ(r.idle, 0.0);  // the rest of the pass comes at once
  }

  // Not split, a pass is the three parts at once, and the clock goes on.
  pass.splitPassAfterMs = 0;
  w.loadScene(0);
  const sdl::FrameStep::Result r = pass.run(0.025, true);
  EXPECT_TRUE(r.presented);
  EXPECT_EQ(loads, 3);
  EXPECT_DOUBLE_EQ(w.time(), 0.075);
}
