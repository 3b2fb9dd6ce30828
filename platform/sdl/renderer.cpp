#include "platform/sdl/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <numbers>
#include <set>
#include <tuple>
#include <vector>

#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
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
constexpr int kBucketsPerOctave = 3;        // a new texture when the size changes by ~26%
constexpr int kRefineFrames = 3;            // frames at one steady size before an exact re-raster
constexpr int64_t kSpriteKeepFrames = 600;  // unused sprite textures live this long
constexpr size_t kSpriteBudget = 160u << 20;
constexpr float kMaxExtent = 1e6f;          // output pixels; anything larger is nonsense

bool finite(float v) { return std::isfinite(v); }
bool finiteRect(const Rect& r) { return finite(r.x) && finite(r.y) && finite(r.w) && finite(r.h); }

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(finite(v) ? v : 0.f, 0.f, 1.f) * 255)); }
SDL_Color sdlColor(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

int bucket(float scale) { return static_cast<int>(std::floor(std::log2(scale) * kBucketsPerOctave)); }

float rel(float a, float b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-6f); }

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
  explicit Impl(SDL_Renderer* rr) : r(rr), text(rr) { ttf = TTF_Init() == 0; }
  ~Impl() {
    for (auto& [k, e] : sprites)
      if (e.tex) SDL_DestroyTexture(e.tex);
    sprites.clear();
    for (auto& [k, e] : lines)
      if (e.tex) SDL_DestroyTexture(e.tex);
  }

  struct SpriteTex {
    std::weak_ptr<const eng::SpriteData> owner;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    float askX = 1, askY = 1;                     // scale it was rasterised for
    float left = 0, top = 0, width = 0, height = 0;  // covered area, sprite pixels
    int64_t used = -1;
    // sizes asked for this frame, and how long they have held still
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float lastX = 0, lastY = 0;
    int steady = 0;
  };
  using SpriteKey = std::tuple<const eng::SpriteData*, int, int>;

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
  bool ttf = false;
  detail::TextCache text;
  int spriteRasters = 0;
  int64_t frame = 0;
  std::map<SpriteKey, SpriteTex> sprites;

  // this frame
  eng::World* world = nullptr;
  float f = 1;             // output pixels per window pixel
  float gx = 1, gy = 1;    // SDL coordinates per output pixel
  Rect area;               // play area, output pixels
  SDL_Rect areaClip{};     // the same in SDL coordinates
  std::optional<Rect> itemClip;  // the clip of the world item being drawn, output pixels
  eng::Camera* cam = nullptr;
  float pxPerWorld = 0;
  std::vector<WorldItem> worldItems;
  std::deque<UiGroup> groups;
  std::vector<size_t> screenGroups;
  std::set<const eng::Text*> carets;
  size_t seq = 0;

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
    SDL_RenderSetClipRect(r, &c);
  }
  void resetClip() {
    if (itemClip) setClip(*itemClip);
    else SDL_RenderSetClipRect(r, &areaClip);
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
    if (o.pendingDestroy() || !o.activeSelf()) return;
    if (auto* cr = o.getComponent<eng::ClipRect2D>(); cr && cr->isActiveAndEnabled()) ctx.clip = cr;
    if (auto* cv = o.getComponent<eng::Canvas>()) {
      bool wasWorld = ctx.group >= 0 && groups[ctx.group].canvas && groups[ctx.group].canvas->worldSpace;
      ctx.canvas = cv;
      ctx.live = ctx.live && cv->enabled();
      ctx.scale = 1;
      if (ctx.live && (cv->worldSpace || ctx.group < 0 || wasWorld)) {
        groups.emplace_back();
        UiGroup& g = groups.back();
        g.order = cv->sortingOrder;
        g.canvas = cv;
        ctx.group = static_cast<long>(groups.size() - 1);
        if (cv->worldSpace) worldItems.push_back({cv->sortingOrder, 2, seq++, cv, groups.size() - 1, ctx.clip});
        else screenGroups.push_back(groups.size() - 1);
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
          if (in->focused && in->textComponent) carets.insert(in->textComponent.get());
        }
      }
    }
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i], ctx);
  }

  // ---- sprites ----
  SpriteTex* spriteTexture(const eng::Sprite& sp, float sx, float sy) {
    SpriteKey key{sp.get(), bucket(sx), bucket(sy)};
    auto it = sprites.find(key);
    if (it != sprites.end()) {
      const auto& owner = it->second.owner;
      bool same = !owner.expired() && !owner.owner_before(sp) && !sp.owner_before(owner);
      if (!same) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        sprites.erase(it);
        it = sprites.end();
      }
    }
    if (it == sprites.end()) {
      SpriteTex e;
      e.owner = sp;
      rasterise(*sp, e, sx, sy);
      it = sprites.emplace(key, std::move(e)).first;
    }
    SpriteTex& e = it->second;
    if (e.used != frame) {
      e.used = frame;
      e.minX = e.maxX = sx;
      e.minY = e.maxY = sy;
    } else {
      e.minX = std::min(e.minX, sx), e.maxX = std::max(e.maxX, sx);
      e.minY = std::min(e.minY, sy), e.maxY = std::max(e.maxY, sy);
    }
    return e.tex ? &e : nullptr;
  }

  void rasterise(const eng::SpriteData& s, SpriteTex& e, float sx, float sy) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    e.tex = nullptr;
    e.askX = sx, e.askY = sy;
    detail::SpriteImage img;
    ++spriteRasters;
    if (!detail::rasteriseSprite(s, sx, sy, &text, img)) return;
    e.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
    if (!e.tex) return;
    SDL_UpdateTexture(e.tex, nullptr, img.argb.data(), img.w * 4);
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
    e.w = img.w, e.h = img.h;
    e.left = img.left, e.top = img.top, e.width = img.width, e.height = img.height;
  }

  // After a frame: textures whose size held still for a few frames are redone at
  // exactly that size; stale ones go.
  void maintainSprites() {
    size_t bytes = 0;
    for (auto it = sprites.begin(); it != sprites.end();) {
      SpriteTex& e = it->second;
      auto sp = e.owner.lock();
      if (!sp || frame - e.used > kSpriteKeepFrames) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        it = sprites.erase(it);
        continue;
      }
      if (e.used == frame && e.tex) {
        bool oneSize = rel(e.maxX, e.minX) < 0.002f && rel(e.maxY, e.minY) < 0.002f;
        float x = (e.minX + e.maxX) / 2, y = (e.minY + e.maxY) / 2;
        bool off = rel(x, e.askX) > 0.01f || rel(y, e.askY) > 0.01f;
        if (oneSize && off && rel(x, e.lastX) < 0.002f && rel(y, e.lastY) < 0.002f) {
          if (++e.steady >= kRefineFrames) {
            rasterise(*sp, e, x, y);
            e.steady = 0;
          }
        } else {
          e.steady = oneSize && off ? 1 : 0;
        }
        e.lastX = x, e.lastY = y;
      }
      bytes += static_cast<size_t>(e.w) * e.h * 4;
      ++it;
    }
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
  void copy(SDL_Texture* tex, int tw, int th, Rect dst) {
    float x0 = std::round(dst.x), y0 = std::round(dst.y);
    float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
    if (x1 <= x0 || y1 <= y0) return;
    constexpr float kSlack = 256;
    if (x0 >= area.x - kSlack && y0 >= area.y - kSlack && x1 <= area.x + area.w + kSlack &&
        y1 <= area.y + area.h + kSlack) {
      SDL_FRect d = toSdl({x0, y0, x1 - x0, y1 - y0});
      SDL_RenderCopyF(r, tex, nullptr, &d);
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
    SDL_FRect d = toSdl({x0 + sx0 / kx, y0 + sy0 / ky, (sx1 - sx0) / kx, (sy1 - sy0) / ky});
    SDL_RenderCopyF(r, tex, &src, &d);
  }

  // Draws a sprite so that its own rectangle lands on `rect` (output pixels), turned
  // by `angle` degrees clockwise about the rectangle's centre.
  void drawSprite(const eng::Sprite& sp, Rect rect, float angle, bool flipX, bool flipY, Color col) {
    const eng::SpriteData& s = *sp;
    if (!finiteRect(rect) || !(s.size.x > 0) || !(s.size.y > 0) || !finite(s.size.x) || !finite(s.size.y)) return;
    if (rect.w < 0.25f || rect.h < 0.25f || rect.w > kMaxExtent || rect.h > kMaxExtent) return;
    if (std::fabs(rect.x) > kMaxExtent || std::fabs(rect.y) > kMaxExtent) return;
    SDL_Color c = sdlColor(col);
    if (c.a == 0) return;
    SpriteTex* e = spriteTexture(sp, rect.w / s.size.x, rect.h / s.size.y);
    if (!e) return;
    const float kx = rect.w / s.size.x, ky = rect.h / s.size.y;
    Rect dst{rect.x + (e->left + s.size.x / 2) * kx, rect.y + (s.size.y / 2 - e->top) * ky, e->width * kx,
             e->height * ky};
    SDL_SetTextureColorMod(e->tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->tex, c.a);
    if (!finite(angle)) angle = 0;
    angle = std::fmod(angle, 360.f);
    if (std::fabs(angle) < 0.05f && !flipX && !flipY) {
      copy(e->tex, e->w, e->h, dst);
      return;
    }
    if (dst.w > 8192 || dst.h > 8192) return;
    SDL_FRect d = toSdl(dst);
    SDL_FPoint pivot{(rect.x + rect.w / 2 - dst.x) * gx, (rect.y + rect.h / 2 - dst.y) * gy};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r, e->tex, nullptr, &d, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
  }

  void drawSpriteRenderer(eng::SpriteRenderer& sr) {
    const eng::Sprite& sp = sr.sprite;
    if (!sp || !(sp->pixelsPerUnit > 0) || !finite(sp->pixelsPerUnit)) return;
    eng::Affine m = sr.transform().worldMatrix();
    float det = m.a * m.d - m.b * m.c;
    float wx = sp->size.x / sp->pixelsPerUnit * m.scaleX() * pxPerWorld;
    float wy = sp->size.y / sp->pixelsPerUnit * m.scaleY() * pxPerWorld;
    if (!finite(wx) || !finite(wy) || !finite(det)) return;
    bool flip = det < 0;
    float ang = flip ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a);
    Vec2 c = worldToOut({m.tx, m.ty, 0});
    drawSprite(sp, {c.x - wx / 2, c.y - wy / 2, wx, wy}, -ang * kDegPerRad, flip, false, sr.color);
  }

  // ---- lines ----
  // A line's picture, redone only when its points, width or colours change.
  struct LineTex {
    std::shared_ptr<eng::LifeToken> alive;
    std::vector<float> key;
    SDL_Texture* tex = nullptr;
    int texW = 0, texH = 0;
    int x = 0, y = 0;
    std::vector<detail::LineImage::Part> parts;
    int64_t used = 0;
  };
  std::map<const eng::LineRenderer*, LineTex> lines;
  detail::LineImage lineScratch;

  void drawLine(eng::LineRenderer& lr) {
    std::vector<Vec2> pts;
    pts.reserve(lr.positions.size());
    for (const Vec3& p : lr.positions) {
      Vec2 s = worldToOut(p);
      if (!finite(s.x) || !finite(s.y) || std::fabs(s.x) > kMaxExtent || std::fabs(s.y) > kMaxExtent) return;
      pts.push_back(s);
    }
    float width = lr.width * pxPerWorld;
    if (!finite(width) || width <= 0 || width > kMaxExtent) return;
    std::vector<float> key{width, area.x, area.y, area.w, area.h};
    for (const Color& c : {lr.startColor, lr.endColor}) key.insert(key.end(), {c.r, c.g, c.b, c.a});
    for (Vec2 p : pts) key.insert(key.end(), {p.x, p.y});

    LineTex& e = lines[&lr];
    if (e.alive != lr.lifeToken() || e.key != key) {
      e.alive = lr.lifeToken();
      e.key = std::move(key);
      e.parts.clear();
      detail::LineImage& img = lineScratch;
      if (detail::rasteriseLine(pts, width, lr.startColor, lr.endColor, area, img)) {
        if (!e.tex || e.texW < img.w || e.texH < img.h) {
          if (e.tex) SDL_DestroyTexture(e.tex);
          e.texW = std::max(e.texW, img.w), e.texH = std::max(e.texH, img.h);
          e.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.texW, e.texH);
          if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
          else e.texW = e.texH = 0;
        }
        if (e.tex) {
          SDL_Rect at{0, 0, img.w, img.h};
          SDL_UpdateTexture(e.tex, &at, img.argb.data(), img.w * 4);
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
      SDL_RenderCopyF(r, e.tex, &src, &dst);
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
      Rect wa{area.x / f, area.y / f, area.w / f, area.h / f};
      Rect s = eng::UiGeometry::screenRect(o, wa);
      out = {s.x * f, s.y * f, s.w * f, s.h * f};
      unitPx = area.w / eng::kReferenceWidth;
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
      SDL_Color c = sdlColor(col);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      float x0 = std::round(rect.x), y0 = std::round(rect.y);
      SDL_FRect d = toSdl({x0, y0, std::round(rect.x + rect.w * fill) - x0, std::round(rect.y + rect.h) - y0});
      SDL_RenderFillRectF(r, &d);
    } else {
      Rect to = rect;
      if (img.preserveAspect) {
        float k = std::min(rect.w / sp->size.x, rect.h / sp->size.y);
        to = {rect.x + (rect.w - sp->size.x * k) / 2, rect.y + (rect.h - sp->size.y * k) / 2, sp->size.x * k,
              sp->size.y * k};
      }
      drawSprite(sp, to, 0, false, false, col);
    }
    if (cut) resetClip();
  }

  void drawText(eng::Text& t, const Rect& rect, float unitPx, bool caret) {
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
    st.halign = ax;
    st.minShrink = t.minShrink;
    std::string s = detail::sanitizeUtf8(t.text);

    int tw = 0, th = 0;
    Rect box{rect.x + rect.w * ax, rect.y + rect.h * ay, 0, static_cast<float>(st.px)};
    if (!s.empty()) {
      bool multi = s.find('\n') != std::string::npos;
      int px = text.fit(s, st, static_cast<int>(std::floor(rect.w + 0.5f)), static_cast<int>(std::floor(rect.h + 0.5f)),
                        multi);
      if (px != st.px) {
        st.outlinePx = detail::scaledOutline(st.outlinePx, px, st.px);
        st.px = px;
      }
      // a line too wide even at the smallest readable size ends in an ellipsis
      if (!multi) s = text.ellipsize(s, st, static_cast<int>(std::floor(rect.w + 0.5f)));
      SDL_Color fill = sdlColor(col), edge = sdlColor(t.outline);
      fill.a = 255;
      if (const detail::TextTexture* tt = text.texture(s, st, fill, edge)) {
        tw = tt->w, th = tt->h;
        float x = std::round(rect.x + (rect.w - tw) * ax), y = std::round(rect.y + (rect.h - th) * ay);
        box = {x, y, static_cast<float>(tw), static_cast<float>(th)};
        SDL_SetTextureColorMod(tt->tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tt->tex, channel(col.a));
        // too wide even at the smallest readable size: cut at the box's sides
        bool overflow = tw > rect.w + 1;
        if (overflow) setClip({rect.x, area.y, rect.w, area.h});
        copy(tt->tex, tw, th, box);
        if (overflow) resetClip();
      }
    }
    if (caret && std::fmod(world->time(), 1.0) < 0.5) {
      float h = st.px * 1.1f, wpx = std::max(2.f, st.px * 0.08f);
      // after the last letter typed: the left end of a line that reads right to left
      float x = s.empty() ? box.x : detail::TextCache::readsRightToLeft(s) ? box.x - 1 - wpx : box.x + box.w + 1;
      float y = s.empty() ? rect.y + (rect.h - h) * ay : box.y + (box.h - h) / 2;
      SDL_Color c = sdlColor(col);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_FRect d = toSdl({std::round(x), std::round(y), std::round(wpx), std::round(h)});
      SDL_RenderFillRectF(r, &d);
    }
  }

  void drawGroup(const UiGroup& g) {
    for (const UiItem& it : g.items) {
      Rect rect;
      float unitPx = 0;
      if (!uiRect(g, *it.obj, rect, unitPx)) continue;
      if (auto* img = dynamic_cast<eng::Image*>(it.g)) drawImage(*img, rect);
      else if (auto* t = dynamic_cast<eng::Text*>(it.g)) drawText(*t, rect, unitPx * it.scale, carets.count(t) > 0);
    }
  }

  // ---- the frame ----
  void draw(eng::World& w) {
    ++frame;
    world = &w;
    int ow = 1, oh = 1;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow <= 0 || oh <= 0) ow = oh = 1;
    float rsx = 1, rsy = 1;
    SDL_RenderGetScale(r, &rsx, &rsy);
    gx = rsx > 0 ? 1 / rsx : 1;
    gy = rsy > 0 ? 1 / rsy : 1;
    const eng::Viewport& vp = w.viewport();
    f = vp.windowW > 0 ? static_cast<float>(ow) / vp.windowW : 1.f;
    area = {vp.playArea.x * f, vp.playArea.y * f, vp.playArea.w * f, vp.playArea.h * f};
    if (!finiteRect(area) || area.w <= 0 || area.h <= 0) area = {0, 0, static_cast<float>(ow), static_cast<float>(oh)};

    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, kLetterboxRgb >> 16 & 0xff, kLetterboxRgb >> 8 & 0xff, kLetterboxRgb & 0xff, 255);
    if (area.x > 0 || area.y > 0 || area.w < ow || area.h < oh) SDL_RenderClear(r);

    cam = w.mainCamera();
    Color bg = cam ? cam->background : Color::rgb(0x1d2340);
    bg.a = 1;
    SDL_Color b = sdlColor(bg);
    SDL_SetRenderDrawColor(r, b.r, b.g, b.b, 255);
    SDL_FRect pa = toSdl(area);
    SDL_RenderFillRectF(r, &pa);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    areaClip = {static_cast<int>(std::floor(area.x * gx)), static_cast<int>(std::floor(area.y * gy)),
                static_cast<int>(std::ceil((area.x + area.w) * gx)) - static_cast<int>(std::floor(area.x * gx)),
                static_cast<int>(std::ceil((area.y + area.h) * gy)) - static_cast<int>(std::floor(area.y * gy))};
    itemClip.reset();
    resetClip();

    pxPerWorld = cam && cam->orthographicSize > 0 ? area.h / (2 * cam->orthographicSize) : 0;
    if (!finite(pxPerWorld) || pxPerWorld <= 0) cam = nullptr;

    worldItems.clear();
    groups.clear();
    screenGroups.clear();
    carets.clear();
    seq = 0;
    for (size_t i = 0; i < w.roots().size(); ++i) walk(*w.roots()[i], {});

    if (cam) {
      std::stable_sort(worldItems.begin(), worldItems.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.kind < b.kind;
      });
      for (const WorldItem& it : worldItems) {
        clipTo(it.clip);
        if (it.kind == 0) drawSpriteRenderer(*static_cast<eng::SpriteRenderer*>(it.c));
        else if (it.kind == 1) drawLine(*static_cast<eng::LineRenderer*>(it.c));
        else drawGroup(groups[it.group]);
      }
      clipTo(nullptr);
    }
    std::stable_sort(screenGroups.begin(), screenGroups.end(),
                     [this](size_t a, size_t b) { return groups[a].order < groups[b].order; });
    for (size_t g : screenGroups) drawGroup(groups[g]);

    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderFlush(r);
    maintainSprites();
    maintainLines();
    groups.clear();
    worldItems.clear();
    world = nullptr;
  }
};

Renderer::Renderer(SDL_Renderer* r) : impl_(std::make_unique<Impl>(r)) {}

Renderer::~Renderer() {
  bool ttf = impl_->ttf;
  impl_.reset();
  if (ttf) TTF_Quit();
}

void Renderer::draw(eng::World& w) {
  if (impl_->r) impl_->draw(w);
}

int Renderer::textRasterCount() const { return impl_->text.rasterCount(); }
int Renderer::spriteRasterCount() const { return impl_->spriteRasters; }

}  // namespace sdl
