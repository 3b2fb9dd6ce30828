#include "platform/sdl/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sdl/text.h"

namespace sdl::detail {

namespace {

using eng::Color;
using eng::Shape;
using eng::ShapeKind;
using eng::Vec2;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr size_t kMaxPoints = 4096;
constexpr int kTile = 8;
constexpr int kLineTile = LineImage::kTile;

bool finite(float v) { return std::isfinite(v); }
// A float as an int within [lo, hi] (lo for NaN), without overflowing the conversion.
int toInt(float v, int lo, int hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  return v <= static_cast<float>(hi) ? static_cast<int>(v) : hi;
}
bool finite(Vec2 v) { return finite(v.x) && finite(v.y); }
bool finite(const Color& c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }

struct Box {
  float x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
  void add(float x, float y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  void add(const Box& b) {
    if (b.valid()) add(b.x0, b.y0), add(b.x1, b.y1);
  }
  void grow(float r) { x0 -= r, y0 -= r, x1 += r, y1 += r; }
  bool valid() const { return x0 <= x1 && y0 <= y1 && finite(x0) && finite(x1) && finite(y0) && finite(y1); }
};

// Straight colour and its premultiplied form.
struct Paint {
  float r, g, b, a;
};

Paint clampColor(const Color& c) {
  return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)};
}

// The shape's colour at height y of its box: its colour at the top, the gradient's at the bottom.
Paint paintAt(const Shape& sh, const Box& b, float y) {
  Paint top = clampColor(sh.color);
  if (!(sh.gradientBottom.a > 0) || !finite(sh.gradientBottom) || !(b.y1 > b.y0)) return top;
  Paint bot = clampColor(sh.gradientBottom);
  float t = std::clamp((b.y1 - y) / (b.y1 - b.y0), 0.f, 1.f);
  return {eng::lerp(top.r, bot.r, t), eng::lerp(top.g, bot.g, t), eng::lerp(top.b, bot.b, t), eng::lerp(top.a, bot.a, t)};
}

// A premultiplied float image over an area of sprite space; only the rows of the
// band [j0, j1) are held, so that a large sprite is drawn a band at a time.
struct Canvas {
  int w = 0, h = 0;
  int j0 = 0, j1 = 0;
  float left = 0, top = 0, sx = 1, sy = 1;
  std::vector<float> px;
  std::vector<Paint> rows;  // a shape's paint by row, kept from shape to shape
  std::vector<float> crossings;  // fillEdges' buffers, kept likewise
  std::vector<size_t> crossingRows, nearEdges;
  bool uniform() const { return std::fabs(sx - sy) <= 1e-3f * std::max(sx, sy); }
  float xAt(float i) const { return left + (i + 0.5f) / sx; }
  float yAt(float j) const { return top - (j + 0.5f) / sy; }
  // Composites a straight colour with coverage `cov` over pixel (i, j).
  void over(int i, int j, const Paint& p, float cov) {
    float a = p.a * cov;
    if (a <= 0) return;
    float* d = &px[(static_cast<size_t>(j - j0) * w + i) * 4];
    float k = 1 - a;
    d[0] = p.r * a + d[0] * k;
    d[1] = p.g * a + d[1] * k;
    d[2] = p.b * a + d[2] * k;
    d[3] = a + d[3] * k;
  }
};

// The length of (x, y): sprite coordinates are far from overflowing a square, and
// hypot's care for that costs a library call per texel.
float len(float x, float y) { return std::sqrt(x * x + y * y); }

float segDist2(Vec2 p, Vec2 a, Vec2 b) {
  float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
  float bb = bx * bx + by * by;
  float t = bb > 0 ? std::clamp((px * bx + py * by) / bb, 0.f, 1.f) : 0.f;
  float dx = px - bx * t, dy = py - by * t;
  return dx * dx + dy * dy;
}

// Fills a shape from its signed distance `sd` (sprite pixels, negative inside; exact,
// so it changes by at most one per pixel moved), over the box `b`.
template <class F>
void fillSdf(Canvas& c, const Shape& sh, const Box& b, F sd) {
  const int i0 = toInt(std::floor((b.x0 - c.left) * c.sx) - 1, 0, c.w);
  const int i1 = toInt(std::ceil((b.x1 - c.left) * c.sx) + 1, 0, c.w);
  const int j0 = toInt(std::floor((c.top - b.y1) * c.sy) - 1, c.j0, c.j1);
  const int j1 = toInt(std::ceil((c.top - b.y0) * c.sy) + 1, c.j0, c.j1);
  if (i0 >= i1 || j0 >= j1) return;
  const float smin = std::min(c.sx, c.sy);
  const bool uniform = c.uniform();
  const float hx = 0.5f / c.sx, hy = 0.5f / c.sy;

  auto coverage = [&](float x, float y) -> float {
    float d = sd(x, y);
    if (!(d * smin < 0.5f)) return 0;  // also NaN
    if (d * smin <= -0.5f) return 1;
    float dpx;
    if (uniform) {
      dpx = d * c.sx;
    } else {
      // distance in pixels: divide by the change of d over one pixel
      float gx = sd(x + hx, y) - sd(x - hx, y), gy = sd(x, y + hy) - sd(x, y - hy);
      float g = std::sqrt(gx * gx + gy * gy);
      dpx = g > 1e-6f ? d / g : d * smin;
    }
    return std::clamp(0.5f - dpx, 0.f, 1.f);
  };

  std::vector<Paint>& rows = c.rows;
  rows.resize(static_cast<size_t>(j1 - j0));
  for (int j = j0; j < j1; ++j) rows[j - j0] = paintAt(sh, b, c.yAt(static_cast<float>(j)));

  for (int tj = j0; tj < j1; tj += kTile) {
    const int te = std::min(tj + kTile, j1);
    for (int ti = i0; ti < i1; ti += kTile) {
      const int ie = std::min(ti + kTile, i1);
      // A tile far from the edge is wholly inside or outside.
      float cx = c.left + (ti + ie) * 0.5f / c.sx, cy = c.top - (tj + te) * 0.5f / c.sy;
      float reach = len((ie - ti) * 0.5f / c.sx, (te - tj) * 0.5f / c.sy) + 1.f / smin;
      float dc = sd(cx, cy);
      if (!(dc < reach)) continue;
      const bool full = dc <= -reach;
      for (int j = tj; j < te; ++j) {
        const Paint& p = rows[j - j0];
        const float y = c.yAt(static_cast<float>(j));
        for (int i = ti; i < ie; ++i) {
          float cov = full ? 1.f : coverage(c.xAt(static_cast<float>(i)), y);
          if (cov > 0) c.over(i, j, p, cov);
        }
      }
    }
  }
}

// A polygon (closed) or a polyline `half` thick, filled as fillSdf fills it from
// `sd` at the same scale on both axes, to the same texels; but a tile on the rim
// measures only the edges that can reach it, and a row finds what is inside from
// where the edges cross it, so a texel's cost does not grow with the points.
template <class F>
void fillEdges(Canvas& c, const Shape& sh, const Box& b, const std::vector<Vec2>& pts, bool closed, float half, F sd) {
  const int i0 = toInt(std::floor((b.x0 - c.left) * c.sx) - 1, 0, c.w);
  const int i1 = toInt(std::ceil((b.x1 - c.left) * c.sx) + 1, 0, c.w);
  const int j0 = toInt(std::floor((c.top - b.y1) * c.sy) - 1, c.j0, c.j1);
  const int j1 = toInt(std::ceil((c.top - b.y0) * c.sy) + 1, c.j0, c.j1);
  if (i0 >= i1 || j0 >= j1 || pts.empty()) return;
  const float smin = std::min(c.sx, c.sy);
  const size_t n = pts.size();
  const size_t edges = closed ? n : std::max<size_t>(1, n - 1);
  auto edge = [&](size_t k, Vec2& a, Vec2& e) { a = pts[k], e = pts[closed ? (k + 1) % n : std::min(k + 1, n - 1)]; };

  std::vector<Paint>& rows = c.rows;
  rows.resize(static_cast<size_t>(j1 - j0));
  for (int j = j0; j < j1; ++j) rows[j - j0] = paintAt(sh, b, c.yAt(static_cast<float>(j)));
  // Where the edges cross each row, in order (a polygon's): a texel is inside when an
  // odd number of crossings lie to its right.
  std::vector<float>& xs = c.crossings;
  std::vector<size_t>& at = c.crossingRows;
  xs.clear();
  at.assign(static_cast<size_t>(j1 - j0) + 1, 0);
  if (closed)
    for (int j = j0; j < j1; ++j) {
      const float y = c.yAt(static_cast<float>(j));
      const size_t from = xs.size();
      for (size_t k = 0; k < n; ++k) {
        const Vec2 a = pts[k], e = pts[(k + 1) % n];
        if ((a.y > y) != (e.y > y)) xs.push_back(a.x + (y - a.y) * (e.x - a.x) / (e.y - a.y));
      }
      std::sort(xs.begin() + static_cast<long>(from), xs.end());
      at[j - j0 + 1] = xs.size();
    }

  std::vector<size_t>& near = c.nearEdges;
  for (int tj = j0; tj < j1; tj += kTile) {
    const int te = std::min(tj + kTile, j1);
    for (int ti = i0; ti < i1; ti += kTile) {
      const int ie = std::min(ti + kTile, i1);
      float cx = c.left + (ti + ie) * 0.5f / c.sx, cy = c.top - (tj + te) * 0.5f / c.sy;
      const float halfDiag = len((ie - ti) * 0.5f / c.sx, (te - tj) * 0.5f / c.sy);
      const float reach = halfDiag + 1.f / smin;
      float dc = sd(cx, cy);
      if (!(dc < reach)) continue;
      const bool full = dc <= -reach;
      // the edges that a texel of the tile can be within half a texel of
      near.clear();
      if (!full) {
        const float r = halfDiag + half + 1.f / smin;
        for (size_t k = 0; k < edges; ++k) {
          Vec2 a, e;
          edge(k, a, e);
          if (segDist2({cx, cy}, a, e) < r * r) near.push_back(k);
        }
      }
      for (int j = tj; j < te; ++j) {
        const Paint& p = rows[j - j0];
        const float y = c.yAt(static_cast<float>(j));
        const auto rowFrom = xs.begin() + static_cast<long>(at[j - j0]), rowTo = xs.begin() + static_cast<long>(at[j - j0 + 1]);
        for (int i = ti; i < ie; ++i) {
          float cov = 1;
          if (!full) {
            const float x = c.xAt(static_cast<float>(i));
            float best = kInf;
            for (size_t k : near) {
              Vec2 a, e;
              edge(k, a, e);
              best = std::min(best, segDist2({x, y}, a, e));
            }
            float d = std::sqrt(best) - half;
            if (closed && (rowTo - std::upper_bound(rowFrom, rowTo, x)) % 2 == 1) d = -d;
            if (!(d * smin < 0.5f)) continue;
            cov = d * smin <= -0.5f ? 1.f : std::clamp(0.5f - d * c.sx, 0.f, 1.f);
          }
          if (cov > 0) c.over(i, j, p, cov);
        }
      }
    }
  }
}

// The style of a text shape at the raster's scale.
TextStyle textStyle(const Shape& sh, float scale) {
  TextStyle st;
  st.px = toInt(std::round(sh.fontSize * scale), 1, TextCache::kMaxPx);
  st.bold = sh.bold;
  if (sh.outline.a > 0 && sh.outlineWidth > 0 && finite(sh.outlineWidth))
    st.outlinePx = toInt(std::round(sh.outlineWidth * scale), 1, 64);
  return st;
}

bool usable(const Shape& sh) {
  if (!finite(sh.color) || !finite(sh.center) || !finite(sh.size) || !finite(sh.radius) || !finite(sh.thickness))
    return false;
  if (sh.points.size() > kMaxPoints) return false;
  for (const Vec2& p : sh.points)
    if (!finite(p)) return false;
  return sh.color.a > 0 || sh.gradientBottom.a > 0 || (sh.kind == ShapeKind::Text && sh.outline.a > 0);
}

// The box a shape covers, in sprite pixels; invalid when it draws nothing.
Box bounds(const Shape& sh, TextCache* text) {
  Box b;
  switch (sh.kind) {
    case ShapeKind::Disc:
    case ShapeKind::Ring: {
      float r = sh.size.x / 2;
      if (r > 0 && (sh.kind == ShapeKind::Disc || sh.thickness > 0)) {
        b.add(sh.center.x - r, sh.center.y - r);
        b.add(sh.center.x + r, sh.center.y + r);
      }
      break;
    }
    case ShapeKind::RoundRect:
      if (sh.size.x > 0 && sh.size.y > 0) {
        b.add(sh.center.x - sh.size.x / 2, sh.center.y - sh.size.y / 2);
        b.add(sh.center.x + sh.size.x / 2, sh.center.y + sh.size.y / 2);
      }
      break;
    case ShapeKind::Polygon:
      if (sh.points.size() >= 3)
        for (const Vec2& p : sh.points) b.add(p.x, p.y);
      break;
    case ShapeKind::Line:
      if (sh.thickness > 0 && !sh.points.empty()) {
        for (const Vec2& p : sh.points) b.add(p.x, p.y);
        b.grow(sh.thickness / 2);
      }
      break;
    case ShapeKind::Text: {
      if (!text || sh.text.empty() || !(sh.fontSize > 0)) break;
      int w = 0, h = 0;
      std::string s = sanitizeUtf8(sh.text);
      TextStyle st = textStyle(sh, 1);
      if (!text->measure(s, st, w, h)) break;
      float hw = w * 0.55f + 2, hh = h * 0.55f + 2;  // room for hinting at other sizes
      b.add(sh.center.x - hw, sh.center.y - hh);
      b.add(sh.center.x + hw, sh.center.y + hh);
      break;
    }
  }
  return b;
}

// A text shape's glyphs at the canvas's scale (set once for all the bands).
bool textMask(const Canvas& c, const Shape& sh, TextCache& text, TextMask& m) {
  return text.mask(sanitizeUtf8(sh.text), textStyle(sh, std::sqrt(c.sx * c.sy)), m);
}

void drawText(Canvas& c, const Shape& sh, const TextMask& m) {
  if (m.w <= 0 || m.h <= 0) return;
  // centred on the shape's centre, on whole texels so the glyphs stay sharp
  float cx = (sh.center.x - c.left) * c.sx, cy = (c.top - sh.center.y) * c.sy;
  constexpr int kFar = 1 << 20;
  int ox = toInt(std::round(cx - m.w / 2.f), -kFar, kFar), oy = toInt(std::round(cy - m.h / 2.f), -kFar, kFar);
  Box tb;
  tb.add(sh.center.x, sh.center.y + m.h / 2.f / c.sy);
  tb.add(sh.center.x, sh.center.y - m.h / 2.f / c.sy);
  Paint edge = clampColor(sh.outline);
  for (int j = 0; j < m.h; ++j) {
    int y = oy + j;
    if (y < c.j0 || y >= c.j1) continue;
    Paint p = paintAt(sh, tb, c.yAt(static_cast<float>(y)));
    for (int i = 0; i < m.w; ++i) {
      int x = ox + i;
      if (x < 0 || x >= c.w) continue;
      size_t k = static_cast<size_t>(j) * m.w + i;
      if (m.outline[k]) c.over(x, y, edge, m.outline[k] / 255.f);
      if (m.fill[k]) c.over(x, y, p, m.fill[k] / 255.f);
    }
  }
}

void drawShape(Canvas& c, const Shape& sh, const Box& b, const TextMask& mask) {
  const Vec2 ctr = sh.center;
  switch (sh.kind) {
    case ShapeKind::Disc: {
      const float r = sh.size.x / 2;
      fillSdf(c, sh, b, [=](float x, float y) { return len(x - ctr.x, y - ctr.y) - r; });
      break;
    }
    case ShapeKind::Ring: {
      const float r = sh.size.x / 2, t = std::min(sh.thickness, sh.size.x);
      const float mid = r - t / 2;
      fillSdf(c, sh, b, [=](float x, float y) { return std::fabs(len(x - ctr.x, y - ctr.y) - mid) - t / 2; });
      break;
    }
    case ShapeKind::RoundRect: {
      const float hx = sh.size.x / 2, hy = sh.size.y / 2;
      const float r = std::clamp(sh.radius, 0.f, std::min(hx, hy));
      fillSdf(c, sh, b, [=](float x, float y) {
        float qx = std::fabs(x - ctr.x) - (hx - r), qy = std::fabs(y - ctr.y) - (hy - r);
        return len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
      });
      break;
    }
    case ShapeKind::Polygon: {
      const std::vector<Vec2>& pts = sh.points;
      auto sd = [&pts](float x, float y) {
        float best = kInf;
        bool inside = false;
        const Vec2 p{x, y};
        for (size_t k = 0, n = pts.size(); k < n; ++k) {
          const Vec2 a = pts[k], e = pts[(k + 1) % n];
          best = std::min(best, segDist2(p, a, e));
          if ((a.y > y) != (e.y > y) && x < a.x + (y - a.y) * (e.x - a.x) / (e.y - a.y)) inside = !inside;
        }
        float d = std::sqrt(best);
        return inside ? -d : d;
      };
      if (c.uniform()) fillEdges(c, sh, b, pts, true, 0.f, sd);
      else fillSdf(c, sh, b, sd);
      break;
    }
    case ShapeKind::Line: {
      const std::vector<Vec2>& pts = sh.points;
      const float half = sh.thickness / 2;
      auto sd = [&pts, half](float x, float y) {
        const Vec2 p{x, y};
        float best = pts.size() == 1 ? segDist2(p, pts[0], pts[0]) : kInf;
        for (size_t k = 0; k + 1 < pts.size(); ++k) best = std::min(best, segDist2(p, pts[k], pts[k + 1]));
        return std::sqrt(best) - half;
      };
      if (c.uniform()) fillEdges(c, sh, b, pts, false, half, sd);
      else fillSdf(c, sh, b, sd);
      break;
    }
    case ShapeKind::Text:
      drawText(c, sh, mask);
      break;
  }
}

}  // namespace

bool rasteriseLine(const std::vector<Vec2>& pts, float width, Color start, Color end, const eng::Rect& clip,
                   LineImage& out) {
  out.x = out.y = out.w = out.h = 0;
  out.parts.clear();
  if (pts.empty() || !(width > 0) || !finite(width) || !finite(start) || !finite(end)) return false;
  // thinner than a pixel: a pixel wide, fainter
  const double half = std::max(0.5, width / 2.0);
  const float faint = std::min(1.f, width);
  Box b;
  for (const Vec2& p : pts) {
    if (!finite(p)) return false;
    b.add(p.x, p.y);
  }
  b.grow(static_cast<float>(half) + 1);
  constexpr int kFar = 1 << 24;
  const int x0 = toInt(std::floor(std::max(b.x0, clip.x)), -kFar, kFar);
  const int y0 = toInt(std::floor(std::max(b.y0, clip.y)), -kFar, kFar);
  const int x1 = toInt(std::ceil(std::min(b.x1, clip.x + clip.w)), -kFar, kFar);
  const int y1 = toInt(std::ceil(std::min(b.y1, clip.y + clip.h)), -kFar, kFar);
  if (x1 <= x0 || y1 <= y0) return false;
  out.x = x0, out.y = y0, out.w = x1 - x0, out.h = y1 - y0;

  // where along the length each point lies, 0..1
  const size_t n = pts.size();
  std::vector<double> at(n, 0.0);
  for (size_t i = 1; i < n; ++i) at[i] = at[i - 1] + std::hypot(double(pts[i].x) - pts[i - 1].x, double(pts[i].y) - pts[i - 1].y);
  const double total = at.back();
  for (size_t i = 0; i < n; ++i) at[i] = total > 0 ? at[i] / total : n > 1 ? double(i) / double(n - 1) : 0.0;
  Paint ps = clampColor(start), pe = clampColor(end);
  auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  // transparent pixels carry the start colour, so filtering never darkens the rim
  out.argb.assign(static_cast<size_t>(out.w) * out.h, q(ps.r) << 16 | q(ps.g) << 8 | q(ps.b));

  // The segments (one of zero length for a single point) and where along the line they lie.
  struct Seg {
    double ax, ay, bx, by, inv, t0, t1;  // start, direction, 1 / squared length (0: a point)
  };
  std::vector<Seg> segs;
  for (size_t i = 0; i + 1 < std::max<size_t>(n, 2); ++i) {
    const size_t k = std::min(i + 1, n - 1);
    Seg g{pts[i].x, pts[i].y, double(pts[k].x) - pts[i].x, double(pts[k].y) - pts[i].y, 0, at[i], at[k]};
    double bb = g.bx * g.bx + g.by * g.by;
    g.inv = bb > 0 ? 1 / bb : 0;
    segs.push_back(g);
  }
  // Squared distance from (x, y) to a segment, and how far along the line its nearest point is.
  auto dist2 = [](const Seg& g, double x, double y, double& along) {
    double px = x - g.ax, py = y - g.ay;
    double t = std::clamp((px * g.bx + py * g.by) * g.inv, 0.0, 1.0);
    double dx = px - g.bx * t, dy = py - g.by * t;
    along = g.t0 + (g.t1 - g.t0) * t;
    return dx * dx + dy * dy;
  };
  std::vector<const Seg*> near;
  const double outer2 = (half + 0.5) * (half + 0.5);
  const double inner2 = half > 0.5 ? (half - 0.5) * (half - 0.5) : -1.0;
  const int tilesX = (out.w + kLineTile - 1) / kLineTile;
  std::vector<uint8_t> tiles(static_cast<size_t>(tilesX) * ((out.h + kLineTile - 1) / kLineTile), 0);
  for (int tj = 0; tj < out.h; tj += kLineTile) {
    const int te = std::min(tj + kLineTile, out.h);
    for (int ti = 0; ti < out.w; ti += kLineTile) {
      const int ie = std::min(ti + kLineTile, out.w);
      // only segments that can reach this tile (the distance changes by at most one per pixel)
      const double cx = x0 + (ti + ie) / 2.0, cy = y0 + (tj + te) / 2.0;
      const double reach = half + std::hypot(ie - ti, te - tj) / 2.0 + 1;
      near.clear();
      for (const Seg& g : segs) {
        double along = 0;
        if (dist2(g, cx, cy, along) <= reach * reach) near.push_back(&g);
      }
      if (near.empty()) continue;
      for (int j = tj; j < te; ++j)
        for (int i = ti; i < ie; ++i) {
          const double x = x0 + i + 0.5, y = y0 + j + 0.5;
          double best = 1e300, along = 0;
          for (const Seg* g : near) {
            double t = 0, d = dist2(*g, x, y, t);
            if (d < best) best = d, along = t;
          }
          if (best >= outer2) continue;
          float cov = best <= inner2 ? 1.f : static_cast<float>(std::clamp(half + 0.5 - std::sqrt(best), 0.0, 1.0));
          if (cov <= 0) continue;
          tiles[static_cast<size_t>(j / kLineTile) * tilesX + i / kLineTile] = 1;
          float t = static_cast<float>(along);
          float a = eng::lerp(ps.a, pe.a, t) * cov * faint;
          out.argb[static_cast<size_t>(j) * out.w + i] = q(a) << 24 | q(eng::lerp(ps.r, pe.r, t)) << 16 |
                                                         q(eng::lerp(ps.g, pe.g, t)) << 8 | q(eng::lerp(ps.b, pe.b, t));
        }
    }
  }
  // the covered parts, as runs of tiles along each row of tiles
  for (int ty = 0, rows = (out.h + kLineTile - 1) / kLineTile; ty < rows; ++ty)
    for (int tx = 0; tx < tilesX;) {
      if (!tiles[static_cast<size_t>(ty) * tilesX + tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tilesX && tiles[static_cast<size_t>(ty) * tilesX + end]) ++end;
      int px = tx * kLineTile, py = ty * kLineTile;
      out.parts.push_back({px, py, std::min(end * kLineTile, out.w) - px, std::min(py + kLineTile, out.h) - py});
      tx = end;
    }
  return !out.parts.empty();
}

struct SpriteRaster::State {
  std::shared_ptr<const eng::SpriteData> sprite;
  Canvas c;
  std::vector<Box> boxes;
  std::vector<TextMask> masks;  // the text shapes' glyphs, by shape
  TextCache* text = nullptr;
  size_t nextMask = 0;  // the shapes before it have their masks
  SpriteImage out;
  bool finished = false;
};

SpriteRaster::SpriteRaster() = default;
SpriteRaster::~SpriteRaster() = default;

bool SpriteRaster::start(std::shared_ptr<const eng::SpriteData> sp, float sx, float sy, TextCache* text) {
  st_ = std::make_unique<State>();
  State& st = *st_;
  st.finished = true;
  if (!sp) return false;
  const eng::SpriteData& s = *sp;
  if (!finite(s.size) || !(s.size.x > 0) || !(s.size.y > 0) || !finite(sx) || !finite(sy) || !(sx > 0) ||
      !(sy > 0))
    return false;

  // The sprite's own rectangle, widened to whatever its shapes reach.
  Box all;
  all.add(-s.size.x / 2, -s.size.y / 2);
  all.add(s.size.x / 2, s.size.y / 2);
  st.boxes.assign(s.shapes.size(), Box{});
  for (size_t k = 0; k < s.shapes.size(); ++k) {
    if (!usable(s.shapes[k])) continue;
    st.boxes[k] = bounds(s.shapes[k], text);
    all.add(st.boxes[k]);
  }
  const float bw = all.x1 - all.x0, bh = all.y1 - all.y0;
  constexpr float kMargin = 1.5f;  // texels around everything, for the rims
  auto side = [](float extent, float& scale) {
    float n = extent * scale + 2 * kMargin;
    if (n > SpriteImage::kMaxSide) {
      scale = (SpriteImage::kMaxSide - 2 * kMargin - 1) / extent;
      n = extent * scale + 2 * kMargin;
    }
    return std::max(1, static_cast<int>(std::ceil(n)));
  };
  Canvas& c = st.c;
  c.sx = sx, c.sy = sy;
  c.w = side(bw, c.sx);
  c.h = side(bh, c.sy);
  if (!(c.sx > 0) || !(c.sy > 0)) return false;
  c.left = all.x0 - kMargin / c.sx;
  c.top = all.y1 + kMargin / c.sy;
  c.j0 = c.j1 = 0;

  st.masks.assign(s.shapes.size(), TextMask{});
  st.text = text;
  st.nextMask = 0;

  SpriteImage& out = st.out;
  out.w = c.w, out.h = c.h;
  out.left = c.left, out.top = c.top;
  out.width = c.w / c.sx, out.height = c.h / c.sy;
  out.argb.assign(static_cast<size_t>(c.w) * c.h, 0);
  st.sprite = std::move(sp);
  st.finished = false;
  return true;
}

bool SpriteRaster::done() const { return !st_ || st_->finished; }
SpriteImage& SpriteRaster::image() { return st_->out; }

long SpriteRaster::run(long texels, bool atLeastOne) {
  if (done()) return 0;
  State& st = *st_;
  Canvas& c = st.c;
  const eng::SpriteData& s = *st.sprite;
  SpriteImage& out = st.out;
  // v * 255 rounded half up into 0..255 (lround's result, without its library call
  // per channel, which a browser build pays dearly for)
  auto q = [](float v) {
    const float x = v * 255.f + 0.5f;
    return x >= 255.f ? 255u : x > 0.f ? static_cast<uint32_t>(x) : 0u;
  };
  constexpr int kBand = 64;  // rows at most: a band of floats stays small whatever the sprite's size
  long spent = 0;
  // First the text shapes' glyphs, one block at a time (each counted by its area).
  for (; st.nextMask < s.shapes.size(); ++st.nextMask) {
    const size_t k = st.nextMask;
    if (!st.text || !st.boxes[k].valid() || s.shapes[k].kind != ShapeKind::Text) continue;
    // a shadow is the same block again: its mask is made once
    const Shape& sh = s.shapes[k];
    bool again = false;
    for (size_t e = 0; e < k && !again; ++e) {
      const Shape& o = s.shapes[e];
      if (o.kind == ShapeKind::Text && st.masks[e].w > 0 && o.text == sh.text && o.fontSize == sh.fontSize &&
          o.bold == sh.bold && (o.outline.a > 0) == (sh.outline.a > 0) && o.outlineWidth == sh.outlineWidth)
        st.masks[k] = st.masks[e], again = true;
    }
    if (again) continue;
    // (its box, a little larger than the glyphs, says what it will cost)
    const Box& tb = st.boxes[k];
    const float guess = (tb.x1 - tb.x0) * c.sx * (tb.y1 - tb.y0) * c.sy;
    if (spent + guess > static_cast<float>(texels) && !(atLeastOne && spent == 0)) return spent;
    if (textMask(c, sh, *st.text, st.masks[k])) spent += std::max(1L, static_cast<long>(st.masks[k].w) * st.masks[k].h);
  }
  while (c.j1 < c.h) {
    const long rows = std::min<long>({kBand, c.h - c.j1, (texels - spent) / c.w});
    if (rows <= 0 && !(atLeastOne && spent == 0)) break;
    c.j0 = c.j1;
    c.j1 = c.j0 + static_cast<int>(std::max(1L, rows));
    c.px.assign(static_cast<size_t>(c.w) * (c.j1 - c.j0) * 4, 0.f);
    for (size_t k = 0; k < s.shapes.size(); ++k)
      if (st.boxes[k].valid()) drawShape(c, s.shapes[k], st.boxes[k], st.masks[k]);
    // back to straight alpha
    for (int j = c.j0; j < c.j1; ++j)
      for (int i = 0; i < c.w; ++i) {
        const float* p = &c.px[(static_cast<size_t>(j - c.j0) * c.w + i) * 4];
        if (p[3] <= 0) continue;
        out.argb[static_cast<size_t>(j) * c.w + i] =
            q(p[3]) << 24 | q(p[0] / p[3]) << 16 | q(p[1] / p[3]) << 8 | q(p[2] / p[3]);
      }
    spent += static_cast<long>(c.w) * (c.j1 - c.j0);
  }
  if (c.j1 < c.h) return spent;
  c.px = {};
  c.rows = {};
  st.masks = {};

  // Transparent texels take the colour of a covered neighbour so that filtering at the
  // rim does not darken it; the rows above and at hand are kept as they were.
  std::vector<uint32_t> above(c.w, 0), here(c.w, 0);
  for (int j = 0; j < c.h; ++j) {
    uint32_t* row = &out.argb[static_cast<size_t>(j) * c.w];
    std::copy(row, row + c.w, here.begin());
    const uint32_t* below = j + 1 < c.h ? row + c.w : nullptr;
    for (int i = 0; i < c.w; ++i) {
      if (here[i] >> 24) continue;
      uint32_t best = 0;
      for (int di = -1; di <= 1; ++di) {
        int x = i + di;
        if (x < 0 || x >= c.w) continue;
        for (uint32_t n : {j > 0 ? above[x] : 0u, here[x], below ? below[x] : 0u})
          if ((n >> 24) > (best >> 24)) best = n;
      }
      row[i] = best & 0x00ffffffu;
    }
    std::swap(above, here);
  }
  st.finished = true;
  st.sprite.reset();
  return spent;
}

bool rasteriseSprite(const eng::SpriteData& s, float sx, float sy, TextCache* text, SpriteImage& out) {
  out = {};
  SpriteRaster r;
  // the sprite outlives this call: no ownership needed
  if (!r.start(std::shared_ptr<const eng::SpriteData>(std::shared_ptr<void>(), &s), sx, sy, text)) return false;
  r.run(std::numeric_limits<long>::max(), true);
  out = std::move(r.image());
  return true;
}

}  // namespace sdl::detail
