/*
 * Builds the game's sprites as lists of vector shapes: a few point generators and the engine's
 * shape helpers feed make(), which wraps the list with a name, a canvas size and a scale.
 * Coordinates are pixels from the canvas centre with y pointing up, and a later shape in a list
 * covers the earlier ones, so the order in each list matters. The block, blast, hint, board and
 * touch sprites sit in function statics, built on first call and shared afterwards. The praise
 * words, icons, interface pieces, title and mascot parts are built anew on each call, so a caller
 * that wants to reuse one has to keep it.
 */
#include "scenes/art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/strings.h"
#include "engine/unicode.h"
#include "scenes/layout.h"
#include "scenes/palette.h"

namespace art {

using eng::Color;
using eng::Shape;
using eng::ShapeKind;
using eng::Sprite;
using eng::SpriteData;
using eng::Vec2;

namespace {

// Pixels per world unit of the world sprites: blocks are drawn at twice their
// on-screen size at 540 x 960 so that big windows stay sharp.
constexpr float kPpu = 2000;
// The block diameter in sprite pixels: a canvas of this size at kPpu comes out exactly
// kBlockDiameter wide in the world, and the block effects below are sized as multiples of it.
constexpr float kDiscPx = layout::kBlockDiameter * kPpu;
constexpr float kPi = std::numbers::pi_v<float>;

// An opaque grey unless `a` is given; both values run from 0 to 1.
Color grey(float v, float a = 1) {
  return {v, v, v, a};
}

using namespace eng::shapes;

// Points of an ellipse, turned by `angle` degrees.
std::vector<Vec2> ellipse(Vec2 c, float rx, float ry, float angle = 0, int n = 40) {
  // Each point is stretched along the ellipse's own axes, then turned, then moved to `c`, so `rx`
  // and `ry` are measured before the turn. A positive angle turns counterclockwise: at 90 degrees
  // the point (rx, 0) lands at (0, rx).
  std::vector<Vec2> pts;
  float ca = std::cos(angle * kPi / 180), sa = std::sin(angle * kPi / 180);
  for (int i = 0; i < n; ++i) {
    // `kPi` comes first, so the whole product is a float and `i / n` is never an integer division.
    float t = 2 * kPi * i / n;
    float x = rx * std::cos(t), y = ry * std::sin(t);
    pts.push_back({c.x + x * ca - y * sa, c.y + x * sa + y * ca});
  }
  // The list stays open: its last point is one step short of the first. That suits a filled
  // polygon, but an outline drawn as a line has to append the first point, as mascotBody() does.
  return pts;
}

// A four-pointed sparkle.
std::vector<Vec2> sparkle(Vec2 c, float r) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 8; ++i) {
    // Steps of 45 degrees: even points are the tips on the axes, odd points the waists on the
    // diagonals. With r = 30 the tips lie 30 pixels out and the waists 8.4.
    float t = kPi / 2 * i / 2.0f;
    float rr = i % 2 == 0 ? r : r * 0.28f;
    pts.push_back({c.x + rr * std::cos(t), c.y + rr * std::sin(t)});
  }
  return pts;
}

// Points of a heart of about `w` pixels across.
std::vector<Vec2> heartPoints(Vec2 c, float w) {
  std::vector<Vec2> pts;
  // The curve below is 32 units wide, so dividing by 34 keeps the heart a little narrower than
  // `w`: for w = 110, k is about 3.24 and the width about 104.
  float k = w / 34;
  for (int i = 0; i < 48; ++i) {
    float t = 2 * kPi * i / 48;
    // The exponent is a whole number, so a negative sine is a valid base and keeps its sign, which
    // gives the left half of the heart.
    float x = 16 * std::pow(std::sin(t), 3.f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The raw curve runs from -17 at the point to about 12 at the lobes; adding 2 makes that -15
    // to 14, so the heart sits nearly centred on `c`.
    pts.push_back({c.x + x * k, c.y + (y + 2) * k});
  }
  return pts;
}

// Scales first and shifts afterwards, so `off` is in final pixels and is not multiplied by `k`.
// The points are taken by value: a caller's list stays as it was and can be scaled again for
// another shape.
std::vector<Vec2> scaled(std::vector<Vec2> pts, float k, Vec2 off = {}) {
  for (auto& p : pts) p = {p.x * k + off.x, p.y * k + off.y};
  return pts;
}

// Every call allocates a new sprite, even for a name used before. `size` is in pixels and `ppu`
// turns it into units: 64 pixels at 2000 are 0.032 units, while a scale of 1 makes a pixel a unit.
// The names of the sized icons and interface pieces leave out size and colours, so a name alone
// does not tell two of them apart.
Sprite make(std::string name, Vec2 size, float ppu, std::vector<Shape> shapes) {
  auto d = std::make_shared<SpriteData>();
  d->name = std::move(name);
  d->size = size;
  d->pixelsPerUnit = ppu;
  d->shapes = std::move(shapes);
  return d;
}

}  // namespace

// The brighter inner disc is moved up 5 pixels, so the darker outer one shows as a wider crescent
// below than above and the block looks lit from the top.
Sprite blockDisc() {
  static const Sprite s =
      make("block.disc", {kDiscPx, kDiscPx}, kPpu,
           {disc({0, 0}, kDiscPx, grey(1), grey(0.66f)), disc({0, 5}, kDiscPx * 0.86f, grey(1), grey(0.84f))});
  return s;
}

// Has the same canvas as blockDisc(), so the two line up when drawn at the same place and scale;
// apart from the rim and the two highlights it is transparent and lets the disc show.
Sprite blockRim() {
  static const Sprite s =
      make("block.rim", {kDiscPx, kDiscPx}, kPpu,
           {ring({0, 0}, kDiscPx - 2, 6, {0.05f, 0.06f, 0.15f, 0.35f}),
            poly(ellipse({-10, kDiscPx * 0.27f}, kDiscPx * 0.28f, kDiscPx * 0.1f, 8), {1, 1, 1, 0.34f}),
            disc({kDiscPx * 0.25f, kDiscPx * 0.22f}, 14, {1, 1, 1, 0.4f})});
  return s;
}

// The ring is half a block wide, so it needs a scale of 2 to reach the block's edge.
Sprite blockPulse() {
  constexpr float d = kDiscPx / 2;
  static const Sprite s = make("block.pulse", {d + 4, d + 4}, kPpu, {ring({0, 0}, d, 2.5f, {1, 1, 1, 0.4f})});
  return s;
}

// The canvas is a quarter wider than the block, which leaves room for the two rings around the
// disc.
Sprite blockHint() {
  constexpr float d = kDiscPx * 1.25f;
  static const Sprite s = make("block.hint", {d, d}, kPpu,
                               {ring({0, 0}, d - 8, 14, {1, 1, 1, 0.45f}), ring({0, 0}, d - 30, 8, {1, 1, 1, 0.25f})});
  return s;
}

// The faint ring is the larger of the two, so the selection colour softens outwards.
Sprite blockSelection() {
  constexpr float d = kDiscPx * 1.2f;
  static const Sprite s = make(
      "block.selection", {d, d}, kPpu,
      {ring({0, 0}, d - 6, 6, palette::kSelection.withAlpha(0.5f)), ring({0, 0}, d - 20, 14, palette::kSelection)});
  return s;
}

// The discs go from the largest and faintest to the smallest and brightest; in another order the
// big one would cover the hot core.
Sprite blastFlash() {
  constexpr float d = kDiscPx * 1.3f;
  static const Sprite s = make("blast.flash", {d, d}, kPpu,
                               {disc({0, 0}, d, palette::kBlastOuter.withAlpha(0.55f)),
                                disc({0, 0}, d * 0.72f, palette::kBlastHot), disc({0, 0}, d * 0.42f, grey(1))});
  return s;
}

Sprite blastRing() {
  constexpr float d = kDiscPx;
  static const Sprite s =
      make("blast.ring", {d + 4, d + 4}, kPpu,
           {ring({0, 0}, d, 14, palette::kBlastHot), ring({0, 0}, d - 14, 6, grey(1, 0.8f))});
  return s;
}

Sprite blastSpark() {
  static const Sprite s = make("blast.spark", {64, 64}, kPpu,
                               {poly(sparkle({0, 0}, 30), palette::kBlastHot), disc({0, 0}, 16, grey(1))});
  return s;
}

Sprite hintFinger() {
  // A light ring round the pressed block's number, and a finger whose tip touches it
  // from the lower right, so the number stays readable.
  Color skin = palette::kHintFinger, edge = palette::kHintFingerEdge;
  // Each edge shape is 14 pixels wider than its skin twin (74 and 60, 120 and 106), which leaves a
  // 7 pixel outline on each side. The fingertip is centred about 79 pixels from the middle and its
  // outline has a radius of 37, so some 42 pixels around the number stay free.
  static const Sprite s = make(
      "hint.finger", {400, 400}, kPpu,
      {ring({0, 0}, 150, 10, grey(1, 0.9f)), ring({0, 0}, 172, 6, edge.withAlpha(0.5f)),
       line({{58, -58}, {150, -170}}, 74, edge), disc({150, -172}, 120, edge),
       line({{58, -58}, {150, -170}}, 60, skin), disc({150, -172}, 106, skin),
       disc({56, -56}, 74, edge), disc({56, -56}, 60, skin), rrect({50, -48}, {24, 18}, 7, grey(0.86f))});
  return s;
}

Sprite hintDot() {
  static const Sprite s = make("hint.dot", {40, 40}, kPpu, {disc({0, 0}, 34, grey(1, 0.9f)), ring({0, 0}, 36, 4, palette::kHintFingerEdge)});
  return s;
}

Sprite backdrop() {
  // Drawn at a quarter of the block resolution: it is soft all over.
  constexpr float ppu = 500;
  // The camera size counts as half the view's height, so twice it is the full height and 9/16 of
  // that the width of a portrait screen. The 8 extra pixels let the picture reach 4 pixels past
  // the view on each side.
  Vec2 size{layout::kCameraSize * 2 * 9 / 16 * ppu + 8, layout::kCameraSize * 2 * ppu + 8};
  std::vector<Shape> shapes{rrect({0, 0}, size, 0, palette::kBackgroundTop, palette::kBackground)};
  struct Dot {
    float x, y, d, a;
  };
  // Positions are fractions of the canvas measured from its centre, so the dots keep their places
  // when the camera size changes; diameters are plain pixels at this sprite's own scale, where 90
  // pixels are 0.18 units.
  const Dot dots[] = {{-0.36f, 0.36f, 90, 0.05f}, {0.4f, 0.3f, 60, 0.06f},   {0.3f, -0.25f, 120, 0.04f},
                      {-0.42f, -0.3f, 70, 0.05f}, {-0.1f, 0.44f, 30, 0.08f}, {0.44f, -0.44f, 40, 0.07f},
                      {-0.25f, -0.46f, 24, 0.1f}, {0.12f, -0.4f, 16, 0.12f}, {-0.45f, 0.05f, 20, 0.1f},
                      {0.46f, 0.02f, 28, 0.08f}};
  for (const Dot& d : dots) shapes.push_back(disc({d.x * size.x, d.y * size.y}, d.d, {0.6f, 0.7f, 1, d.a}));
  static const Sprite s = make("backdrop", size, ppu, std::move(shapes));
  return s;
}

Sprite previewSlot() {
  // The 24 extra pixels leave a gap of 12 all round a block drawn at the preview scale.
  constexpr float d = kDiscPx * layout::kPreviewScale + 24;
  std::vector<Shape> shapes{disc({0, 0}, d, palette::kBoardCell.withAlpha(0.55f))};
  for (int i = 0; i < 16; ++i) {
    // Sixteen dashes start 22.5 degrees apart and each covers 11.25, so dashes and gaps are
    // equally long. Each dash is a straight chord, short enough to pass for an arc.
    float t0 = 2 * kPi * i / 16, t1 = t0 + kPi / 16;
    shapes.push_back(line({{d / 2 * std::cos(t0), d / 2 * std::sin(t0)}, {d / 2 * std::cos(t1), d / 2 * std::sin(t1)}},
                          5, palette::kPanelEdge));
  }
  // The dashes are 5 pixels thick and centred on the circle, so they reach 2.5 pixels beyond it;
  // the canvas allows 4.
  static const Sprite s = make("preview.slot", {d + 8, d + 8}, kPpu, std::move(shapes));
  return s;
}

Sprite boardBackdrop() {
  // The three layers are a shadow moved down, the edge colour and the board itself. The board is
  // 14 pixels smaller than the edge layer both ways, which leaves a 7 pixel frame on each side.
  Vec2 size{layout::kBoardWidth * kPpu, layout::kBoardHeight * kPpu};
  static const Sprite s = make("board", size, kPpu,
                               {rrect({0, -10}, size - Vec2{0, 10}, 70, {0, 0, 0.05f, 0.35f}),
                                rrect({0, 0}, size - Vec2{0, 14}, 70, palette::kPanelEdge),
                                rrect({0, 0}, size - Vec2{14, 28}, 64, palette::kBoard, palette::kBoardBottom)});
  return s;
}

Sprite boardCell() {
  // Cells placed one column spacing apart are left with 18 pixels between them.
  constexpr float c = layout::kColumnSpacing * kPpu - 18;
  static const Sprite s =
      make("board.cell", {c, c}, kPpu,
           {rrect({0, 0}, {c, c}, 44, palette::kBoardCell.withAlpha(0.75f)), disc({0, 0}, c * 0.5f, {1, 1, 1, 0.04f})});
  return s;
}

// Picks a colour scheme by word, looks up the translated text and fits the canvas to it. The
// result depends on the string table as well as the word, so it is not kept in a static as the
// board sprites are.
Sprite praise(std::string_view word) {
  struct Style {
    std::string_view word;  // its text is "praise.<word>" in the string table
    // Colours as 0xRRGGBB: the upper and lower end of the letters' gradient, and their outline.
    unsigned top, bottom, ink;
    float tilt;
  };
  static const Style styles[] = {
      {"great", 0xfff27a, 0xffa21f, 0x6b2200, 0},
      {"awesome", 0xffd6f6, 0xff4fc3, 0x4e0a52, 0},
      {"nice", 0xd2ffe0, 0x2fd16b, 0x0b4226, 0},
      {"wow", 0xd4f4ff, 0x39a6ff, 0x0c2769, 0},
      {"ready", 0xfff27a, 0xff7a3d, 0x5a1a00, 0},
  };
  // A word that is not in the table, an empty one included, falls back to the first row, "great".
  const Style* st = &styles[0];
  for (const Style& s : styles)
    if (s.word == word) st = &s;
  // The key uses the row's word and not the argument, so the fallback also shows the text of
  // "great" and no missing key is looked up.
  const std::string label = tr("praise." + std::string(st->word));
  float font = 118;
  // Allows about 92 pixels a letter plus 120 of margin, and at least 380: five letters give about
  // 580, two would give 304 and get 380. It counts graphemes, not bytes, so an accented or
  // non-Latin letter counts once.
  float w = std::max(380.f, 0.78f * font * static_cast<float>(eng::unicode::graphemeCount(label)) + 120);
  float h = 220;
  Color ink = Color::rgb(st->ink);
  // The first copy of the text is the shadow, 6 pixels right and 10 down, and must precede the
  // coloured one. The sparkles are placed from the canvas corners, so they follow the width of the
  // word.
  std::vector<Shape> shapes{
      text(label, {6, -10}, font, {0, 0, 0, 0.35f}, {0, 0, 0, 0}, {0, 0, 0, 0.35f}, 16),
      text(label, {0, 0}, font, Color::rgb(st->top), Color::rgb(st->bottom), ink, 16),
      poly(sparkle({-w / 2 + 34, h / 2 - 40}, 30), {1, 1, 1, 0.95f}),
      poly(sparkle({w / 2 - 30, -h / 2 + 44}, 24), {1, 1, 1, 0.9f}),
      poly(sparkle({w / 2 - 60, h / 2 - 26}, 14), Color::rgb(st->top)),
  };
  // The text is part of the name, so the same word in two languages gives two names.
  return make("praise." + std::string(st->word) + "." + label, {w, h}, kPpu, std::move(shapes));
}

Sprite gem(float size) {
  // The outline points are in units of `k`. Every facet takes the same scale and the same downward
  // shift, and has to, or the facets would part from the body; at size 100 the lower tip ends near
  // -48, just inside the canvas.
  float k = size * 0.46f;
  std::vector<Vec2> body{{-1, 0.3f}, {-0.52f, 0.86f}, {0.52f, 0.86f}, {1, 0.3f}, {0, -0.95f}};
  Color ink{0.03f, 0.12f, 0.32f, 0.9f};
  return make("icon.gem", {size, size}, kPpu,
              {poly(scaled(body, k, {0, -size * 0.04f}), palette::kGem, palette::kGemDark),
               poly(scaled({{-0.52f, 0.86f}, {0.52f, 0.86f}, {0.26f, 0.3f}, {-0.26f, 0.3f}}, k, {0, -size * 0.04f}),
                    {1, 1, 1, 0.5f}),
               poly(scaled({{-1, 0.3f}, {-0.26f, 0.3f}, {0, -0.95f}}, k, {0, -size * 0.04f}), {1, 1, 1, 0.22f}),
               poly(scaled({{0.26f, 0.3f}, {1, 0.3f}, {0, -0.95f}}, k, {0, -size * 0.04f}), {0, 0.1f, 0.3f, 0.18f}),
               line(scaled({{-1, 0.3f}, {-0.52f, 0.86f}, {0.52f, 0.86f}, {1, 0.3f}, {0, -0.95f}, {-1, 0.3f}}, k,
                           {0, -size * 0.04f}),
                    size * 0.045f, ink),
               poly(sparkle({size * 0.3f, size * 0.3f}, size * 0.13f), {1, 1, 1, 0.95f})});
}

Sprite crown(float size) {
  float k = size * 0.45f;
  std::vector<Vec2> body{{-0.9f, -0.55f}, {0.9f, -0.55f},  {1.0f, 0.45f}, {0.45f, 0.02f},
                         {0, 0.7f},       {-0.45f, 0.02f}, {-1.0f, 0.45f}};
  Color ink{0.35f, 0.18f, 0.0f, 0.9f};
  std::vector<Vec2> outline = body;
  // The line needs the first point again at its end, or the crown's outline would stay open on the
  // left side.
  outline.push_back(body.front());
  return make("icon.crown", {size, size}, kPpu,
              {poly(scaled(body, k), palette::kGold, palette::kGoldDark), line(scaled(outline, k), size * 0.045f, ink),
               rrect({0, -0.45f * k}, {1.8f * k, 0.26f * k}, 0.08f * k, palette::kGoldDark),
               disc({-1.0f * k, 0.5f * k}, 0.26f * k, palette::kGold), disc({0, 0.76f * k}, 0.28f * k, palette::kGold),
               disc({1.0f * k, 0.5f * k}, 0.26f * k, palette::kGold),
               disc({0, -0.1f * k}, 0.3f * k, palette::kRuby, Color::rgb(0xc21d45)),
               disc({-0.05f * k, -0.05f * k}, 0.1f * k, {1, 1, 1, 0.7f})});
}

Sprite pauseIcon(float size) {
  // The bars are centred 0.14 of the size from the middle and are 0.16 wide: at size 100 each runs
  // from 6 to 22, leaving a gap of 12.
  float b = size * 0.16f, h = size * 0.5f;
  return make(
      "icon.pause", {size, size}, kPpu,
      {rrect({-size * 0.14f, 0}, {b, h}, b * 0.4f, grey(1)), rrect({size * 0.14f, 0}, {b, h}, b * 0.4f, grey(1))});
}

Sprite swapIcon(float size) {
  // The lower arrow is the upper one with both signs flipped, a half turn, so change them
  // together. Each shaft ends inside its head (0.5 against 0.4), so no gap opens between them.
  float k = size * 0.4f;
  Color c = grey(1);
  return make("icon.swap", {size, size}, kPpu,
              {line(scaled({{-0.8f, 0.35f}, {0.5f, 0.35f}}, k), size * 0.09f, c),
               poly(scaled({{0.4f, 0.7f}, {0.95f, 0.35f}, {0.4f, 0.0f}}, k), c),
               line(scaled({{0.8f, -0.35f}, {-0.5f, -0.35f}}, k), size * 0.09f, c),
               poly(scaled({{-0.4f, -0.7f}, {-0.95f, -0.35f}, {-0.4f, 0.0f}}, k), c)});
}

Sprite bombIcon(float size) {
  // The fuse starts inside the cap and ends at the spark, so moving one of these means moving its
  // neighbours too.
  float k = size * 0.42f;
  return make("icon.bomb", {size, size}, kPpu,
              {disc({-0.1f * k, -0.15f * k}, 1.5f * k, Color::rgb(0x3a3f5c), Color::rgb(0x15182a)),
               rrect({0.38f * k, 0.52f * k}, {0.42f * k, 0.3f * k}, 0.06f * k, Color::rgb(0x5a6080)),
               line(scaled({{0.45f, 0.65f}, {0.6f, 0.9f}, {0.85f, 0.95f}}, k), size * 0.05f, Color::rgb(0xd9b27c)),
               poly(sparkle({0.9f * k, 0.95f * k}, 0.32f * k), palette::kGold),
               disc({-0.42f * k, 0.15f * k}, 0.36f * k, {1, 1, 1, 0.35f})});
}

Sprite gearIcon(float size) {
  float r = size * 0.36f;
  std::vector<Vec2> pts;
  for (int i = 0; i < 48; ++i) {
    float t = 2 * kPi * i / 48;
    // The integer division groups the points by three: 16 groups, alternately at full and at 0.78
    // radius, make eight teeth. The number of groups must stay even, or two teeth would merge
    // where the circle closes.
    float rr = (i / 3) % 2 == 0 ? r : r * 0.78f;
    pts.push_back({rr * std::cos(t + kPi / 16), rr * std::sin(t + kPi / 16)});
  }
  return make("icon.gear", {size, size}, kPpu,
              {poly(pts, grey(1)), disc({0, 0}, r * 0.8f, Color::rgb(0x3a4a9a)),
               ring({0, 0}, r * 0.8f, size * 0.05f, grey(1))});
}

Sprite giftIcon(float size) {
  // The ribbon comes after box and lid so that it crosses both. The bow's loops are turned by 25
  // and -25 degrees, so both rise towards the knot.
  float k = size * 0.4f;
  Color box = grey(1), ribbon = palette::kRuby;
  return make("icon.gift", {size, size}, kPpu,
              {rrect({0, -0.25f * k}, {1.5f * k, 1.1f * k}, 0.12f * k, box, grey(0.85f)),
               rrect({0, 0.45f * k}, {1.7f * k, 0.4f * k}, 0.1f * k, box),
               rrect({0, -0.05f * k}, {0.3f * k, 1.9f * k}, 0.05f * k, ribbon),
               poly(ellipse({-0.32f * k, 0.82f * k}, 0.34f * k, 0.18f * k, 25), ribbon),
               poly(ellipse({0.32f * k, 0.82f * k}, 0.34f * k, 0.18f * k, -25), ribbon)});
}

Sprite trophyIcon(float size) {
  // The handles are whole rings drawn first; the cup then covers their inner parts and only the
  // outer curves show.
  float k = size * 0.4f;
  std::vector<Vec2> cup{{-0.8f, 0.9f}, {0.8f, 0.9f}, {0.6f, 0.1f}, {0.25f, -0.2f}, {-0.25f, -0.2f}, {-0.6f, 0.1f}};
  return make("icon.trophy", {size, size}, kPpu,
              {ring({-0.75f * k, 0.5f * k}, 0.7f * k, 0.14f * k, palette::kGold),
               ring({0.75f * k, 0.5f * k}, 0.7f * k, 0.14f * k, palette::kGold),
               poly(scaled(cup, k), palette::kGold, palette::kGoldDark),
               rrect({0, -0.45f * k}, {0.22f * k, 0.5f * k}, 0.05f * k, palette::kGoldDark),
               rrect({0, -0.8f * k}, {1.0f * k, 0.28f * k}, 0.08f * k, palette::kGold),
               poly(sparkle({-0.3f * k, 0.55f * k}, 0.22f * k), {1, 1, 1, 0.8f})});
}

Sprite personIcon(float size) {
  float k = size * 0.4f;
  return make(
      "icon.person", {size, size}, kPpu,
      {disc({0, 0.42f * k}, 0.78f * k, grey(1)), rrect({0, -0.55f * k}, {1.5f * k, 0.9f * k}, 0.44f * k, grey(1))});
}

Sprite closeIcon(float size) {
  float k = size * 0.3f;
  return make("icon.close", {size, size}, kPpu,
              {line({{-k, -k}, {k, k}}, size * 0.13f, grey(1)), line({{-k, k}, {k, -k}}, size * 0.13f, grey(1))});
}

Sprite videoIcon(float size) {
  // The camera body's right edge lies at 0.6, exactly where the tip of the lens begins, so the two
  // shapes touch.
  float k = size * 0.4f;
  return make("icon.video", {size, size}, kPpu,
              {rrect({-0.15f * k, 0}, {1.5f * k, 1.1f * k}, 0.2f * k, grey(1)),
               poly(scaled({{0.6f, 0.0f}, {1.0f, 0.4f}, {1.0f, -0.4f}}, k), grey(1)),
               poly(scaled({{-0.45f, 0.3f}, {0.15f, 0.0f}, {-0.45f, -0.3f}}, k), Color::rgb(0x3a62d8))});
}

Sprite checkIcon(float size) {
  float k = size * 0.4f;
  return make("icon.check", {size, size}, kPpu,
              {disc({0, 0}, size * 0.9f, palette::kButtonGreen, palette::kButtonGreenBottom),
               line(scaled({{-0.5f, 0.0f}, {-0.12f, -0.4f}, {0.55f, 0.4f}}, k), size * 0.12f, grey(1))});
}

Sprite avatarFace(float size, Color body) {
  // Half the size, so the positions below are fractions of the face's radius.
  float k = size / 2;
  Color ink = palette::kMascotInk;
  // The lower shade is the body colour with each channel at 80 percent, so any colour gets a
  // matching gradient; a channel of 0.5 becomes 0.4. Both eye glints are offset the same way, up
  // and to the right, as if from one light.
  return make("avatar", {size, size}, 1,
              {disc({0, 0}, size, body, Color{body.r * 0.8f, body.g * 0.8f, body.b * 0.8f, 1}),
               poly(ellipse({-0.35f * k, 0.45f * k}, 0.3f * k, 0.14f * k, 30), {1, 1, 1, 0.4f}),
               disc({-0.32f * k, 0.1f * k}, 0.24f * k, ink), disc({0.32f * k, 0.1f * k}, 0.24f * k, ink),
               disc({-0.28f * k, 0.15f * k}, 0.08f * k, grey(1)), disc({0.36f * k, 0.15f * k}, 0.08f * k, grey(1)),
               disc({-0.58f * k, -0.2f * k}, 0.24f * k, palette::kMascotCheek),
               disc({0.58f * k, -0.2f * k}, 0.24f * k, palette::kMascotCheek),
               line({{-0.2f * k, -0.25f * k}, {0, -0.38f * k}, {0.2f * k, -0.25f * k}}, 0.07f * k, ink)});
}

Sprite soundIcon(float size, bool on) {
  float k = size * 0.36f;
  Color face = on ? palette::kButtonGreen : Color::rgb(0x6b7394);
  Color faceBottom = on ? palette::kButtonGreenBottom : Color::rgb(0x4a506e);
  std::vector<Shape> s{
      disc({0, 0}, size * 0.96f, face, faceBottom),
      poly(scaled({{-0.75f, 0.3f}, {-0.35f, 0.3f}, {0.1f, 0.75f}, {0.1f, -0.75f}, {-0.35f, -0.3f}, {-0.75f, -0.3f}}, k),
           grey(1))};
  // The disc and the speaker are common to both states; sound waves or a cross are added on top,
  // so the state can be read without relying on the colour.
  if (on) {
    s.push_back(line(scaled({{0.35f, 0.35f}, {0.5f, 0.0f}, {0.35f, -0.35f}}, k), size * 0.06f, grey(1)));
    s.push_back(line(scaled({{0.55f, 0.6f}, {0.8f, 0.0f}, {0.55f, -0.6f}}, k), size * 0.06f, grey(1)));
  } else {
    s.push_back(line(scaled({{0.35f, 0.35f}, {0.95f, -0.35f}}, k), size * 0.07f, grey(1)));
    s.push_back(line(scaled({{0.35f, -0.35f}, {0.95f, 0.35f}}, k), size * 0.07f, grey(1)));
  }
  return make(on ? "icon.sound.on" : "icon.sound.off", {size, size}, 1, std::move(s));
}

Sprite vibrationIcon(float size, bool on) {
  float k = size * 0.36f;
  Color face = on ? palette::kButtonGreen : Color::rgb(0x6b7394);
  Color faceBottom = on ? palette::kButtonGreenBottom : Color::rgb(0x4a506e);
  std::vector<Shape> s{disc({0, 0}, size * 0.96f, face, faceBottom),
                       rrect({0, 0}, {0.75f * k, 1.4f * k}, 0.15f * k, grey(1)),
                       rrect({0, 0.05f * k}, {0.55f * k, 1.0f * k}, 0.05f * k, faceBottom)};
  if (on) {
    // One zigzag serves both sides: `sx` mirrors it across the phone.
    for (float sx : {-1.f, 1.f}) {
      s.push_back(line(
          scaled({{sx * 0.6f, 0.4f}, {sx * 0.75f, 0.2f}, {sx * 0.6f, 0.0f}, {sx * 0.75f, -0.2f}, {sx * 0.6f, -0.4f}},
                 k),
          size * 0.05f, grey(1)));
    }
  } else {
    // A wider stroke in the face's colour goes under the white one, or the slash would vanish
    // against the white phone. At size 100 they are 8 and 5 pixels wide, leaving 1.5 on each side.
    s.push_back(line(scaled({{-0.8f, -0.8f}, {0.8f, 0.8f}}, k), size * 0.08f, faceBottom));
    s.push_back(line(scaled({{-0.8f, -0.8f}, {0.8f, 0.8f}}, k), size * 0.05f, grey(1)));
  }
  return make(on ? "icon.vibration.on" : "icon.vibration.off", {size, size}, 1, std::move(s));
}

// The inner plate is 12 pixels smaller, a border of 6 on each side, and its radius is 6 less so
// that the corners stay concentric. This expects a radius of at least 6 and a size above 12 both
// ways.
Sprite panel(Vec2 size, float radius, Color top, Color bottom, Color edge) {
  return make("ui.panel", size, 1,
              {rrect({0, 0}, size, radius, edge), rrect({0, 0}, size - Vec2{12, 12}, radius - 6, top, bottom)});
}

Sprite button(Vec2 size, Color top, Color bottom, Color lip) {
  // The lip is 12 percent of the height, at most 18 pixels: a height of 100 gives a lip of 12 and
  // a face of 88, while 200 gives 18 and 182.
  float lipH = std::min(18.f, size.y * 0.12f);
  Vec2 face{size.x, size.y - lipH};
  float r = std::min(size.y * 0.32f, 56.f);
  // Lip and face are the same plate, moved down and up by half the lip height, so together they
  // fill the canvas exactly and only a strip of the lip shows below the face.
  return make("ui.button", size, 1,
              {rrect({0, -lipH / 2}, face, r, lip), rrect({0, lipH / 2}, face, r, top, bottom),
               rrect({0, lipH / 2 + face.y * 0.22f}, {face.x - 2.2f * r * 0.6f, face.y * 0.3f}, face.y * 0.15f,
                     {1, 1, 1, 0.2f})});
}

Sprite circleFrame(float size, float thickness, Color color) {
  return make("ui.frame", {size, size}, 1, {ring({0, 0}, size - 2, thickness, color)});
}

// The layers of blockDisc() and blockRim() in one sprite, with the block's fixed pixel sizes
// turned into fractions where they must follow `size`; a change to the look of the blocks belongs
// here too.
Sprite badgeDisc(float size) {
  return make("ui.badge", {size, size}, 1,
              {disc({0, 0}, size, grey(1), grey(0.66f)), disc({0, 4}, size * 0.86f, grey(1), grey(0.84f)),
               ring({0, 0}, size - 2, size * 0.03f, {0.05f, 0.06f, 0.15f, 0.35f}),
               poly(ellipse({-size * 0.05f, size * 0.27f}, size * 0.28f, size * 0.1f), {1, 1, 1, 0.34f})});
}

Sprite meterPointer(Vec2 size) {
  float w = size.x / 2, h = size.y / 2;
  // A triangle pointing down. The inner one is held back 10 pixels at the tip but 5 at the top,
  // because the slanted sides meet there and an equal inset would leave the outline thin. A size
  // of 14 by 15 or less leaves no room for it.
  return make("ui.meterPointer", size, 1,
              {poly({{-w, h}, {w, h}, {0, -h}}, palette::kTextOutline),
               poly({{-w + 7, h - 5}, {w - 7, h - 5}, {0, -h + 10}}, palette::kText, palette::kTextSoft)});
}

Sprite speechBubble(Vec2 size) {
  float tail = 36;
  // The tail takes 36 pixels on the left and the body moves right by half of that to reach the
  // right edge. At a width of 400 the body runs from -164 to 200 and the tail's tip is at -200.
  Vec2 body{size.x - tail, size.y};
  float bx = tail / 2;
  Color fill = Color::rgb(0xffffff), edge = Color::rgb(0x10132a, 0.35f);
  // The tail's base lies 30 pixels inside the body, which is drawn after it and hides the joint.
  return make(
      "ui.bubble", size, 1,
      {rrect({bx, -4}, body, 50, edge),
       poly({{-size.x / 2, -size.y * 0.28f}, {bx - body.x / 2 + 30, 6}, {bx - body.x / 2 + 30, -size.y * 0.3f}}, fill),
       rrect({bx, 0}, body - Vec2{6, 6}, 48, fill, Color::rgb(0xe4e8ff))});
}

Sprite touchMarker() {
  static const Sprite s = make(
      "touch", {160, 160}, kPpu,
      {disc({0, 0}, 150, {1, 1, 1, 0.18f}), disc({0, 0}, 90, {1, 1, 1, 0.75f}), ring({0, 0}, 120, 8, {1, 1, 1, 0.8f})});
  return s;
}

Sprite title() {
  Color ink = Color::rgb(0x141833);
  Color shadow{0, 0, 0, 0.35f};
  float f = 190;
  // Each word is drawn twice, the shadow first, 8 pixels right of and 10 below the coloured copy.
  // The words are literals and do not go through the string table, so they are the same in every
  // language.
  return make("ui.title", {960, 470}, 1,
              {text("CHAIN", {8, 104}, f, shadow, {0, 0, 0, 0}, shadow, 18),
               text("CHAIN", {0, 114}, f, Color::rgb(0xffe27a), Color::rgb(0xff9a1f), ink, 18),
               text("MERGE", {8, -106}, f, shadow, {0, 0, 0, 0}, shadow, 18),
               text("MERGE", {0, -96}, f, Color::rgb(0x9cf0ff), Color::rgb(0x4d7cff), ink, 18),
               poly(sparkle({-400, 190}, 34), {1, 1, 1, 0.95f}), poly(sparkle({410, -10}, 28), {1, 1, 1, 0.9f}),
               poly(sparkle({360, 200}, 16), Color::rgb(0xffe27a))});
}

Sprite mascotBody() {
  Color ink = palette::kMascotInk.withAlpha(0.75f);
  // Shadow, feet and sprout come before the body so that it covers their inner ends. Eyes and
  // mouth are missing on purpose of the split: they are separate sprites, so the expression can
  // change while the body stays.
  return make("mascot.body", {380, 380}, kPpu,
              {
                  poly(ellipse({0, -160}, 120, 18), {0, 0, 0, 0.25f}),  // shadow on the floor
                  poly(ellipse({-70, -138}, 46, 26), palette::kMascotBodyBottom),
                  poly(ellipse({70, -138}, 46, 26), palette::kMascotBodyBottom),
                  line({{0, 128}, {6, 158}, {20, 176}}, 9, Color::rgb(0x3f9e4a)),  // sprout
                  poly(ellipse({-22, 168}, 26, 12, 25), Color::rgb(0x63d070), Color::rgb(0x3f9e4a)),
                  poly(ellipse({44, 176}, 28, 13, -20), Color::rgb(0x63d070), Color::rgb(0x3f9e4a)),
                  poly(ellipse({0, 0}, 150, 140), palette::kMascotBody, palette::kMascotBodyBottom),
                  line(
                      [] {
                        // The same ellipse as the body above, closed by repeating its first point;
                        // the two sets of radii have to change together.
                        auto p = ellipse({0, 0}, 150, 140);
                        p.push_back(p.front());
                        return p;
                      }(),
                      7, ink),
                  poly(ellipse({0, -52}, 96, 70), palette::kMascotBelly.withAlpha(0.85f)),
                  poly(ellipse({-58, 92}, 44, 20, 30), {1, 1, 1, 0.45f}),
                  disc({-92, -4}, 48, palette::kMascotCheek),
                  disc({92, -4}, 48, palette::kMascotCheek),
              });
}

Sprite mascotEyesOpen() {
  Color ink = palette::kMascotInk;
  return make("mascot.eyes", {220, 90}, kPpu,
              {disc({-52, 0}, 46, ink), disc({52, 0}, 46, ink), disc({-44, 9}, 16, grey(1)), disc({60, 9}, 16, grey(1)),
               disc({-58, -8}, 7, grey(1, 0.8f)), disc({46, -8}, 7, grey(1, 0.8f))});
}

// Has the canvas of mascotEyesOpen(), and its arcs peak at the same 52 pixels from the middle, so
// swapping the two makes a blink without a jump.
Sprite mascotEyesClosed() {
  Color ink = palette::kMascotInk;
  return make("mascot.eyes.closed", {220, 90}, kPpu,
              {line({{-76, -8}, {-64, 8}, {-52, 13}, {-40, 8}, {-28, -8}}, 10, ink),
               line({{28, -8}, {40, 8}, {52, 13}, {64, 8}, {76, -8}}, 10, ink)});
}

Sprite mascotSmile() {
  Color ink = palette::kMascotInk;
  std::vector<Vec2> arc;
  for (int i = 0; i <= 12; ++i) {
    // Runs from 198 to 342 degrees, the lower part of an ellipse: the corners of the mouth lie
    // near y = -1 and the middle, at i = 6, at -16.
    float t = kPi * (1.1f + 0.8f * i / 12.f);
    arc.push_back({30 * std::cos(t), 6 + 22 * std::sin(t)});
  }
  // The polygon fills the mouth up to the straight line between its corners, while the open line
  // draws only the curved lower lip.
  return make("mascot.smile", {100, 70}, kPpu,
              {poly(arc, Color::rgb(0x8a2742)), line(arc, 9, ink), disc({0, -10}, 16, Color::rgb(0xff7f9a))});
}

// Shares the 100 by 70 canvas of mascotSmile(), so either mouth fits the same place on the face.
Sprite mascotKiss() {
  Color ink = palette::kMascotInk;
  return make("mascot.kiss", {100, 70}, kPpu,
              {disc({0, 0}, 34, Color::rgb(0xff5d86)), ring({0, 0}, 34, 8, ink), disc({-4, 5}, 8, {1, 1, 1, 0.6f})});
}

// Uses the body's gradient and the body's outline ink and opacity, so the hand matches
// mascotBody(); keep them in step.
Sprite mascotHand() {
  return make("mascot.hand", {90, 90}, kPpu,
              {disc({0, 0}, 74, palette::kMascotBody, palette::kMascotBodyBottom),
               ring({0, 0}, 74, 6, palette::kMascotInk.withAlpha(0.75f)), disc({-12, 14}, 18, {1, 1, 1, 0.45f})});
}

Sprite heart() {
  return make("heart", {120, 110}, kPpu,
              {poly(heartPoints({0, 0}, 110), palette::kHeart, Color::rgb(0xd81b56)),
               poly(ellipse({-22, 22}, 16, 9, 35), {1, 1, 1, 0.55f})});
}

}  // namespace art
