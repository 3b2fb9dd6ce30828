#include "platform/sdl/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl::detail {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t validUtf8(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  unsigned cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
  for (size_t k = 1; k < n; ++k) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b >> 6) != 2) return 0;
    cp = (cp << 6) | (b & 0x3f);
  }
  if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
      (cp >= 0xd800 && cp <= 0xdfff))
    return 0;
  return n;
}

std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> lines(1);
  for (char c : s) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

constexpr int kMaxSide = 8192;
constexpr long kMaxArea = 16L * 1024 * 1024;

void appendInt(std::string& k, int v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); }

// Reads the alpha channel of a rendered line into `dst` at (x, y), keeping the maximum.
void blitAlpha(SDL_Surface* src, std::vector<uint8_t>& dst, int dw, int dh, int x, int y) {
  SDL_Surface* s = src;
  SDL_Surface* conv = nullptr;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return;
    s = conv;
  }
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int j = 0; j < s->h; ++j) {
    int ty = y + j;
    if (ty < 0 || ty >= dh) continue;
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + j * s->pitch);
    for (int i = 0; i < s->w; ++i) {
      int tx = x + i;
      if (tx < 0 || tx >= dw) continue;
      uint8_t a = static_cast<uint8_t>(row[i] >> 24);
      uint8_t& d = dst[static_cast<size_t>(ty) * dw + tx];
      d = std::max(d, a);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (conv) SDL_FreeSurface(conv);
}

}  // namespace

std::string sanitizeUtf8(std::string_view s, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(s.size(), maxBytes));
  for (size_t i = 0; i < s.size();) {
    size_t n = validUtf8(s, i);
    if (n == 0) {
      if (out.size() + 1 > maxBytes) break;
      out += '?';
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1 && (c < 0x20 || c == 0x7f)) {
      if (c == '\n') out += '\n';
      else if (c == '\t') out += ' ';
      ++i;
      continue;
    }
    if (out.size() + n > maxBytes) break;
    out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

TextCache::TextCache(SDL_Renderer* r, size_t capacity) : r_(r), capacity_(std::max<size_t>(capacity, 1)) {}

TextCache::~TextCache() {
  for (auto& e : lru_)
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
  for (auto& [k, f] : fonts_)
    if (f.f) TTF_CloseFont(f.f);
}

TTF_Font* TextCache::font(int px, bool bold, int outlinePx) {
  px = std::clamp(px, 1, kMaxPx);
  auto key = std::make_tuple(px, bold, outlinePx);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second.used = ++fontClock_;
    return it->second.f;
  }
  if (missing_[bold]) return nullptr;
  // The file is read once; every size opens from memory.
  std::vector<uint8_t>& data = fontData_[bold];
  if (data.empty()) {
    size_t n = 0;
    if (void* bytes = SDL_LoadFile(bold ? CM_FONT_BOLD_PATH : CM_FONT_PATH, &n)) {
      data.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + n);
      SDL_free(bytes);
    }
  }
  TTF_Font* f = data.empty() ? nullptr
                             : TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, px);
  if (!f) {
    missing_[bold] = true;
    if (!warned_) SDL_Log("Text: cannot open the font: %s", TTF_GetError());
    warned_ = true;
    return nullptr;
  }
  if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  fonts_[key] = {f, ++fontClock_};
  return f;
}

void TextCache::trimFonts() {
  constexpr size_t kMaxFonts = 24;
  while (fonts_.size() > kMaxFonts) {
    auto old = fonts_.begin();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (it->second.used < old->second.used) old = it;
    TTF_CloseFont(old->second.f);
    fonts_.erase(old);
  }
}

bool TextCache::measure(const std::string& s, const TextStyle& st, int& w, int& h) {
  w = h = 0;
  if (s.empty()) return false;
  trimFonts();
  TTF_Font* f = font(st.px, st.bold, 0);
  if (!f) return false;
  int widest = 0;
  auto lines = splitLines(s);
  for (auto& line : lines) {
    if (line.empty()) continue;
    int lw = 0, lh = 0;
    if (TTF_SizeUTF8(f, line.c_str(), &lw, &lh) == 0) widest = std::max(widest, lw);
  }
  if (widest <= 0) return false;
  int o = std::max(0, st.outlinePx);
  w = widest + 2 * o;
  h = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f) + 2 * o;
  return true;
}

int TextCache::fit(const std::string& s, const TextStyle& st, int maxW, int maxH, bool fitHeight) {
  std::string& key = key_;  // kept from call to call: a hit allocates nothing
  key.assign(s);
  key += '\0';
  appendInt(key, st.px);
  appendInt(key, st.outlinePx);
  appendInt(key, maxW);
  appendInt(key, maxH);
  key += static_cast<char>((st.bold ? 1 : 0) | (fitHeight ? 2 : 0));
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;

  auto tooBig = [&](int w, int h) { return (maxW > 0 && w > maxW) || (fitHeight && maxH > 0 && h > maxH); };
  int px = st.px, w = 0, h = 0;
  if (measure(s, st, w, h) && tooBig(w, h)) {
    float ratio = 1;
    if (maxW > 0 && w > maxW) ratio = std::min(ratio, static_cast<float>(maxW) / w);
    if (fitHeight && maxH > 0 && h > maxH) ratio = std::min(ratio, static_cast<float>(maxH) / h);
    const int floorPx = std::max(std::min(st.px, 8), static_cast<int>(std::lround(st.px * 0.3f)));
    px = std::max(floorPx, static_cast<int>(std::floor(st.px * ratio)));
    for (int k = 0; k < 8 && px > floorPx; ++k) {
      TextStyle t = st;
      t.px = px;
      t.outlinePx = scaledOutline(st.outlinePx, px, st.px);
      if (!measure(s, t, w, h) || !tooBig(w, h)) break;
      --px;
    }
  }
  if (fits_.size() > 4096) fits_.clear();
  fits_[key] = px;
  return px;
}

bool TextCache::mask(const std::string& s, const TextStyle& st, TextMask& out) {
  out = {};
  int mw = 0, mh = 0;
  if (!measure(s, st, mw, mh)) return false;
  if (mw > kMaxSide || mh > kMaxSide || static_cast<long>(mw) * mh > kMaxArea) return false;
  TTF_Font* fill = font(st.px, st.bold, 0);
  const int o = std::max(0, st.outlinePx);
  TTF_Font* edge = o > 0 ? font(st.px, st.bold, o) : nullptr;
  if (!fill) return false;
  ++rasters_;

  struct Line {
    SDL_Surface* fill = nullptr;
    SDL_Surface* edge = nullptr;
    int w = 0;
  };
  auto texts = splitLines(s);
  std::vector<Line> lines(texts.size());
  const SDL_Color white{255, 255, 255, 255};
  int widest = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    Line& l = lines[i];
    l.fill = TTF_RenderUTF8_Blended(fill, texts[i].c_str(), white);
    if (edge) l.edge = TTF_RenderUTF8_Blended(edge, texts[i].c_str(), white);
    if (l.fill) l.w = l.fill->w + 2 * o;
    if (l.edge) l.w = std::max(l.w, l.edge->w);
    widest = std::max(widest, l.w);
  }
  const int skip = TTF_FontLineSkip(fill);
  out.w = widest;
  out.h = static_cast<int>(texts.size() - 1) * skip + TTF_FontHeight(fill) + 2 * o;
  bool ok = out.w > 0 && out.h > 0 && out.w <= kMaxSide && out.h <= kMaxSide;
  if (ok) {
    out.fill.assign(static_cast<size_t>(out.w) * out.h, 0);
    out.outline.assign(out.fill.size(), 0);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& l = lines[i];
    if (ok && l.w > 0) {
      int x = static_cast<int>(std::lround((widest - l.w) * std::clamp(st.halign, 0.f, 1.f)));
      int y = static_cast<int>(i) * skip;
      if (l.edge) blitAlpha(l.edge, out.outline, out.w, out.h, x + (l.w - l.edge->w) / 2, y);
      if (l.fill) blitAlpha(l.fill, out.fill, out.w, out.h, x + (l.w - l.fill->w) / 2, y + o);
    }
    if (l.fill) SDL_FreeSurface(l.fill);
    if (l.edge) SDL_FreeSurface(l.edge);
  }
  if (!ok) out = {};
  return ok;
}

const TextTexture* TextCache::texture(const std::string& s, const TextStyle& st, SDL_Color fill,
                                      SDL_Color outline) {
  std::string& key = key_;
  key.assign(s);
  key += '\0';
  appendInt(key, st.px);
  appendInt(key, st.outlinePx);
  appendInt(key, static_cast<int>(std::lround(st.halign * 100)));
  key += static_cast<char>(st.bold ? 1 : 0);
  const uint8_t cols[8] = {fill.r, fill.g, fill.b, fill.a, outline.r, outline.g, outline.b, outline.a};
  key.append(reinterpret_cast<const char*>(cols), sizeof cols);
  if (auto it = index_.find(key); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->t.tex ? &it->second->t : nullptr;
  }

  Entry e;
  e.key = key;
  TextMask m;
  if (mask(s, st, m)) {
    std::vector<uint32_t> px(m.fill.size());
    const float fr = fill.r, fg = fill.g, fb = fill.b, fa0 = fill.a / 255.f;
    const float orr = outline.r, og = outline.g, ob = outline.b, oa0 = outline.a / 255.f;
    for (size_t i = 0; i < px.size(); ++i) {
      float fa = m.fill[i] / 255.f * fa0, oa = m.outline[i] / 255.f * oa0;
      float a = fa + oa * (1 - fa);
      float r = fr, g = fg, b = fb;
      if (a > 0) {
        float wo = oa * (1 - fa) / a, wf = fa / a;
        r = fr * wf + orr * wo, g = fg * wf + og * wo, b = fb * wf + ob * wo;
      }
      auto q = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
      px[i] = q(a * 255) << 24 | q(r) << 16 | q(g) << 8 | q(b);
    }
    e.t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, m.w, m.h);
    if (e.t.tex) {
      SDL_UpdateTexture(e.t.tex, nullptr, px.data(), m.w * 4);
      SDL_SetTextureBlendMode(e.t.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.t.tex, SDL_ScaleModeLinear);
      e.t.w = m.w;
      e.t.h = m.h;
    }
  }
  lru_.push_front(std::move(e));
  index_[key] = lru_.begin();
  while (lru_.size() > capacity_) {
    Entry& last = lru_.back();
    if (last.t.tex) SDL_DestroyTexture(last.t.tex);
    index_.erase(last.key);
    lru_.pop_back();
  }
  return lru_.front().t.tex ? &lru_.front().t : nullptr;
}

}  // namespace sdl::detail
