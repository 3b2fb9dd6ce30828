#include "platform/sdl/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <numbers>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/unicode.h"
#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/sdl/picture_format.h"
#include "platform/sdl/raster.h"
#include "platform/sdl/text.h"

namespace sdl {

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kDegPerRad = 180.f / std::numbers::pi_v<float>;
constexpr int64_t kSpriteKeepFrames = 600;  // unused sprite textures live this long (drawn frames)
// and those of sizes on the move, as long: a pulse or a drag comes back to the same
// steps again and again, each one made once (a few per octave, a few MB in all)
constexpr int64_t kStepKeepFrames = kSpriteKeepFrames;
constexpr size_t kSpriteBudget = 96u << 20;
// How far from its size a sprite on the move may be drawn from a texture of another
// size, in octaves: up to 1.4 times larger (a little soft for a few frames) or half
// the size (a bilinear scale down still reads).
constexpr float kMoveUpscaleOctaves = 0.5f;
constexpr float kMoveDownscaleOctaves = 1.f;
constexpr size_t kTextCapacity = 256;       // rendered strings kept
constexpr float kMaxExtent = 1e6f;          // output pixels; anything larger is nonsense

bool finite(float v) { return std::isfinite(v); }
bool finiteRect(const Rect& r) { return finite(r.x) && finite(r.y) && finite(r.w) && finite(r.h); }

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(finite(v) ? v : 0.f, 0.f, 1.f) * 255)); }
SDL_Color sdlColor(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// A sprite's drawn size in eighths of an output pixel: its texture is rasterised for
// that size, so its picture depends on nothing but the size it is drawn at (whichever
// frames were drawn before) and lies within 1/16 pixel of the exact one.
constexpr float kSizeSteps = 8;
int side(float px) { return std::max(1, static_cast<int>(std::lround(std::min(px, 65536.f) * kSizeSteps))); }

// While its size changes (a pulse, a pop, a panel that grows), a sprite is drawn from
// the texture of its level of sizes, a quarter of an octave apart, made for the top of
// the level (at most 19% larger) and scaled down on the GPU: a pulse or a drag over a
// few blocks stays on one or two levels, so a sprite on the move costs a raster per
// level, not per frame. World::kSizeSettleSeconds after the last change (the world
// reports that frame as a change) it gets its exact texture back.
constexpr float kStepsPerOctave = 4;
int step(float px) { return static_cast<int>(std::floor(std::log2(std::clamp(px, 1.f, 65536.f)) * kStepsPerOctave)); }
float stepSize(int st) { return std::exp2((st + 1) / kStepsPerOctave); }

uint32_t rgbOf(SDL_Color c) { return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b; }

// The rectangle of texels, if any, inside which a texture's alpha is wholly `alpha`
// (255: opaque, 0: clear): found from the run across its middle row and down its
// middle column, then checked.
SDL_Rect uniformInside(const detail::SpriteImage& img, uint32_t alpha) {
  auto same = [&](int x, int y) { return img.argb[static_cast<size_t>(y) * img.w + x] >> 24 == alpha; };
  if (img.w < 8 || img.h < 8) return {};
  int my = img.h / 2, mx = img.w / 2;
  if (!same(mx, my)) return {};
  int x0 = mx, x1 = mx, y0 = my, y1 = my;
  while (x0 > 0 && same(x0 - 1, my)) --x0;
  while (x1 + 1 < img.w && same(x1 + 1, my)) ++x1;
  while (y0 > 0 && same(mx, y0 - 1)) --y0;
  while (y1 + 1 < img.h && same(mx, y1 + 1)) ++y1;
  // Narrowed from all sides until it holds (a round shape: down to the square inside it).
  auto holds = [&] {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (!same(x, y)) return false;
    return true;
  };
  while (!holds()) {
    if (x1 - x0 < 2 || y1 - y0 < 2) return {};
    ++x0, --x1, ++y0, --y1;
  }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Multiplies straight-alpha pixels by a colour, as the renderer's colour modulation does.
void tint(std::vector<uint32_t>& argb, uint32_t rgb) {
  if (rgb == 0xffffff) return;
  const uint32_t mr = rgb >> 16 & 0xff, mg = rgb >> 8 & 0xff, mb = rgb & 0xff;
  for (uint32_t& p : argb) {
    uint32_t r = (p >> 16 & 0xff) * mr / 255, g = (p >> 8 & 0xff) * mg / 255, b = (p & 0xff) * mb / 255;
    p = (p & 0xff000000u) | r << 16 | g << 8 | b;
  }
}

// The scale the layout applies to an object's rectangle (and so to its text), relative to its parent.
float uiScaleOf(const GameObject& o) {
  const auto& t = o.transform();
  float cy = std::cos(t.localEulerAngles.y / kDegPerRad);
  float s = std::max(std::fabs(t.localScale.x * cy), std::fabs(t.localScale.y));
  return finite(s) ? s : 0.f;
}

// Where a text block goes inside its rectangle: 0 left/top, 0.5 centre, 1 right/bottom.
void alignOf(eng::TextAlign a, float& ax, float& ay) {
  int i = static_cast<int>(a);
  if (i < 0 || i > 8) i = 4;
  ax = (i % 3) * 0.5f;
  ay = (i / 3) * 0.5f;
}

}  // namespace

struct Renderer::Impl {
  explicit Impl(SDL_Renderer* rr) : r(rr), format(detail::PictureFormat::of(rr)), text(rr, kTextCapacity) {
    ttf = TTF_Init() == 0;
  }
  ~Impl() {
    for (auto& [k, e] : sprites)
      if (e.tex) SDL_DestroyTexture(e.tex);
    sprites.clear();
    for (auto& [k, e] : lines)
      if (e.tex) SDL_DestroyTexture(e.tex);
    if (stillTex) SDL_DestroyTexture(stillTex);
  }

  struct SpriteTex {
    std::weak_ptr<const eng::SpriteData> owner;
    SDL_Texture* tex = nullptr;
    uint64_t picture = 0;  // serial of what the texture shows
    SDL_Rect opaque{};     // texels inside it are all opaque (see copyTex)
    SDL_Rect hollow{};     // texels inside it are all clear (a ring): copied around it
    int w = 0, h = 0;
    float left = 0, top = 0, width = 0, height = 0;  // covered area, sprite pixels
    int64_t used = -1;
    bool ahead = false;  // made ahead of time and not drawn yet
    bool held = false;   // made after a stand-in: shown once nothing else is left to make
  };
  // The sprite, its drawn size (see side) and the tint baked into it.
  using SpriteKey = std::tuple<const eng::SpriteData*, int, int, uint32_t>;

  // One drawing call. A frame is recorded first; when it is call for call the frame
  // drawn last (same pictures at the same places), nothing is drawn or presented.
  struct Cmd {
    enum Kind : uint8_t { Clip, NoClip, Clear, Fill, Copy, CopyEx };
    Kind kind;
    uint8_t blend, flip, hasSrc;  // blend: Fill blends; Copy of an opaque texture at full alpha does not
    uint8_t whole;                // stretched or turned: a clip through it would move its texels
    uint8_t still;                // drawn for a still sprite (see Options::stillLayer)
    uint8_t r, g, b, a;  // the draw colour (Clear, Fill) or the colour and alpha mods (Copy, CopyEx)
    uint64_t picture;    // what the texture shows (Copy, CopyEx)
    SDL_Rect src;        // the source texels, or the clip (Clip)
    SDL_FRect dst;
    float angle;
    SDL_FPoint pivot;
  };

  // One thing drawn in the world, in sorting order.
  struct WorldItem {
    int order;
    int kind;  // 0 sprite, 1 line, 2 world-space canvas
    size_t seq;
    eng::Component* c;
    size_t group;
    const eng::ClipRect2D* clip = nullptr;  // the nearest clipping ancestor, if any
  };
  struct UiItem {
    GameObject* obj;
    eng::Graphic* g;
    float scale;  // layout scale from the canvas down to the object
  };
  struct UiGroup {
    int order = 0;
    eng::Canvas* canvas = nullptr;
    std::vector<UiItem> items;
  };
  struct Walk {
    eng::Canvas* canvas = nullptr;
    bool live = true;
    float scale = 1;
    long group = -1;
    const eng::ClipRect2D* clip = nullptr;
  };

  SDL_Renderer* r;
  detail::PictureFormat format;
  std::vector<uint32_t> swapScratch;  // a picture on its way into `format`
  bool ttf = false;
  Renderer::Options opt;
  detail::TextCache text;
  int spriteRasters = 0;
  int drawnFrames = 0;
  int64_t frame = 0;
  uint64_t pictures = 0;  // serials handed out
  std::map<SpriteKey, SpriteTex> sprites;
  std::vector<Cmd> cmds, lastCmds;
  std::vector<SDL_Texture*> cmdTex;
  // Each drawing call of a frame, known by what it draws after what, and where: the
  // calls found in only one of two frames are where the second differs from the first.
  struct Mark {
    uint64_t key;
    SDL_Rect box;
    bool whole;
    bool operator<(const Mark& o) const { return key < o.key; }
  };
  std::vector<Mark> marks, lastMarks, sortedNow, sortedBefore;

  bool immediate = false;  // draw each call as it is recorded
  // Sanitised strings by their raw text, with the last ellipsis cut made of them.
  struct CleanText {
    std::string clean, cut;
    std::tuple<int, int, bool, int> cutFor{};  // the pixel size, outline, weight and width it was cut for
    bool cutValid = false;
    // the line set on two lines when it is too wide for one, and what it was set for
    std::string wrapped;
    int wrapPx = 0;
    std::tuple<int, int, bool, int, int, float> wrapFor{};
    bool wrapValid = false;
  };
  // this frame's text settings: the first textCount, the rest kept for their strings
  // buffers (a frame at rest allocates nothing)
  std::vector<Renderer::TextSetting> texts;
  size_t textCount = 0;
  std::unordered_map<std::string, CleanText> cleanText;

  // this frame
  eng::World* world = nullptr;
  float f = 1;             // output pixels per window pixel
  float gx = 1, gy = 1;    // SDL coordinates per output pixel
  Rect design;             // play area, output pixels: the scale and centre of the world and the UI
  Rect area;               // what is drawn into: the whole output, output pixels
  SDL_Rect areaClip{};     // the same in SDL coordinates
  std::optional<Rect> itemClip;  // the clip of the world item being drawn, output pixels
  eng::Camera* cam = nullptr;
  float pxPerWorld = 0;
  std::vector<WorldItem> worldItems;
  std::vector<UiGroup> groups;  // the first groupCount are this frame's; the rest keep their buffers
  size_t groupCount = 0;
  std::vector<size_t> screenGroups;
  std::vector<const eng::Text*> carets;
  std::vector<const eng::Text*> selections;  // texts of fields whose whole text is selected
  size_t seq = 0;

  // ---- recording ----
  uint8_t recordingStill = 0;  // the calls recorded now draw a still sprite
  Cmd& record(Cmd::Kind k, SDL_Texture* tex = nullptr) {
    Cmd c;
    std::memset(&c, 0, sizeof c);  // so that frames compare byte for byte
    c.kind = k;
    c.still = recordingStill;
    cmds.push_back(c);
    cmdTex.push_back(tex);
    return cmds.back();
  }
  void run(const Cmd& c, SDL_Texture* tex) {
    switch (c.kind) {
      case Cmd::Clip:
        SDL_RenderSetClipRect(r, &c.src);
        break;
      case Cmd::NoClip:
        SDL_RenderSetClipRect(r, nullptr);
        break;
      case Cmd::Clear:
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r);
        break;
      case Cmd::Fill:
        SDL_SetRenderDrawBlendMode(r, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &c.dst);
        break;
      case Cmd::Copy:
      case Cmd::CopyEx:
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_SetTextureBlendMode(tex, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        if (c.kind == Cmd::Copy) SDL_RenderCopyF(r, tex, c.hasSrc ? &c.src : nullptr, &c.dst);
        else SDL_RenderCopyExF(r, tex, nullptr, &c.dst, c.angle, &c.pivot, static_cast<SDL_RendererFlip>(c.flip));
        break;
    }
  }
  void finishCmd() {
    if (immediate) run(cmds.back(), cmdTex.back());
  }
  SDL_Rect clipNow{0, 0, 1 << 20, 1 << 20};  // the clip of the calls recorded next
  void recordClip(const SDL_Rect* clip) {
    Cmd& c = record(clip ? Cmd::Clip : Cmd::NoClip);
    if (clip) c.src = *clip;
    clipNow = clip ? *clip : SDL_Rect{0, 0, 1 << 20, 1 << 20};
    finishCmd();
  }
  void fillRect(SDL_Color col, const SDL_FRect& d, bool blend = true) {
    Cmd& c = record(Cmd::Fill);
    c.r = col.r, c.g = col.g, c.b = col.b, c.a = col.a, c.blend = blend, c.dst = d;
    finishCmd();
  }
  void copyTex(SDL_Texture* tex, uint64_t picture, const SDL_Rect* src, const SDL_FRect& d, SDL_Color mod,
               const SDL_Rect* opaque = nullptr, int tw = 0, int th = 0, bool blend = true) {
    Cmd& c = record(Cmd::Copy, tex);
    c.picture = picture, c.r = mod.r, c.g = mod.g, c.b = mod.b, c.a = mod.a, c.dst = d;
    c.whole = src ? src->w != std::lround(d.w) || src->h != std::lround(d.h)
                  : tw <= 0 || tw != std::lround(d.w) || th != std::lround(d.h);
    // A texture whose visible part (inside the clip) is all opaque covers what lies
    // below: no blending.
    c.blend = blend;
    if (blend && opaque && opaque->w > 0 && mod.a == 255 && !src && tw > 0 && th > 0) {
      const float kx = d.w / tw, ky = d.h / th;
      float x0 = std::max(d.x, static_cast<float>(clipNow.x)), y0 = std::max(d.y, static_cast<float>(clipNow.y));
      float x1 = std::min(d.x + d.w, static_cast<float>(clipNow.x + clipNow.w));
      float y1 = std::min(d.y + d.h, static_cast<float>(clipNow.y + clipNow.h));
      c.blend = !(x0 >= d.x + opaque->x * kx && y0 >= d.y + opaque->y * ky &&
                  x1 <= d.x + (opaque->x + opaque->w) * kx && y1 <= d.y + (opaque->y + opaque->h) * ky);
    }
    if (src) c.hasSrc = 1, c.src = *src;
    finishCmd();
  }

  // ---- coordinates ----
  SDL_FRect toSdl(const Rect& o) const { return {o.x * gx, o.y * gy, o.w * gx, o.h * gy}; }
  Vec2 worldToOut(Vec3 p) const {
    Vec2 s = cam->WorldToScreenPoint(p);
    return {s.x * f, s.y * f};
  }
  void setClip(const Rect& o) {
    const Rect& in = itemClip ? *itemClip : area;
    float x0 = std::max(o.x, in.x), y0 = std::max(o.y, in.y);
    float x1 = std::min(o.x + o.w, in.x + in.w), y1 = std::min(o.y + o.h, in.y + in.h);
    SDL_Rect c{static_cast<int>(std::floor(x0 * gx)), static_cast<int>(std::floor(y0 * gy)), 0, 0};
    c.w = std::max(0, static_cast<int>(std::ceil(x1 * gx)) - c.x);
    c.h = std::max(0, static_cast<int>(std::ceil(y1 * gy)) - c.y);
    recordClip(&c);
  }
  void resetClip() {
    if (itemClip) setClip(*itemClip);
    else recordClip(&areaClip);
  }
  // A world item's clip: its clipping ancestor's rectangle, or just the play area. The
  // cuts made while drawing the item (a text's box, a filled image) stay inside it.
  void clipTo(const eng::ClipRect2D* c) {
    itemClip.reset();
    if (c) {
      Vec3 o = c->transform().position();
      Vec2 a = worldToOut({o.x + c->min.x, o.y + c->max.y, 0}), b = worldToOut({o.x + c->max.x, o.y + c->min.y, 0});
      float x0 = std::max(a.x, area.x), y0 = std::max(a.y, area.y);
      float x1 = std::min(b.x, area.x + area.w), y1 = std::min(b.y, area.y + area.h);
      itemClip = Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};  // within the play area
    }
    resetClip();
  }

  // ---- gathering ----
  void walk(GameObject& o, Walk ctx) {
    if (o.pendingDestroy()) return;
    if (!o.activeSelf()) {
      // what shows when it is switched on: a pop-up, a panel (see prepareAhead)
      if (collectHidden && ctx.live && hidden.size() < kHiddenRoots) hidden.push_back({&o, ctx});
      return;
    }
    if (auto* cr = o.getComponent<eng::ClipRect2D>(); cr && cr->isActiveAndEnabled()) ctx.clip = cr;
    if (auto* cv = o.getComponent<eng::Canvas>()) {
      bool wasWorld = ctx.group >= 0 && groups[ctx.group].canvas && groups[ctx.group].canvas->worldSpace;
      ctx.canvas = cv;
      ctx.live = ctx.live && cv->enabled();
      ctx.scale = 1;
      if (ctx.live && (cv->worldSpace || ctx.group < 0 || wasWorld)) {
        if (groupCount == groups.size()) groups.emplace_back();
        UiGroup& g = groups[groupCount];
        g.order = cv->sortingOrder;
        g.canvas = cv;
        g.items.clear();
        ctx.group = static_cast<long>(groupCount++);
        if (cv->worldSpace)
          worldItems.push_back({cv->sortingOrder, 2, seq++, cv, static_cast<size_t>(ctx.group), ctx.clip});
        else screenGroups.push_back(static_cast<size_t>(ctx.group));
      }
    } else if (ctx.canvas) {
      ctx.scale *= uiScaleOf(o);
    }
    for (auto& up : o.components()) {
      eng::Component* c = up.get();
      if (!c->enabled() || !c->isActiveAndEnabled()) continue;
      if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(c)) {
        if (sr->rendering && sr->sprite) worldItems.push_back({sr->sortingOrder, 0, seq++, sr, 0, ctx.clip});
      } else if (auto* lr = dynamic_cast<eng::LineRenderer*>(c)) {
        if (lr->rendering && lr->positions.size() >= 2)
          worldItems.push_back({lr->sortingOrder, 1, seq++, lr, 0, ctx.clip});
      } else if (ctx.canvas && ctx.live && ctx.group >= 0) {
        if (auto* g = dynamic_cast<eng::Graphic*>(c)) {
          groups[ctx.group].items.push_back({&o, g, ctx.scale});
        } else if (auto* in = dynamic_cast<eng::InputField*>(c)) {
          if (in->focused && in->textComponent) carets.push_back(in->textComponent.get());
          if (in->focused && in->selected && in->textComponent) selections.push_back(in->textComponent.get());
        }
      }
    }
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i], ctx);
  }

  // ---- sprites ----
  // The texture of a sprite drawn w by h eighths of an output pixel (or, while its size
  // changes, -1 - its steps of size), tinted `rgb`.
  SpriteTex* spriteTexture(const eng::Sprite& sp, int w, int h, uint32_t rgb, bool justShown = false) {
    SpriteKey key{sp.get(), w, h, rgb};
    auto it = sprites.find(key);
    if (it != sprites.end() && !sameOwner(it->second.owner, sp)) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      sprites.erase(it);
      it = sprites.end();
    }
    if (it == sprites.end()) {
      SpriteTex e;
      e.owner = sp;
      float pw = w >= 0 ? w / kSizeSteps : stepSize(-1 - w), ph = h >= 0 ? h / kSizeSteps : stepSize(-1 - h);
      const float sx = pw / sp->size.x, sy = ph / sp->size.y;
      // On the move, a texture of the sprite at a size near enough is drawn scaled: a
      // pop or a panel growing in passes its levels in a few frames, too few to be worth
      // a raster each. A texture is made only where there is none near. So too in the
      // first frames of what was just switched on, which a pop or a panel's entrance
      // shows at a size never seen (the picture made ahead is at its resting size).
      if (opt.rasterBudget > 0 && opt.standIns && !preparing && (w < 0 || h < 0 || justShown)) {
        float octaves = 0;
        bool nothing = false;
        if (SpriteTex* near = nearestTexture(sp, sx, rgb, octaves, nothing);
            near && octaves >= -kMoveUpscaleOctaves && octaves <= kMoveDownscaleOctaves) {
          near->used = frame;
          return near;
        }
      }
      if (opt.rasterBudget <= 0) rasterise(sp, e, sx, sy, rgb);
      else if (!rasteriseOnBudget(sp, key, sx, sy, rgb, e))
        return preparing || !opt.standIns ? nullptr : standIn(sp, sx, sy, rgb);
      e.ahead = preparing;
      it = sprites.emplace(key, std::move(e)).first;
    }
    SpriteTex& e = it->second;
    e.used = frame;
    e.ahead = e.ahead && preparing;
    if (e.held && !preparing && e.tex) {
      ++holding;
      return standIn(sp, e.w / std::max(e.width, 1e-6f), e.h / std::max(e.height, 1e-6f), rgb);
    }
    return e.tex ? &e : nullptr;
  }

  static bool sameOwner(const std::weak_ptr<const eng::SpriteData>& owner, const eng::Sprite& sp) {
    return !owner.expired() && !owner.owner_before(sp) && !sp.owner_before(owner);
  }

  void rasterise(const eng::Sprite& sp, SpriteTex& e, float sx, float sy, uint32_t rgb) {
    detail::SpriteRaster raster;
    ++spriteRasters;
    if (!raster.start(sp, sx, sy, &text)) return;
    spent += raster.run(std::numeric_limits<long>::max(), true);
    upload(raster.image(), e, rgb);
  }

  void upload(detail::SpriteImage& img, SpriteTex& e, uint32_t rgb) {
    tint(img.argb, rgb);
    e.opaque = uniformInside(img, 0xff);
    e.hollow = uniformInside(img, 0);
    // a hole worth drawing around: a quarter of the texture or more
    if (e.hollow.w * e.hollow.h * 4 < img.w * img.h) e.hollow = {};
    e.tex = format.make(r, img.w, img.h);
    if (!e.tex) return;
    format.upload(e.tex, nullptr, img.argb.data(), img.w, img.h, img.w, swapScratch);
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
    e.picture = ++pictures;
    e.w = img.w, e.h = img.h;
    e.left = img.left, e.top = img.top, e.width = img.width, e.height = img.height;
  }

  // ---- rasters on a budget ----
  // A picture being made a band at a time over frames, by its key.
  struct Job {
    std::weak_ptr<const eng::SpriteData> owner;
    detail::SpriteRaster raster;
    bool started = false;
    int64_t asked = 0;  // the last frame that wanted it
    int64_t since = 0;  // the frame it was first wanted in
  };
  static constexpr int64_t kJobKeepFrames = 30;  // a size not wanted again this long is given up
  static constexpr int kStandIn = std::numeric_limits<int>::min();  // the size of a stand-in's key
  std::map<SpriteKey, std::unique_ptr<Job>> jobs;
  long spent = 0;          // texels of exact pictures this frame
  long standInSpent = 0;   // and of stand-ins
  int pending = 0;         // pictures drawn from a stand-in this frame
  int holding = 0;         // of those, the ones made and waiting for the rest (SpriteTex::held)
  int64_t holdFrom = 0;    // the first frame of the present wait
  // texts drawn from a stand-in, by textKey: made, they wait for the rest likewise
  std::unordered_set<std::string> textsWaiting;
  std::string textKeyNow;
  Renderer::RasterWork lastWork;

  uint64_t frameStart = 0;  // the performance counter when the frame began
  int layoutsBefore = 0;    // the text cache's layouts when it began
  Renderer::Area drawnArea;  // what the last drawn frame changed: all of it in one
  std::vector<Renderer::Area> drawnAreas;  // and area by area
  std::vector<SDL_Rect> dirtyAreas;
  Renderer::Area wholeOutput() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return {0, 0, w, h};
  }
  static inline const std::string kNoText;
  bool budgetLeft() const {
    if (spent >= opt.rasterBudget) return false;
    if (opt.rasterMs <= 0) return true;
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * 1000 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    return ms < (preparing ? aheadMs : opt.rasterMs);
  }

  // Goes on with the picture's raster within what is left of the frame's budget (at
  // least a row of it when nothing else was made this frame); true when it is done,
  // with the texture in `e` (none when there is nothing to draw).
  bool rasteriseOnBudget(const eng::Sprite& sp, const SpriteKey& key, float sx, float sy, uint32_t rgb,
                         SpriteTex& e) {
    std::unique_ptr<Job>& slot = jobs[key];
    if (slot && slot->started && !sameOwner(slot->owner, sp)) slot.reset();
    if (!slot) slot = std::make_unique<Job>(), slot->since = frame;
    Job& j = *slot;
    j.asked = frame;
    const bool first = spent == 0;
    if (!j.started) {
      if (!budgetLeft()) return ++pending, false;
      j.started = true;
      j.owner = sp;
      ++spriteRasters;
      if (!j.raster.start(sp, sx, sy, &text)) {
        jobs.erase(key);
        return true;
      }
    }
    // on the clock as well: a few rows at a time, looking at it between them
    const long chunk = opt.rasterMs > 0 ? 16 * 1024 : std::numeric_limits<long>::max();
    for (bool once = first; !j.raster.done() && (once || budgetLeft()); once = false) {
      const long made = j.raster.run(std::min(chunk, std::max(0L, opt.rasterBudget - spent)), once);
      spent += made;
      if (made == 0) break;
    }
    if (!j.raster.done()) return ++pending, false;
    upload(j.raster.image(), e, rgb);
    // drawn from a stand-in before: it waits for the others, so that they turn exact
    // together, in one redraw rather than one each
    e.held = j.since < frame && !preparing && opt.standIns;
    jobs.erase(key);
    return true;
  }

  // The texture of the same sprite and tint nearest in resolution to sx texels per
  // sprite pixel, a larger one first (a smaller one counts double), with its resolution
  // against that in octaves (positive: larger); null when there is none, and `nothing`
  // set when the sprite draws nothing at any size.
  SpriteTex* nearestTexture(const eng::Sprite& sp, float sx, uint32_t rgb, float& octaves, bool& nothing) {
    SpriteTex* best = nullptr;
    float score = 0;
    octaves = 0;
    nothing = false;
    for (auto it = sprites.lower_bound({sp.get(), kStandIn, kStandIn, 0});
         it != sprites.end() && std::get<0>(it->first) == sp.get(); ++it) {
      SpriteTex& e = it->second;
      if (std::get<3>(it->first) != rgb || !sameOwner(e.owner, sp) || e.held) continue;
      if (!e.tex) {
        if (std::get<1>(it->first) == kStandIn) return nothing = true, nullptr;
        continue;
      }
      const float k = std::log2(e.w / std::max(e.width, 1e-6f) / sx);
      const float d = k < 0 ? 1 - 2 * k : k;
      if (!best || d < score) best = &e, score = d, octaves = k;
    }
    return best;
  }

  // What a sprite whose texture is not made yet is drawn from: the texture of the same
  // sprite and tint nearest in resolution (a larger one first), else a quick raster at
  // a quarter of the resolution (a small sprite: at its own, it costs as little).
  SpriteTex* standIn(const eng::Sprite& sp, float sx, float sy, uint32_t rgb) {
    float octaves = 0;
    bool nothing = false;
    SpriteTex* best = nearestTexture(sp, sx, rgb, octaves, nothing);
    if (nothing) return nullptr;
    if (!best) {
      const float side = std::min(sp->size.x * sx, sp->size.y * sy);
      const float k = side <= 64 ? 1.f : 0.25f;
      SpriteTex e;
      e.owner = sp;
      detail::SpriteImage img;
      if (detail::rasteriseSprite(*sp, sx * k, sy * k, &text, img)) {
        standInSpent += static_cast<long>(img.w) * img.h;
        upload(img, e, rgb);
      }
      auto it = sprites.insert_or_assign({sp.get(), kStandIn, kStandIn, rgb}, std::move(e)).first;
      best = &it->second;
    }
    best->used = frame;
    return best->tex ? best : nullptr;
  }

  // ---- ahead of time ----
  // Objects switched off under a shown parent (the praise pop-up, a panel, a dialog)
  // are what the next moments may switch on: while a frame leaves budget unused, their
  // pictures are made at the sizes they have now, so that their first frame finds them.
  struct Hidden {
    GameObject* obj;
    Walk ctx;
  };
  static constexpr size_t kHiddenRoots = 64;
  static constexpr int64_t kAheadEvery = 120;  // drawn frames between looks once all was ready
  // textures made ahead and not drawn yet: no more (half the sprites' budget: the
  // dialogs of a scene at a phone's own pixels)
  static constexpr size_t kAheadBytes = kSpriteBudget / 2;
  static constexpr float kAheadLargest = 0.5f;  // of the output's area: a picture larger (a screen's veil) waits
  // Work ahead for what is likely to show soon (see soonAhead) goes on until this long
  // after the frame began, whatever the frame's own rasters took: at a phone's own
  // pixels drawing a frame often takes all of their time (kInteractiveRasterMs), and
  // what they leave would never be enough to start. The rest has only what they leave.
  static constexpr double kAheadUntilMs = 5;
  double aheadMs = 0;  // while preparing: the frame's time for it
  bool collectHidden = false;
  bool preparing = false;
  std::vector<Hidden> hidden;
  int64_t aheadAt = 0;      // the frame of the next look
  size_t aheadBytes = 0;    // the textures made ahead and not drawn yet, after the last frame
  size_t spriteBytes = 0;   // and all the sprites' textures

  void prepareAhead() {
    if (hidden.empty() || !world) return;
    preparing = true;
    const int pendingBefore = pending;
    const long spentBefore = spent;
    const size_t cmdsBefore = cmds.size(), textsBefore = textCount;
    // what is likely to show soonest first; of the rest, the world's pop-ups, then the panels
    std::stable_sort(hidden.begin(), hidden.end(), [](const Hidden& a, const Hidden& b) {
      if (a.obj->showsSoon != b.obj->showsSoon) return a.obj->showsSoon > b.obj->showsSoon;
      return !a.ctx.canvas && b.ctx.canvas;
    });
    bool soon = false, cut = false;  // made something likely soon; left some of it for lack of time
    for (const Hidden& h : hidden) {
      const bool likely = soonAhead(h);
      aheadMs = likely ? std::max(opt.rasterMs, kAheadUntilMs) : opt.rasterMs;
      const long spentHere = spent;
      const int pendingHere = pending;
      if (budgetLeft()) prepare(*h.obj, h.ctx);
      if (likely && (spent != spentHere || pending != pendingHere)) soon = true;
      if (!budgetLeft()) {
        cut = likely;
        break;
      }
    }
    // nothing of it is drawn
    cmds.resize(cmdsBefore);
    cmdTex.resize(cmdsBefore);
    textCount = textsBefore;
    preparing = false;
    const bool made = pending > pendingBefore || spent > spentBefore;
    pending = pendingBefore;
    // While something was made the next frame goes on; it is asked for while what is
    // made is likely to show soon (a pop-up of the world, a panel with showsSoon), and
    // the rest only rides on frames drawn anyway, so that a still screen stays still.
    // A frame that left no time for what is likely soon looks again in the next one
    // drawn; when all was ready, a look now and then (what is hidden changes).
    aheadAt = made || cut ? frame + 1 : frame + kAheadEvery;
    if (soon) aheadMore = true;
  }
  bool aheadMore = false;
  // Likely to show soon: a pop-up of the world (short-lived, cheap) or a panel that says so.
  static bool soonAhead(const Hidden& h) { return h.obj->showsSoon > 0 || !h.ctx.canvas; }
  // Room for more made ahead: within its own share, and far enough from the budget of
  // all textures that nothing in use is pushed out for it (which would be made again,
  // and push out what was made ahead in turn).
  bool roomAhead() const {
    return aheadBytes < kAheadBytes && spriteBytes < kSpriteBudget / 4 * 3 && text.cachedCount() + 64 < kTextCapacity;
  }

  // Makes the pictures of a hidden object and what is shown under it.
  void prepare(GameObject& o, Walk ctx) {
    if (o.pendingDestroy() || o.getComponent<eng::Canvas>()) return;  // a canvas of its own: not looked into
    if (ctx.canvas) ctx.scale *= uiScaleOf(o);
    for (auto& up : o.components()) {
      eng::Component* c = up.get();
      if (!c->enabled()) continue;
      if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(c)) {
        if (sr->rendering && sr->sprite && cam) {
          drawSpriteRenderer(*sr, sr->sprite);
          for (const eng::Sprite& next : sr->upcoming)
            if (next && next != sr->sprite && budgetLeft()) drawSpriteRenderer(*sr, next);
        }
      } else if (ctx.canvas && ctx.group >= 0 && !ctx.canvas->worldSpace) {
        if (auto* g = dynamic_cast<eng::Graphic*>(c)) {
          Rect rect;
          float unitPx = 0;
          UiGroup& grp = groups[static_cast<size_t>(ctx.group)];
          if (!uiRect(grp, o, rect, unitPx) || rect.w * rect.h > kAheadLargest * area.w * area.h) continue;
          if (auto* img = dynamic_cast<eng::Image*>(g)) drawImage(*img, rect);
          else if (auto* t = dynamic_cast<eng::Text*>(g)) drawText(*t, rect, unitPx * ctx.scale, false, false);
        }
      }
      if (!budgetLeft()) return;
    }
    for (size_t i = 0; i < o.children().size() && budgetLeft(); ++i)
      if (o.children()[i]->activeSelf()) prepare(*o.children()[i], ctx);
  }

  // After a frame: a picture drawn from a stand-in asks for the next frame, in which
  // its raster goes on; rasters no longer wanted are given up.
  void endRasterFrame() {
    // ahead work only in what a frame leaves of its budget, with room for it
    if (opt.rasterBudget > 0 && pending == 0 && collectHidden && roomAhead())
      prepareAhead();
    hidden.clear();
    for (auto it = jobs.begin(); it != jobs.end();) {
      if (frame - it->second->asked > kJobKeepFrames || (it->second->started && it->second->owner.expired()))
        it = jobs.erase(it);
      else
        ++it;
    }
    lastWork = {spent, standInSpent, pending, holding};
    // nothing left to make (or it waited long enough): what waited turns exact, all in
    // the next frame
    if (holding == 0) holdFrom = frame;
    if (pending == 0 || frame - holdFrom >= Renderer::kLongestWait) {
      if (holding > 0)
        for (auto& [k, e] : sprites) e.held = false;
      textsWaiting.clear();
    }
    if ((pending > 0 || holding > 0 || aheadMore) && world) {
      world->markChanged();
      world->wantFrameIn(0);
    }
    spent = standInSpent = 0;
    pending = holding = 0;
    aheadMore = false;
  }

  // After a frame: textures not drawn for a while go, the oldest first past the budget.
  void maintainSprites() {
    size_t bytes = 0;
    for (auto it = sprites.begin(); it != sprites.end();) {
      SpriteTex& e = it->second;
      const bool onTheMove = std::get<1>(it->first) < 0;
      if (e.owner.expired() || frame - e.used > (onTheMove ? kStepKeepFrames : kSpriteKeepFrames)) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        it = sprites.erase(it);
        continue;
      }
      bytes += static_cast<size_t>(e.w) * e.h * 4;
      ++it;
    }
    spriteBytes = bytes;
    aheadBytes = 0;
    for (const auto& [k, e] : sprites)
      if (e.ahead) aheadBytes += static_cast<size_t>(e.w) * e.h * 4;
    while (bytes > kSpriteBudget && !sprites.empty()) {
      auto old = sprites.begin();
      for (auto it = sprites.begin(); it != sprites.end(); ++it)
        if (it->second.used < old->second.used) old = it;
      bytes -= static_cast<size_t>(old->second.w) * old->second.h * 4;
      if (old->second.tex) SDL_DestroyTexture(old->second.tex);
      sprites.erase(old);
    }
  }

  // Copies a whole texture onto `dst` (output pixels) on whole pixels, cutting away
  // what lies far outside the play area.
  // A texture whose size is within a pixel of the target's goes on texel for pixel.
  void copy(SDL_Texture* tex, uint64_t picture, int tw, int th, Rect dst, SDL_Color mod,
            const SDL_Rect* opaque = nullptr, const SDL_Rect* hollow = nullptr) {
    float x0 = std::round(dst.x), y0 = std::round(dst.y);
    float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
    if (x1 <= x0 || y1 <= y0) return;
    if (opt.oneToOne && gx == 1 && gy == 1 && std::fabs(x1 - x0 - tw) <= 1 && std::fabs(y1 - y0 - th) <= 1)
      x1 = x0 + tw, y1 = y0 + th;
    constexpr float kSlack = 256;
    if (x0 >= area.x - kSlack && y0 >= area.y - kSlack && x1 <= area.x + area.w + kSlack &&
        y1 <= area.y + area.h + kSlack) {
      const SDL_Rect* middle = hollow && hollow->w > 0 ? hollow
                               : opaque && opaque->w * opaque->h * 4 >= tw * th && mod.a == 255 ? opaque : nullptr;
      if (middle && gx == 1 && gy == 1 && x1 - x0 == tw && y1 - y0 == th) {
        // Texel for pixel with a clear middle (a ring): the four bands around the
        // middle, which draw the same pixels without going over the clear texels.
        const SDL_Rect& h = *middle;
        if (middle == opaque)
          copyTex(tex, picture, &h, {x0 + h.x, y0 + h.y, static_cast<float>(h.w), static_cast<float>(h.h)}, mod, nullptr, 0, 0, false);
        const SDL_Rect bands[4] = {{0, 0, tw, h.y},
                                   {0, h.y + h.h, tw, th - h.y - h.h},
                                   {0, h.y, h.x, h.h},
                                   {h.x + h.w, h.y, tw - h.x - h.w, h.h}};
        for (const SDL_Rect& b : bands)
          if (b.w > 0 && b.h > 0)
            copyTex(tex, picture, &b, {x0 + b.x, y0 + b.y, static_cast<float>(b.w), static_cast<float>(b.h)}, mod);
        return;
      }
      copyTex(tex, picture, nullptr, toSdl({x0, y0, x1 - x0, y1 - y0}), mod, opaque, tw, th);
      return;
    }
    // Only the visible part, in whole texels.
    float vx0 = std::max(x0, area.x), vy0 = std::max(y0, area.y);
    float vx1 = std::min(x1, area.x + area.w), vy1 = std::min(y1, area.y + area.h);
    if (vx1 <= vx0 || vy1 <= vy0) return;
    float kx = tw / (x1 - x0), ky = th / (y1 - y0);
    int sx0 = std::clamp(static_cast<int>(std::floor((vx0 - x0) * kx)), 0, tw - 1);
    int sy0 = std::clamp(static_cast<int>(std::floor((vy0 - y0) * ky)), 0, th - 1);
    int sx1 = std::clamp(static_cast<int>(std::ceil((vx1 - x0) * kx)), sx0 + 1, tw);
    int sy1 = std::clamp(static_cast<int>(std::ceil((vy1 - y0) * ky)), sy0 + 1, th);
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    copyTex(tex, picture, &src, toSdl({x0 + sx0 / kx, y0 + sy0 / ky, (sx1 - sx0) / kx, (sy1 - sy0) / ky}), mod);
  }

  // Draws a sprite so that its own rectangle lands on `rect` (output pixels), turned
  // by `angle` degrees clockwise about the rectangle's centre.
  void drawSprite(const eng::Sprite& sp, Rect rect, float angle, bool flipX, bool flipY, Color col,
                  const GameObject& obj) {
    const eng::SpriteData& s = *sp;
    if (!finiteRect(rect) || !(s.size.x > 0) || !(s.size.y > 0) || !finite(s.size.x) || !finite(s.size.y)) return;
    if (rect.w < 0.25f || rect.h < 0.25f || rect.w > kMaxExtent || rect.h > kMaxExtent) return;
    if (std::fabs(rect.x) > kMaxExtent || std::fabs(rect.y) > kMaxExtent) return;
    SDL_Color c = sdlColor(col);
    if (c.a == 0) return;
    // The tint is baked into the texture (a colour that changes makes a new one);
    // only the alpha stays a live modulation, and only below 255.
    uint32_t baked = opt.bakeTints ? rgbOf(c) : 0xffffff;
    SDL_Color mod = opt.bakeTints ? SDL_Color{255, 255, 255, c.a} : c;
    // a size that never changed since it was first drawn is steady from the first frame
    const double changed = obj.sizeChangedAt();
    const bool steady = changed < 0 || world->time() - changed >= eng::World::kSizeSettleSeconds;
    const bool justShown = steady && world->time() - obj.shownAt() < eng::World::kSizeSettleSeconds;
    SpriteTex* e = steady ? spriteTexture(sp, side(rect.w), side(rect.h), baked, justShown)
                          : spriteTexture(sp, -1 - step(rect.w), -1 - step(rect.h), baked);
    if (!e) return;
    const float kx = rect.w / s.size.x, ky = rect.h / s.size.y;
    Rect dst{rect.x + (e->left + s.size.x / 2) * kx, rect.y + (s.size.y / 2 - e->top) * ky, e->width * kx,
             e->height * ky};
    if (!finite(angle)) angle = 0;
    angle = std::fmod(angle, 360.f);
    if (std::fabs(angle) < 0.05f && !flipX && !flipY) {
      copy(e->tex, e->picture, e->w, e->h, dst, mod, opt.bakeTints ? &e->opaque : nullptr,
           opt.oneToOne ? &e->hollow : nullptr);
      return;
    }
    if (dst.w > 8192 || dst.h > 8192) return;
    Cmd& cmd = record(Cmd::CopyEx, e->tex);
    cmd.blend = 1, cmd.whole = 1;
    cmd.picture = e->picture, cmd.r = mod.r, cmd.g = mod.g, cmd.b = mod.b, cmd.a = mod.a;
    cmd.dst = toSdl(dst);
    cmd.angle = angle;
    cmd.pivot = {(rect.x + rect.w / 2 - dst.x) * gx, (rect.y + rect.h / 2 - dst.y) * gy};
    cmd.flip = static_cast<uint8_t>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
    finishCmd();
  }

  // Draws `sr` as it is, with the picture `sp` (its own, or one it may be given).
  void drawSpriteRenderer(eng::SpriteRenderer& sr, const eng::Sprite& sp) {
    if (!sp || !(sp->pixelsPerUnit > 0) || !finite(sp->pixelsPerUnit)) return;
    eng::Affine m = sr.transform().worldMatrix();
    float det = m.a * m.d - m.b * m.c;
    float wx = sp->size.x / sp->pixelsPerUnit * m.scaleX() * pxPerWorld;
    float wy = sp->size.y / sp->pixelsPerUnit * m.scaleY() * pxPerWorld;
    if (!finite(wx) || !finite(wy) || !finite(det)) return;
    bool flip = det < 0;
    float ang = flip ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a);
    Vec2 c = worldToOut({m.tx, m.ty, 0});
    drawSprite(sp, {c.x - wx / 2, c.y - wy / 2, wx, wy}, -ang * kDegPerRad, flip, false, sr.color, sr.gameObject());
  }

  // ---- lines ----
  // A line's picture, redone only when its points, width or colours change.
  struct LineTex {
    std::shared_ptr<eng::LifeToken> alive;
    std::vector<float> key;
    SDL_Texture* tex = nullptr;
    uint64_t picture = 0;
    int texW = 0, texH = 0;
    int x = 0, y = 0;
    std::vector<detail::LineImage::Part> parts;
    int64_t used = 0;
  };
  std::map<const eng::LineRenderer*, LineTex> lines;
  detail::LineImage lineScratch;
  std::vector<Vec2> linePts;
  std::vector<float> lineKey;

  void drawLine(eng::LineRenderer& lr) {
    std::vector<Vec2>& pts = linePts;
    pts.clear();
    for (const Vec3& p : lr.positions) {
      Vec2 s = worldToOut(p);
      if (!finite(s.x) || !finite(s.y) || std::fabs(s.x) > kMaxExtent || std::fabs(s.y) > kMaxExtent) return;
      pts.push_back(s);
    }
    float width = lr.width * pxPerWorld;
    if (!finite(width) || width <= 0 || width > kMaxExtent) return;
    std::vector<float>& key = lineKey;
    key.assign({width, area.x, area.y, area.w, area.h});
    for (const Color& c : {lr.startColor, lr.endColor}) key.insert(key.end(), {c.r, c.g, c.b, c.a});
    for (Vec2 p : pts) key.insert(key.end(), {p.x, p.y});

    LineTex& e = lines[&lr];
    if (e.alive != lr.lifeToken() || e.key != key) {
      e.alive = lr.lifeToken();
      e.key = key;
      e.parts.clear();
      detail::LineImage& img = lineScratch;
      if (detail::rasteriseLine(pts, width, lr.startColor, lr.endColor, area, img)) {
        if (!e.tex || e.texW < img.w || e.texH < img.h) {
          if (e.tex) SDL_DestroyTexture(e.tex);
          e.texW = std::max(e.texW, img.w), e.texH = std::max(e.texH, img.h);
          e.tex = format.make(r, e.texW, e.texH);
          if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
          else e.texW = e.texH = 0;
        }
        if (e.tex) {
          SDL_Rect at{0, 0, img.w, img.h};
          format.upload(e.tex, &at, img.argb.data(), img.w, img.h, img.w, swapScratch);
          e.picture = ++pictures;
          e.x = img.x, e.y = img.y;
          e.parts = img.parts;
        }
      }
    }
    e.used = frame;
    if (!e.tex) return;
    for (const auto& p : e.parts) {
      SDL_Rect src{p.x, p.y, p.w, p.h};
      SDL_FRect dst = toSdl({static_cast<float>(e.x + p.x), static_cast<float>(e.y + p.y), static_cast<float>(p.w),
                             static_cast<float>(p.h)});
      copyTex(e.tex, e.picture, &src, dst, {255, 255, 255, 255});
    }
  }

  // Drops the pictures of lines that were not drawn this frame.
  void maintainLines() {
    for (auto it = lines.begin(); it != lines.end();) {
      if (it->second.used != frame || !it->second.alive || !it->second.alive->alive) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = lines.erase(it);
      } else {
        ++it;
      }
    }
  }

  // ---- UI ----
  // Where a UI object lies in output pixels, and output pixels per canvas unit.
  bool uiRect(const UiGroup& g, const GameObject& o, Rect& out, float& unitPx) const {
    if (!g.canvas->worldSpace) {
      Rect wa{design.x / f, design.y / f, design.w / f, design.h / f};
      Rect s = eng::UiGeometry::screenRect(o, wa);
      out = {s.x * f, s.y * f, s.w * f, s.h * f};
      unitPx = design.w / eng::kReferenceWidth;
    } else {
      if (!cam) return false;
      Rect rc = eng::UiGeometry::rectInCanvas(o);
      eng::Affine m = g.canvas->transform().worldMatrix();
      Vec2 corners[4] = {{rc.x, rc.y}, {rc.x + rc.w, rc.y}, {rc.x, rc.y + rc.h}, {rc.x + rc.w, rc.y + rc.h}};
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (Vec2 c : corners) {
        Vec2 w = m.apply(c);
        Vec2 s = worldToOut({w.x, w.y, 0});
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
      }
      out = {x0, y0, x1 - x0, y1 - y0};
      unitPx = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * pxPerWorld;
    }
    return finiteRect(out) && finite(unitPx) && std::fabs(out.x) < kMaxExtent && std::fabs(out.y) < kMaxExtent &&
           out.w < kMaxExtent && out.h < kMaxExtent;
  }

  void drawImage(eng::Image& img, const Rect& rect) {
    Color col = img.color;
    if (auto* b = img.gameObject().getComponent<eng::Button>(); b && b->isActiveAndEnabled()) col = col * b->tint();
    float fill = img.fillAmount;
    if (!(fill > 0) || !(col.a > 0) || rect.w <= 0 || rect.h <= 0) return;
    fill = std::min(fill, 1.f);
    const bool cut = fill < 1;
    if (cut) setClip({area.x, area.y, rect.x + rect.w * fill - area.x, area.h});
    const eng::Sprite& sp = img.sprite;
    if (!sp || !(sp->size.x > 0) || !(sp->size.y > 0) || !finite(sp->size.x) || !finite(sp->size.y)) {
      float x0 = std::round(rect.x), y0 = std::round(rect.y);
      fillRect(sdlColor(col), toSdl({x0, y0, std::round(rect.x + rect.w * fill) - x0, std::round(rect.y + rect.h) - y0}));
    } else {
      Rect to = rect;
      if (img.preserveAspect) {
        float k = std::min(rect.w / sp->size.x, rect.h / sp->size.y);
        to = {rect.x + (rect.w - sp->size.x * k) / 2, rect.y + (rect.h - sp->size.y * k) / 2, sp->size.x * k,
              sp->size.y * k};
      }
      drawSprite(sp, to, 0, false, false, col, img.gameObject());
    }
    if (cut) resetClip();
  }

  // The line on two lines, broken where the halves come out most even (after a space,
  // or between two ideographs or kana), when the box is tall enough for two lines and
  // that sets it larger than one line shrunk to the box; "" when one line does better.
  // px: the size the two lines are set at.
  std::string twoLines(const std::string& line, const detail::TextStyle& st, int boxW, int boxH, int& px) {
    if (boxW <= 0 || boxH <= 0) return {};
    const int onePx = text.fit(line, st, boxW, boxH, false);
    int w = 0, h = 0;
    if (onePx >= st.px || !text.measure(line, st, w, h)) return {};  // it fits as it is
    if (boxH < 2 * h * st.minShrink) return {};  // not two lines tall even at the smallest size
    std::vector<size_t> breaks;
    auto wide = [](char32_t c) {
      return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef);
    };
    char32_t prev = 0;
    for (size_t i : eng::unicode::graphemeStarts(line)) {
      char32_t c = 0;
      eng::unicode::decode(line, i, c);
      if (i > 0 && ((prev == ' ' && c != ' ') || (wide(prev) && wide(c)))) breaks.push_back(i);
      prev = c;
    }
    if (breaks.empty()) return {};
    size_t best = breaks[0];
    for (size_t b : breaks)
      if (std::abs(static_cast<long>(2 * b) - static_cast<long>(line.size())) <
          std::abs(static_cast<long>(2 * best) - static_cast<long>(line.size())))
        best = b;
    std::string first = line.substr(0, best), second = line.substr(best);
    while (!first.empty() && first.back() == ' ') first.pop_back();
    std::string two = first + "\n" + second;
    px = text.fit(two, st, boxW, boxH, true);
    detail::TextStyle at = st;
    at.px = px;
    at.outlinePx = detail::scaledOutline(st.outlinePx, px, st.px);
    if (px <= onePx || !text.measure(two, at, w, h) || w > boxW + 1 || h > boxH + 1) return {};
    return two;
  }

  // A set text's texture and the size it is drawn at. Past the frame's budget a text
  // not made yet comes at a third of its size, drawn at its own (`stand`), and is
  // made in a later frame; a text goes over the budget only when it is the frame's first.
  const detail::TextTexture* textTexture(const std::string& s, const detail::TextStyle& st, SDL_Color fill,
                                         SDL_Color edge, int& tw, int& th, bool& stand) {
    const detail::TextTexture* tt = text.texture(s, st, fill, edge, false);
    const bool budget = opt.rasterBudget > 0 && !preparing;
    int w = 0, h = 0;
    if (!tt) {
      // left out unmeasured once the frame's time is up: setting a text costs too
      const bool leftOut = preparing || !opt.standIns;
      if (budget && leftOut && spent > 0 && !budgetLeft()) return ++pending, nullptr;
      const long cost = text.measure(s, st, w, h) ? static_cast<long>(w) * h : 0;
      const bool over = opt.rasterBudget > 0 && cost > 0 && spent > 0 && (spent + cost > opt.rasterBudget || !budgetLeft());
      if (over && leftOut) return ++pending, nullptr;
      if (over && st.px > 8) {
        ++pending;
        textsWaiting.insert(textKey(s, st, fill, edge));
        if (const detail::TextTexture* low = textStandIn(s, st, fill, edge, true)) {
          tw = w, th = h, stand = true;
          return low;
        }
      }
      spent += cost;
      tt = text.texture(s, st, fill, edge);
    }
    if (tt && budget && !textsWaiting.empty() && textsWaiting.count(textKey(s, st, fill, edge)) &&
        text.measure(s, st, w, h)) {
      if (const detail::TextTexture* low = textStandIn(s, st, fill, edge, false)) {
        ++holding;
        tw = w, th = h, stand = true;
        return low;
      }
    }
    if (tt) tw = tt->w, th = tt->h;
    return tt;
  }

  // A text at a third of its size (made unless `make` is false).
  const detail::TextTexture* textStandIn(const std::string& s, const detail::TextStyle& st, SDL_Color fill,
                                         SDL_Color edge, bool make) {
    detail::TextStyle low = st;
    low.px = std::max(8, st.px / 3);
    low.outlinePx = detail::scaledOutline(st.outlinePx, low.px, st.px);
    const bool made = make && text.texture(s, low, fill, edge, false) == nullptr;
    const detail::TextTexture* tt = text.texture(s, low, fill, edge, make);
    if (tt && made) standInSpent += static_cast<long>(tt->w) * tt->h;
    return tt;
  }

  const std::string& textKey(const std::string& s, const detail::TextStyle& st, SDL_Color fill, SDL_Color edge) {
    eng::VisibleHash h;
    h.add(st.px), h.add(st.outlinePx), h.add(st.bold), h.add(rgbOf(fill)), h.add(rgbOf(edge)), h.add(edge.a);
    textKeyNow.assign(s);
    textKeyNow.append(reinterpret_cast<const char*>(&h.h), sizeof h.h);
    return textKeyNow;
  }

  void drawText(eng::Text& t, const Rect& rect, float unitPx, bool caret, bool selected) {
    float pxF = t.fontSize * unitPx;
    Color col = t.color;
    if (!(pxF >= 2) || !(col.a > 0) || !finite(pxF)) return;
    detail::TextStyle st;
    st.px = static_cast<int>(std::round(std::min(pxF, static_cast<float>(detail::TextCache::kMaxPx))));
    st.bold = t.bold;
    if (t.outline.a > 0 && t.outlineWidth > 0 && finite(t.outlineWidth))
      st.outlinePx = static_cast<int>(std::round(std::clamp(t.outlineWidth * unitPx, 1.f, 64.f)));
    float ax = 0.5f, ay = 0.5f;
    alignOf(t.alignment, ax, ay);
    if (world->rightToLeft) ax = 1 - ax;  // left and right swap; centred stays
    st.halign = ax;
    st.minShrink = t.minShrink;
    auto clean = cleanText.find(t.text);
    if (clean == cleanText.end()) {
      if (cleanText.size() > 4 * kTextCapacity) cleanText.clear();
      clean = cleanText.emplace(t.text, CleanText{}).first;
      clean->second.clean = detail::sanitizeUtf8(t.text);
    }
    CleanText& ct = clean->second;
    const std::string* sp = &ct.clean;

    int tw = 0, th = 0;
    Rect box{rect.x + rect.w * ax, rect.y + rect.h * ay, 0, static_cast<float>(st.px)};
    bool ellipsis = false;
    // Setting a text (shaping it at the sizes tried) costs too: where what is not made
    // is left out, a text waits for a later frame once this one has made something and
    // its time is up. Those before it are set by then, so each frame gets further.
    if (!sp->empty() && opt.rasterBudget > 0 && (preparing || !opt.standIns) &&
        (spent > 0 || text.layoutCount() != layoutsBefore) && !budgetLeft()) {
      ++pending;
      sp = &kNoText;
    }
    if (!sp->empty()) {
      const int boxW = static_cast<int>(std::floor(rect.w + 0.5f)), boxH = static_cast<int>(std::floor(rect.h + 0.5f));
      bool multi = sp->find('\n') != std::string::npos;
      // A line too wide for its box goes onto two lines when the box is tall enough
      // for them, and that sets it larger than shrinking it onto one would.
      if (!multi) {
        const std::tuple<int, int, bool, int, int, float> wrapFor{st.px, st.outlinePx, st.bold, boxW, boxH, st.minShrink};
        if (!ct.wrapValid || ct.wrapFor != wrapFor) {
          ct.wrapValid = true;
          ct.wrapFor = wrapFor;
          ct.wrapped = twoLines(ct.clean, st, boxW, boxH, ct.wrapPx);
        }
        if (!ct.wrapped.empty()) {
          sp = &ct.wrapped;
          multi = true;
        }
      }
      const std::string& whole = *sp;
      int px = multi && sp == &ct.wrapped ? ct.wrapPx : text.fit(whole, st, boxW, boxH, multi);
      if (px != st.px) {
        st.outlinePx = detail::scaledOutline(st.outlinePx, px, st.px);
        st.px = px;
      }
      // a line too wide even at the smallest readable size ends in an ellipsis
      if (!multi) {
        const int maxW = static_cast<int>(std::floor(rect.w + 0.5f));
        const std::tuple<int, int, bool, int> cutFor{st.px, st.outlinePx, st.bold, maxW};
        if (!ct.cutValid || ct.cutFor != cutFor) {
          ct.cut = text.ellipsize(ct.clean, st, maxW);
          ct.cutFor = cutFor;
          ct.cutValid = true;
        }
        sp = &ct.cut;
        ellipsis = ct.cut != ct.clean;
      }
      const std::string& s = *sp;
      SDL_Color fill = sdlColor(col), edge = sdlColor(t.outline);
      fill.a = 255;
      bool stand = false;
      if (const detail::TextTexture* tt = textTexture(s, st, fill, edge, tw, th, stand)) {
        float x = std::round(rect.x + (rect.w - tw) * ax), y = std::round(rect.y + (rect.h - th) * ay);
        box = {x, y, static_cast<float>(tw), static_cast<float>(th)};
        // too wide even at the smallest readable size: cut at the box's sides
        bool overflow = tw > rect.w + 1;
        if (overflow) setClip({rect.x, area.y, rect.w, area.h});
        if (selected) fillRect({70, 130, 255, 110}, toSdl({box.x - 2, box.y, box.w + 4, box.h}));
        // what the texture shows: the string and how it is set
        eng::VisibleHash pic;
        pic.add(s), pic.add(st.px), pic.add(st.outlinePx), pic.add(st.bold), pic.add(st.halign);
        pic.add(rgbOf(fill)), pic.add(rgbOf(edge)), pic.add(edge.a), pic.add(stand);
        copy(tt->tex, pic.h | 1ull << 63, tt->w, tt->h, box, {255, 255, 255, channel(col.a)});
        if (overflow) resetClip();
        if (textCount == texts.size()) texts.emplace_back();
        Renderer::TextSetting& ts = texts[textCount++];
        ts.shown.assign(s);
        ts.text = &t;
        ts.x = rect.x, ts.y = rect.y, ts.w = rect.w, ts.h = rect.h, ts.drawnX = x;
        ts.drawnW = tw, ts.drawnH = th;
        ts.ellipsis = ellipsis, ts.clipped = overflow;
      }
    }
    if (caret && std::fmod(world->time(), 1.0) < 0.5) {
      const std::string& s = *sp;
      float h = st.px * 1.1f, wpx = std::max(2.f, st.px * 0.08f);
      // after the last letter typed: the left end of a line that reads right to left
      float x = s.empty() ? box.x : detail::TextCache::readsRightToLeft(s) ? box.x - 1 - wpx : box.x + box.w + 1;
      float y = s.empty() ? rect.y + (rect.h - h) * ay : box.y + (box.h - h) / 2;
      fillRect(sdlColor(col), toSdl({std::round(x), std::round(y), std::round(wpx), std::round(h)}));
    }
  }

  void drawGroup(const UiGroup& g) {
    for (const UiItem& it : g.items) {
      Rect rect;
      float unitPx = 0;
      if (!uiRect(g, *it.obj, rect, unitPx)) continue;
      if (auto* img = dynamic_cast<eng::Image*>(it.g)) drawImage(*img, rect);
      else if (auto* t = dynamic_cast<eng::Text*>(it.g))
        drawText(*t, rect, unitPx * it.scale, std::find(carets.begin(), carets.end(), t) != carets.end(),
                 std::find(selections.begin(), selections.end(), t) != selections.end());
    }
  }

  // ---- the frame ----
  bool draw(eng::World& w, bool force) {
    ++frame;
    frameStart = SDL_GetPerformanceCounter();
    layoutsBefore = text.layoutCount();
    collectHidden = opt.rasterBudget > 0 && frame >= aheadAt;
    world = &w;
    textCount = 0;
    cmds.clear();
    cmdTex.clear();
    const int textsBefore = text.rasterCount();
    recordFrame(w);
    // A string made while the cache was full pushed out another, maybe one this frame
    // uses: then the frame is drawn call by call as it is recorded.
    const bool evicted = text.rasterCount() != textsBefore && text.cachedCount() >= kTextCapacity;
    const bool same = !force && opt.skipUnchanged && !evicted && cmds.size() == lastCmds.size() &&
                      std::memcmp(cmds.data(), lastCmds.data(), cmds.size() * sizeof(Cmd)) == 0;
    bool drew = false;
    if (evicted) {
      drawnArea = wholeOutput();
      drawnAreas.assign(1, drawnArea);
      cmds.clear();
      cmdTex.clear();
      immediate = true;
      recordFrame(w);
      immediate = false;
      lastCmds.clear();
      drew = true;
      lastMarks.clear();
    } else if (!same) {
      markFrame();
      const bool part = opt.partialRedraw && !force && !lastCmds.empty() && changedAreas(dirtyAreas);
      if (!part) {
        drawnAreas.assign(1, wholeOutput());
        for (size_t i = 0; i < cmds.size(); ++i) run(cmds[i], cmdTex[i]);
        drew = true;
      } else {
        drawnAreas.clear();
        for (const SDL_Rect& dirty : dirtyAreas) {
          drawnAreas.push_back({dirty.x, dirty.y, dirty.w, dirty.h});
          drawPart(dirty);
          drew = true;
        }
      }
      drawnArea = drawnAreas.empty() ? Renderer::Area{} : drawnAreas[0];
      for (const Renderer::Area& a : drawnAreas) {
        SDL_Rect u{drawnArea.x, drawnArea.y, drawnArea.w, drawnArea.h}, b{a.x, a.y, a.w, a.h};
        SDL_UnionRect(&u, &b, &u);
        drawnArea = {u.x, u.y, u.w, u.h};
      }
      std::swap(cmds, lastCmds);
      std::swap(marks, lastMarks);
    }
    if (drew) {
      ++drawnFrames;
      SDL_RenderSetClipRect(r, nullptr);
      SDL_RenderFlush(r);
    }
    endRasterFrame();
    maintainSprites();
    maintainLines();
    world = nullptr;
    return drew;
  }

  // Draws again only what lies in a changed area, inside it; calls wholly outside it
  // (their marks' boxes) are not made at all.
  void drawPart(const SDL_Rect& dirty) {
    size_t m = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
      Cmd c = cmds[i];
      if (c.kind == Cmd::Clip || c.kind == Cmd::NoClip) {
        SDL_Rect in = c.kind == Cmd::Clip ? c.src : dirty;
        if (!SDL_IntersectRect(&in, &dirty, &c.src)) c.src = {dirty.x, dirty.y, 0, 0};
        c.kind = Cmd::Clip;
      } else {
        const SDL_Rect& box = marks[m++].box;
        if (c.kind == Cmd::Clear) {
          c.kind = Cmd::Fill, c.blend = 0, c.dst = {static_cast<float>(dirty.x), static_cast<float>(dirty.y),
                                                    static_cast<float>(dirty.w), static_cast<float>(dirty.h)};
        } else if (!SDL_HasIntersection(&box, &dirty)) {
          continue;
        }
      }
      run(c, cmdTex[i]);
    }
  }

  // The areas where the calls differ from the last frame drawn: a few rectangles, so
  // that a change at the top (a score) and one at the bottom (the mascot) do not redraw
  // all between them. False when that is most of the output, where drawing it all is
  // as cheap.
  static constexpr size_t kMostAreas = 4;
  static long areaOf(const SDL_Rect& a) { return static_cast<long>(a.w) * a.h; }
  static SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
  }
  // Adds a box to `areas`, into the one where it adds least when that is little (what
  // another pass over the frame's calls would cost), and so on while they fold; past
  // kMostAreas the two that fold at the least cost become one.
  void addArea(std::vector<SDL_Rect>& areas, SDL_Rect b, long slack) const {
    if (b.w <= 0 || b.h <= 0) return;
    for (;;) {
      size_t best = areas.size();
      long cost = 0;
      for (size_t i = 0; i < areas.size(); ++i) {
        const long c = areaOf(unionOf(areas[i], b)) - areaOf(areas[i]) - areaOf(b);
        if (best == areas.size() || c < cost) best = i, cost = c;
      }
      if (best == areas.size() || cost > slack) break;
      b = unionOf(areas[best], b);
      areas.erase(areas.begin() + static_cast<long>(best));
    }
    areas.push_back(b);
    while (areas.size() > kMostAreas) {
      size_t bi = 0, bj = 1;
      long cost = 0;
      for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) {
          const long c = areaOf(unionOf(areas[i], areas[j])) - areaOf(areas[i]) - areaOf(areas[j]);
          if ((i == 0 && j == 1) || c < cost) bi = i, bj = j, cost = c;
        }
      const SDL_Rect u = unionOf(areas[bi], areas[bj]);
      areas.erase(areas.begin() + static_cast<long>(bj));
      areas.erase(areas.begin() + static_cast<long>(bi));
      addArea(areas, u, slack);
    }
  }
  bool changedAreas(std::vector<SDL_Rect>& areas) {
    sortedNow.assign(marks.begin(), marks.end());
    sortedBefore.assign(lastMarks.begin(), lastMarks.end());
    std::vector<Mark>& now = sortedNow;
    std::vector<Mark>& before = sortedBefore;
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const SDL_Rect all{0, 0, ow, oh};
    const long slack = areaOf(all) / 64;
    areas.clear();
    auto add = [&](SDL_Rect b) {
      if (SDL_IntersectRect(&b, &all, &b)) addArea(areas, b, slack);
    };
    size_t i = 0, j = 0;
    while (i < now.size() || j < before.size()) {
      if (j == before.size() || (i < now.size() && now[i].key < before[j].key)) add(now[i++].box);
      else if (i == now.size() || before[j].key < now[i].key) add(before[j++].box);
      else ++i, ++j;
    }
    // A stretched or turned picture is drawn whole or not at all: SDL places its texels
    // differently when a clip cuts it.
    for (bool grew = !areas.empty(); grew;) {
      grew = false;
      for (size_t k = 0; k < areas.size() && !grew; ++k)
        for (const Mark& m : marks) {
          // (as far as the output goes: an area never grows past it, so it ends)
          SDL_Rect box, both;
          if (!m.whole || !SDL_IntersectRect(&m.box, &all, &box) || !SDL_IntersectRect(&box, &areas[k], &both)) continue;
          if (both.w == box.w && both.h == box.h) continue;
          const SDL_Rect grown = unionOf(areas[k], box);
          areas.erase(areas.begin() + static_cast<long>(k));
          addArea(areas, grown, 0);
          grew = true;
          break;
        }
    }
    // no two overlap: each is drawn on its own
    for (bool folded = true; folded;) {
      folded = false;
      for (size_t a = 0; a < areas.size() && !folded; ++a)
        for (size_t b = a + 1; b < areas.size() && !folded; ++b)
          if (SDL_HasIntersection(&areas[a], &areas[b])) {
            const SDL_Rect u = unionOf(areas[a], areas[b]);
            areas.erase(areas.begin() + static_cast<long>(b));
            areas.erase(areas.begin() + static_cast<long>(a));
            addArea(areas, u, 0);
            folded = true;
          }
    }
    long total = 0;
    for (const SDL_Rect& a : areas) total += areaOf(a);
    return total < areaOf(all) * 6 / 10;
  }

  // Marks every drawing call of the frame recorded.
  void markFrame() {
    marks.clear();
    uint64_t prev = 0;
    SDL_Rect clip{0, 0, 1 << 20, 1 << 20};
    for (const Cmd& c : cmds) {
      if (c.kind == Cmd::Clip || c.kind == Cmd::NoClip) {
        clip = c.kind == Cmd::Clip ? c.src : SDL_Rect{0, 0, 1 << 20, 1 << 20};
        continue;
      }
      // the call itself, then with the call before it (an order that changes shows)
      eng::VisibleHash own;
      own.add(clip);
      own.bytes(&c, sizeof c);
      eng::VisibleHash h;
      h.add(prev), h.add(own.h);
      prev = own.h;
      SDL_Rect box{0, 0, 1 << 20, 1 << 20};
      if (c.kind != Cmd::Clear) {
        float cx = c.dst.x + c.dst.w / 2, cy = c.dst.y + c.dst.h / 2;
        float hw = c.dst.w / 2 + 1, hh = c.dst.h / 2 + 1;
        if (c.kind == Cmd::CopyEx) hw = hh = std::hypot(c.dst.w, c.dst.h) / 2 + 1;  // any turn
        box = {static_cast<int>(std::floor(cx - hw)), static_cast<int>(std::floor(cy - hh)),
               static_cast<int>(std::ceil(2 * hw)) + 1, static_cast<int>(std::ceil(2 * hh)) + 1};
        if (!SDL_IntersectRect(&box, &clip, &box)) box = {};
      }
      marks.push_back({h.h, box, c.kind == Cmd::Copy || c.kind == Cmd::CopyEx ? c.whole != 0 : false});
    }
  }

  void recordFrame(eng::World& w) {
    int ow = 1, oh = 1;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow <= 0 || oh <= 0) ow = oh = 1;
    float rsx = 1, rsy = 1;
    SDL_RenderGetScale(r, &rsx, &rsy);
    gx = rsx > 0 ? 1 / rsx : 1;
    gy = rsy > 0 ? 1 / rsy : 1;
    const eng::Viewport& vp = w.viewport();
    f = vp.windowW > 0 ? static_cast<float>(ow) / vp.windowW : 1.f;
    // the game draws over the whole window, the play area gives its scale
    area = {0, 0, static_cast<float>(ow), static_cast<float>(oh)};
    design = {vp.playArea.x * f, vp.playArea.y * f, vp.playArea.w * f, vp.playArea.h * f};
    if (!finiteRect(design) || design.w <= 0 || design.h <= 0) design = area;

    itemClip.reset();
    recordClip(nullptr);

    cam = w.mainCamera();
    Color bg = cam ? cam->background : Color::rgb(0x1d2340);
    bg.a = 1;
    fillRect(sdlColor(bg), toSdl(area), /*blend=*/false);
    areaClip = {static_cast<int>(std::floor(area.x * gx)), static_cast<int>(std::floor(area.y * gy)),
                static_cast<int>(std::ceil((area.x + area.w) * gx)) - static_cast<int>(std::floor(area.x * gx)),
                static_cast<int>(std::ceil((area.y + area.h) * gy)) - static_cast<int>(std::floor(area.y * gy))};
    itemClip.reset();
    resetClip();

    pxPerWorld = cam && cam->orthographicSize > 0 ? design.h / (2 * cam->orthographicSize) : 0;
    if (!finite(pxPerWorld) || pxPerWorld <= 0) cam = nullptr;

    worldItems.clear();
    hidden.clear();
    groupCount = 0;
    screenGroups.clear();
    carets.clear();
    selections.clear();
    seq = 0;
    for (size_t i = 0; i < w.roots().size(); ++i) walk(*w.roots()[i], {});

    // (sort with the hierarchy order as the last key: a stable sort's order, without its buffer)
    if (cam) {
      std::sort(worldItems.begin(), worldItems.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.kind != b.kind ? a.kind < b.kind : a.seq < b.seq;
      });
      for (const WorldItem& it : worldItems) {
        clipTo(it.clip);
        if (it.kind == 0) {
          auto* sr = static_cast<eng::SpriteRenderer*>(it.c);
          recordingStill = sr->still;
          drawSpriteRenderer(*sr, sr->sprite);
          recordingStill = 0;
        }
        else if (it.kind == 1) drawLine(*static_cast<eng::LineRenderer*>(it.c));
        else drawGroup(groups[it.group]);
      }
      clipTo(nullptr);
    }
    std::sort(screenGroups.begin(), screenGroups.end(), [this](size_t a, size_t b) {
      return groups[a].order != groups[b].order ? groups[a].order < groups[b].order : a < b;
    });
    for (size_t g : screenGroups) drawGroup(groups[g]);
    recordClip(nullptr);
    worldItems.clear();
    if (!immediate) {
      dropHidden();
      if (opt.stillLayer) useStillLayer(ow, oh);
    }
  }

  // ---- the still layer ----
  SDL_Texture* stillTex = nullptr;
  int stillW = 0, stillH = 0;
  uint64_t stillPicture = 0;  // what the layer shows: a hash of the calls drawn into it
  bool stillFailed = false;   // the output cannot draw into textures
  std::vector<Cmd> restCmds;
  std::vector<SDL_Texture*> restTex;

  // The calls at the bottom of the frame up to the last of the first run of still
  // sprites' copies (the frame's clear and fill, clips and the still copies) are drawn
  // into a layer the size of the output, again only when they change, and replaced by
  // one opaque copy of it.
  void useStillLayer(int ow, int oh) {
    if (stillFailed || gx != 1 || gy != 1) return;
    size_t end = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
      const Cmd& c = cmds[i];
      if (c.kind == Cmd::Clip || c.kind == Cmd::NoClip) continue;
      if ((c.kind == Cmd::Clear || c.kind == Cmd::Fill) && end == 0) continue;
      if ((c.kind != Cmd::Copy && c.kind != Cmd::CopyEx) || !c.still) break;
      end = i + 1;
    }
    if (end == 0) return;
    eng::VisibleHash h;
    h.add(ow), h.add(oh);
    h.bytes(cmds.data(), end * sizeof(Cmd));
    h.bytes(cmdTex.data(), end * sizeof(SDL_Texture*));
    const uint64_t picture = h.h | 1ull << 62;
    if (!stillTex || stillW != ow || stillH != oh || stillPicture != picture) {
      if (stillTex && (stillW != ow || stillH != oh)) SDL_DestroyTexture(stillTex), stillTex = nullptr;
      if (!stillTex) {
        stillTex = SDL_CreateTexture(r, format.layer, SDL_TEXTUREACCESS_TARGET, ow, oh);
        if (!stillTex || SDL_SetRenderTarget(r, stillTex) != 0) {
          if (stillTex) SDL_DestroyTexture(stillTex), stillTex = nullptr;
          stillFailed = true;
          return;
        }
        SDL_SetRenderTarget(r, nullptr);
        stillW = ow, stillH = oh;
      }
      SDL_SetRenderTarget(r, stillTex);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
      for (size_t i = 0; i < end; ++i) run(cmds[i], cmdTex[i]);
      SDL_RenderSetClipRect(r, nullptr);
      SDL_SetRenderTarget(r, nullptr);
      SDL_SetTextureBlendMode(stillTex, SDL_BLENDMODE_NONE);
      stillPicture = picture;
    }
    // The clip in force after the layer's calls holds for the calls after them.
    const Cmd* lastClip = nullptr;
    for (size_t i = 0; i < end; ++i)
      if (cmds[i].kind == Cmd::Clip || cmds[i].kind == Cmd::NoClip) lastClip = &cmds[i];
    restCmds.clear();
    restTex.clear();
    Cmd c;
    std::memset(&c, 0, sizeof c);
    c.kind = Cmd::NoClip;
    restCmds.push_back(c), restTex.push_back(nullptr);
    c.kind = Cmd::Copy;
    c.r = c.g = c.b = c.a = 255;
    c.picture = picture;
    c.dst = {0, 0, static_cast<float>(ow), static_cast<float>(oh)};
    restCmds.push_back(c), restTex.push_back(stillTex);
    if (lastClip) restCmds.push_back(*lastClip), restTex.push_back(nullptr);
    restCmds.insert(restCmds.end(), cmds.begin() + static_cast<long>(end), cmds.end());
    restTex.insert(restTex.end(), cmdTex.begin() + static_cast<long>(end), cmdTex.end());
    std::swap(cmds, restCmds);
    std::swap(cmdTex, restTex);
  }

  // Drops the draws that a later opaque copy covers wholly (the play area's fill under
  // a full-screen background), keeping the clips.
  void dropHidden() {
    size_t cover = cmds.size();
    SDL_Rect clip{0, 0, 1 << 20, 1 << 20};
    for (size_t i = 0; i < cmds.size(); ++i) {
      const Cmd& c = cmds[i];
      if (c.kind == Cmd::Clip) clip = c.src;
      if (c.kind == Cmd::NoClip) clip = {0, 0, 1 << 20, 1 << 20};
      if (c.kind == Cmd::Copy && !c.blend && c.dst.x <= areaClip.x && c.dst.y <= areaClip.y &&
          c.dst.x + c.dst.w >= areaClip.x + areaClip.w && c.dst.y + c.dst.h >= areaClip.y + areaClip.h &&
          clip.x >= areaClip.x && clip.y >= areaClip.y && clip.x + clip.w <= areaClip.x + areaClip.w &&
          clip.y + clip.h <= areaClip.y + areaClip.h)
        cover = i;
    }
    if (cover == cmds.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
      const Cmd& c = cmds[i];
      bool drawsInArea = i < cover && (c.kind == Cmd::Fill || c.kind == Cmd::Copy || c.kind == Cmd::CopyEx);
      if (drawsInArea && c.dst.x >= areaClip.x && c.dst.y >= areaClip.y && c.dst.x + c.dst.w <= areaClip.x + areaClip.w &&
          c.dst.y + c.dst.h <= areaClip.y + areaClip.h)
        continue;
      cmds[out] = c;
      cmdTex[out++] = cmdTex[i];
    }
    cmds.resize(out);
    cmdTex.resize(out);
  }
};

Renderer::Renderer(SDL_Renderer* r) : impl_(std::make_unique<Impl>(r)) {}

Renderer::~Renderer() {
  bool ttf = impl_->ttf;
  impl_.reset();
  if (ttf) TTF_Quit();
}

bool Renderer::draw(eng::World& w, bool force) { return impl_->r && impl_->draw(w, force); }

void Renderer::setOptions(const Options& o) {
  impl_->opt = o;
  impl_->lastCmds.clear();
  impl_->stillPicture = 0;
}

std::vector<Renderer::TextSetting> Renderer::lastTexts() const {
  return {impl_->texts.begin(), impl_->texts.begin() + static_cast<long>(impl_->textCount)};
}

std::vector<std::function<void()>> Renderer::warmUpSteps() {
  Impl* m = impl_.get();
  detail::TextStyle st;
  st.px = 40;
  st.bold = true;
  st.outlinePx = 3;
  static const std::string sample = "PLAY 2048";
  return {
      [m, st] {
        int w = 0, h = 0;
        m->text.measure(sample, st, w, h);
      },
      [m, st] { m->text.texture(sample, st, {255, 255, 255, 255}, {20, 20, 40, 255}); },
  };
}

Renderer::Area Renderer::lastDrawnArea() const { return impl_->drawnArea; }
const std::vector<Renderer::Area>& Renderer::lastDrawnAreas() const { return impl_->drawnAreas; }

int Renderer::textRasterCount() const { return impl_->text.rasterCount(); }
int Renderer::spriteRasterCount() const { return impl_->spriteRasters; }
int Renderer::drawnFrameCount() const { return impl_->drawnFrames; }
Renderer::RasterWork Renderer::lastRasterWork() const { return impl_->lastWork; }

}  // namespace sdl
