#include "platform/sdl/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/unicode.h"
#include "platform/sdl/font_files.h"

namespace sdl::detail {

namespace {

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

#ifndef CM_FONT_ARABIC_PATH
#define CM_FONT_ARABIC_PATH ""
#define CM_FONT_ARABIC_BOLD_PATH ""
#endif
#ifndef CM_FONT_HEBREW_PATH
#define CM_FONT_HEBREW_PATH ""
#define CM_FONT_HEBREW_BOLD_PATH ""
#endif
#ifndef CM_FONT_CJK_PATH
#define CM_FONT_CJK_PATH ""
#endif

// The font file of a face (0 the game's font, then Arabic, Hebrew, CJK); paths found
// at build time from Debian's font packages.
const char* facePath(int face, bool bold) {
  switch (face) {
    case 0: return bold ? CM_FONT_BOLD_PATH : CM_FONT_PATH;
    case 1: return bold ? CM_FONT_ARABIC_BOLD_PATH : CM_FONT_ARABIC_PATH;
    case 2: return bold ? CM_FONT_HEBREW_BOLD_PATH : CM_FONT_HEBREW_PATH;
    default: return CM_FONT_CJK_PATH;
  }
}
// The CJK font has no bold cut: its regular file is emboldened.
bool emboldened(int face) { return face == 3; }

const char* const kEllipsis = "\xe2\x80\xa6";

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

FontSource fontSource = nullptr;
unsigned fontArrivals = 0;

}  // namespace

void setFontSource(FontSource source) { fontSource = source; }
void fontArrived() { ++fontArrivals; }

std::string sanitizeUtf8(std::string_view s, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(s.size(), maxBytes));
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = eng::unicode::decode(s, i, cp);
    if (n == 0) {
      if (out.size() + 1 > maxBytes) break;
      out += '?';
      ++i;
      continue;
    }
    if (eng::unicode::isControl(cp)) {
      if (cp == '\n') out += '\n';
      else if (cp == '\t') out += ' ';
      i += n;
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

void TextCache::takeArrivals() {
  if (arrivals_ == fontArrivals) return;
  // a fetched file came: what waited for it is looked for again, and the texts set
  // without it are set again
  arrivals_ = fontArrivals;
  std::fill(&asked_[0][0], &asked_[0][0] + kFaceCount * 2, false);
  std::fill(&missing_[0][0], &missing_[0][0] + kFaceCount * 2, false);
  for (auto& e : lru_)
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
  lru_.clear();
  index_.clear();
  fits_.clear();
  cuts_.clear();
}

TTF_Font* TextCache::font(int face, int px, bool bold, int outlinePx) {
  face = std::clamp(face, 0, kFaceCount - 1);
  px = std::clamp(px, 1, kMaxPx);
  auto key = std::make_tuple(face, px, bold, outlinePx);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second.used = ++fontClock_;
    return it->second.f;
  }
  const int cut = emboldened(face) ? 0 : bold;
  takeArrivals();
  if (missing_[face][cut]) return nullptr;
  // The file is read once; every size opens from memory.
  std::vector<uint8_t>& data = fontData_[face][cut];
  const std::string path = fontFile(facePath(face, cut));
  if (data.empty() && !path.empty()) {
    size_t n = 0;
    if (void* bytes = SDL_LoadFile(path.c_str(), &n)) {
      data.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + n);
      SDL_free(bytes);
    } else if (face != 0 && fontSource && (asked_[face][cut] || fontSource(path.c_str()))) {
      asked_[face][cut] = true;  // on its way: the game's font stands in meanwhile
      return nullptr;
    }
  }
  TTF_Font* f = data.empty() ? nullptr
                             : TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, px);
  if (!f) {
    missing_[face][cut] = true;
    if (face == 0) SDL_Log("Text: cannot open the font: %s", TTF_GetError());
    else SDL_Log("Text: no fallback font at \"%s\"; its script draws with the game's font", path.c_str());
    return nullptr;
  }
  if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  if (bold && emboldened(face)) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fonts_[key] = {f, ++fontClock_};
  return f;
}

void TextCache::trimFonts() {
  constexpr size_t kMaxFonts = 48;
  while (fonts_.size() > kMaxFonts) {
    auto old = fonts_.begin();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
      if (it->second.used < old->second.used) old = it;
    TTF_CloseFont(old->second.f);
    fonts_.erase(old);
  }
}

// ---- script runs and direction ----

namespace {

// Direction and script for the shaper, per run (the fonts are shared by every run).
void shapeAs(TTF_Font* f, const TextRun& r) {
  TTF_SetFontDirection(f, r.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f, r.script ? r.script : "Zyyy");
}

// Where a character's direction comes from, after the Unicode bidirectional classes
// that matter for one line without embeddings: strong left (L), strong right (R),
// European and Arabic digits (EN, AN), marks that follow their base (NSM), neutral (N).
enum class Bidi : uint8_t { L, R, EN, AN, NSM, N };

// The fonts, in fallback order: the game's own, then one per script it lacks.
enum Face : int { kMain = 0, kArabic, kHebrew, kCjk };

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool isArabic(char32_t c) {
  return in(c, 0x600, 0x6ff) || in(c, 0x750, 0x77f) || in(c, 0x8a0, 0x8ff) || in(c, 0xfb50, 0xfdff) ||
         in(c, 0xfe70, 0xfeff);
}
bool isHebrew(char32_t c) { return in(c, 0x590, 0x5ff) || in(c, 0xfb1d, 0xfb4f); }
bool isCjk(char32_t c) {
  return in(c, 0x1100, 0x11ff) || in(c, 0x2e80, 0x2fff) || in(c, 0x3000, 0x9fff) || in(c, 0xa960, 0xa97f) ||
         in(c, 0xac00, 0xd7ff) || in(c, 0xf900, 0xfaff) || in(c, 0xfe30, 0xfe4f) || in(c, 0xff00, 0xffef) ||
         in(c, 0x20000, 0x3ffff);
}

bool isMark(char32_t c) {
  return in(c, 0x300, 0x36f) || in(c, 0x483, 0x489) || in(c, 0x591, 0x5bd) || c == 0x5bf || in(c, 0x5c1, 0x5c2) ||
         in(c, 0x5c4, 0x5c5) || c == 0x5c7 || in(c, 0x610, 0x61a) || in(c, 0x64b, 0x65f) || c == 0x670 ||
         in(c, 0x6d6, 0x6dc) || in(c, 0x6df, 0x6e4) || in(c, 0x6e7, 0x6e8) || in(c, 0x6ea, 0x6ed) ||
         in(c, 0x8d3, 0x8ff) || in(c, 0x1ab0, 0x1aff) || in(c, 0x1dc0, 0x1dff) || in(c, 0x200c, 0x200d) ||
         in(c, 0x20d0, 0x20ff) || in(c, 0x3099, 0x309a) || in(c, 0xfe00, 0xfe0f) || in(c, 0xfe20, 0xfe2f);
}

Bidi bidiOf(char32_t c) {
  if (isMark(c)) return Bidi::NSM;
  if (in(c, '0', '9') || c == 0xb2 || c == 0xb3 || c == 0xb9 || in(c, 0x6f0, 0x6f9)) return Bidi::EN;
  if (in(c, 0x660, 0x669) || in(c, 0x66b, 0x66c)) return Bidi::AN;
  if (c == 0x200f || c == 0x61c || isHebrew(c) || isArabic(c) || in(c, 0x7c0, 0x89f)) return Bidi::R;
  if (c == 0x200e) return Bidi::L;
  if (c < 0x80) return (in(c, 'A', 'Z') || in(c, 'a', 'z')) ? Bidi::L : Bidi::N;
  if (in(c, 0x80, 0xbf) || c == 0xd7 || c == 0xf7 || in(c, 0x2000, 0x2bff) || in(c, 0x2e00, 0x2e7f) ||
      in(c, 0x3000, 0x3004) || in(c, 0x3008, 0x3020) || c == 0x3030 || in(c, 0xfe50, 0xfe6f) ||
      in(c, 0xff01, 0xff0f) || in(c, 0xff1a, 0xff20) || in(c, 0xff3b, 0xff40) || in(c, 0xff5b, 0xff65) ||
      in(c, 0xfff0, 0xffff))
    return Bidi::N;
  return Bidi::L;
}

// The OpenType script tag a character asks for, or nullptr for common characters.
const char* scriptOf(char32_t c) {
  if (isArabic(c)) return "Arab";
  if (isHebrew(c)) return "Hebr";
  if (in(c, 0x3040, 0x309f)) return "Hira";
  if (in(c, 0x30a0, 0x30ff) || in(c, 0x31f0, 0x31ff) || in(c, 0xff66, 0xff9f)) return "Kana";
  if (in(c, 0x1100, 0x11ff) || in(c, 0x3130, 0x318f) || in(c, 0xa960, 0xa97f) || in(c, 0xac00, 0xd7ff))
    return "Hang";
  if (in(c, 0x2e80, 0x2fdf) || in(c, 0x3400, 0x4dbf) || in(c, 0x4e00, 0x9fff) || in(c, 0xf900, 0xfaff) ||
      in(c, 0x20000, 0x3ffff))
    return "Hani";
  if (in(c, 0x370, 0x3ff) || in(c, 0x1f00, 0x1fff)) return "Grek";
  if (in(c, 0x400, 0x52f)) return "Cyrl";
  if (in(c, 0x530, 0x58f)) return "Armn";
  if (bidiOf(c) == Bidi::L && (in(c, 'A', 'Z') || in(c, 'a', 'z') || in(c, 0xc0, 0x24f) || in(c, 0x1e00, 0x1eff)))
    return "Latn";
  return nullptr;
}

int scriptFace(char32_t c) {
  if (isArabic(c)) return kArabic;
  if (isHebrew(c)) return kHebrew;
  if (isCjk(c)) return kCjk;
  return kMain;
}

}  // namespace

bool TextCache::readsRightToLeft(const std::string& line) {
  for (size_t i = 0; i < line.size();) {
    char32_t cp;
    size_t n = eng::unicode::decode(line, i, cp);
    Bidi b = n ? bidiOf(cp) : Bidi::N;
    if (b == Bidi::L || b == Bidi::R) return b == Bidi::R;
    i += n ? n : 1;
  }
  return false;
}

std::vector<TextRun> TextCache::runs(const std::string& line, int px, bool bold) {
  struct Char {
    size_t at, len;
    char32_t cp;
    Bidi cls;
    int face;
    const char* script;
    int level = 0;
  };
  std::vector<Char> cs;
  for (size_t i = 0; i < line.size();) {
    char32_t cp;
    size_t n = eng::unicode::decode(line, i, cp);
    if (n == 0) {
      ++i;
      continue;
    }
    cs.push_back({i, n, cp, bidiOf(cp), kMain, scriptOf(cp)});
    i += n;
  }
  std::vector<TextRun> out;
  if (cs.empty()) return out;

  // Paragraph direction: the first strong character's.
  const Bidi para = readsRightToLeft(line) ? Bidi::R : Bidi::L;
  // Marks take their base's class; digits after left-to-right text read as it.
  Bidi prev = para, strong = para;
  for (Char& c : cs) {
    if (c.cls == Bidi::NSM) c.cls = prev;
    if (c.cls == Bidi::EN && strong == Bidi::L) c.cls = Bidi::L;
    if (c.cls == Bidi::L || c.cls == Bidi::R) strong = c.cls;
    prev = c.cls;
  }
  // Neutrals between two sides of one direction take it, others the paragraph's;
  // digits count as right-to-left here.
  auto side = [](Bidi b) { return b == Bidi::L ? Bidi::L : Bidi::R; };
  for (size_t i = 0; i < cs.size();) {
    if (cs[i].cls != Bidi::N) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < cs.size() && cs[j].cls == Bidi::N) ++j;
    Bidi before = i == 0 ? para : side(cs[i - 1].cls);
    Bidi after = j == cs.size() ? para : side(cs[j].cls);
    Bidi d = before == after ? before : para;
    for (size_t k = i; k < j; ++k) cs[k].cls = d;
    i = j;
  }
  const int base = para == Bidi::R ? 1 : 0;
  for (Char& c : cs) {
    if (base == 0) c.level = c.cls == Bidi::L ? 0 : c.cls == Bidi::R ? 1 : 2;
    else c.level = c.cls == Bidi::R ? 1 : 2;
  }

  // Fonts: the script's own, else the game's font, else the first fallback that has
  // the glyph; common characters and marks stay in the font before them.
  auto has = [&](int face, char32_t cp) {
    TTF_Font* f = font(face, px, bold, 0);
    return f && TTF_GlyphIsProvided32(f, cp);
  };
  for (size_t i = 0; i < cs.size(); ++i) {
    Char& c = cs[i];
    bool common = !c.script || isMark(c.cp);
    if (common && i > 0 && (isMark(c.cp) || has(cs[i - 1].face, c.cp))) {
      c.face = cs[i - 1].face;
      continue;
    }
    int want = scriptFace(c.cp);
    if (has(want, c.cp)) {
      c.face = want;
      continue;
    }
    c.face = kMain;
    for (int f = 0; f < kFaceCount; ++f)
      if (f != want && has(f, c.cp)) {
        c.face = f;
        break;
      }
  }
  // Common characters at the start take the script of what follows them.
  const char* script = nullptr;
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    if (it->script) script = it->script;
    else it->script = script;
  }
  for (Char& c : cs) {
    if (c.script) script = c.script;
    else c.script = script;
  }

  // Runs of one level, font and script, then in the order they are seen: from the
  // highest level down to the lowest odd one, every stretch at that level or above
  // is reversed.
  for (const Char& c : cs) {
    bool rtl = c.level % 2 == 1;
    const TextRun* last = out.empty() ? nullptr : &out.back();
    if (last && last->level == c.level && last->face == c.face &&
        (last->script == c.script || (last->script && c.script && !std::strcmp(last->script, c.script)))) {
      out.back().text.append(line, c.at, c.len);
      continue;
    }
    out.push_back({line.substr(c.at, c.len), c.face, c.level, rtl, c.script, 0});
  }
  int top = 0, lowOdd = 99;
  for (const TextRun& r : out) {
    top = std::max(top, r.level);
    if (r.level % 2) lowOdd = std::min(lowOdd, r.level);
  }
  for (int lv = top; lv >= lowOdd && lv >= 1; --lv)
    for (size_t i = 0; i < out.size();) {
      if (out[i].level < lv) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < out.size() && out[j].level >= lv) ++j;
      std::reverse(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(j));
      i = j;
    }
  for (TextRun& r : out) {
    TTF_Font* f = font(r.face, px, bold, 0);
    if (!f) continue;
    shapeAs(f, r);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0) r.w = w;
  }
  return out;
}

bool TextCache::layout(const std::string& s, const TextStyle& st, Layout& out) {
  out = {};
  if (s.empty()) return false;
  trimFonts();
  TTF_Font* main = font(0, st.px, st.bold, 0);
  if (!main) return false;
  // Lines share one baseline distance: the tallest of the fonts used, the game's font
  // at least, so text in its font alone sets as it always has.
  int ascent = TTF_FontAscent(main), descent = -TTF_FontDescent(main);
  for (const std::string& line : splitLines(s)) {
    out.lines.push_back(runs(line, st.px, st.bold));
    for (const TextRun& r : out.lines.back())
      if (TTF_Font* f = r.face ? font(r.face, st.px, st.bold, 0) : nullptr) {
        ascent = std::max(ascent, TTF_FontAscent(f));
        descent = std::max(descent, -TTF_FontDescent(f));
      }
  }
  out.ascent = ascent;
  out.height = std::max(TTF_FontHeight(main), ascent + descent);
  out.skip = TTF_FontLineSkip(main) + (out.height - TTF_FontHeight(main));
  return true;
}

bool TextCache::measure(const std::string& s, const TextStyle& st, int& w, int& h) {
  Layout l;
  return layout(s, st, l) && extent(l, st, w, h);
}

bool TextCache::extent(const Layout& l, const TextStyle& st, int& w, int& h) {
  w = h = 0;
  int widest = 0;
  for (const auto& line : l.lines) {
    int lw = 0;
    for (const TextRun& r : line) lw += r.w;
    widest = std::max(widest, lw);
  }
  if (widest <= 0) return false;
  int o = std::max(0, st.outlinePx);
  w = widest + 2 * o;
  h = static_cast<int>(l.lines.size() - 1) * l.skip + l.height + 2 * o;
  return true;
}

std::string TextCache::ellipsize(const std::string& s, const TextStyle& st, int maxW) {
  takeArrivals();
  if (maxW <= 0 || s.empty()) return s;
  std::string key = s;
  key += '\0';
  appendInt(key, st.px);
  appendInt(key, st.outlinePx);
  appendInt(key, maxW);
  key += static_cast<char>(st.bold ? 1 : 0);
  if (auto it = cuts_.find(key); it != cuts_.end()) return it->second;
  if (cuts_.size() > 1024) cuts_.clear();
  int w = 0, h = 0;
  if (!measure(s, st, w, h) || w <= maxW) return cuts_[key] = s;

  // Character starts where a cut may fall: never between a mark and its base.
  std::vector<size_t> cuts;
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = eng::unicode::decode(s, i, cp);
    if (n == 0) n = 1;
    if (i > 0 && !isMark(cp)) cuts.push_back(i);
    i += n;
  }
  auto cutAt = [&](size_t k) {
    std::string t = s.substr(0, cuts[k]);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t + kEllipsis;
  };
  std::string best = cuts.empty() ? s : cutAt(0);  // one character at least
  size_t lo = 1, hi = cuts.size();  // the longest cut that fits lies in [lo - 1, hi)
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    std::string t = cutAt(mid);
    if (measure(t, st, w, h) && w <= maxW) {
      best = std::move(t);
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return cuts_[key] = best;
}

int TextCache::fit(const std::string& s, const TextStyle& st, int maxW, int maxH, bool fitHeight) {
  takeArrivals();
  std::string& key = key_;  // kept from call to call: a hit allocates nothing
  key.assign(s);
  key += '\0';
  appendInt(key, st.px);
  appendInt(key, st.outlinePx);
  appendInt(key, maxW);
  appendInt(key, maxH);
  appendInt(key, static_cast<int>(std::lround(std::isfinite(st.minShrink) ? st.minShrink * 1000 : 0)));
  key += static_cast<char>((st.bold ? 1 : 0) | (fitHeight ? 2 : 0));
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;

  auto tooBig = [&](int w, int h) { return (maxW > 0 && w > maxW) || (fitHeight && maxH > 0 && h > maxH); };
  int px = st.px, w = 0, h = 0;
  if (measure(s, st, w, h) && tooBig(w, h)) {
    float ratio = 1;
    if (maxW > 0 && w > maxW) ratio = std::min(ratio, static_cast<float>(maxW) / w);
    if (fitHeight && maxH > 0 && h > maxH) ratio = std::min(ratio, static_cast<float>(maxH) / h);
    const float shrink = std::isfinite(st.minShrink) ? std::clamp(st.minShrink, 0.f, 1.f) : 0.3f;
    const int floorPx = std::max(std::min(st.px, 8), static_cast<int>(std::lround(st.px * shrink)));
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
  Layout l;
  if (!layout(s, st, l) || !extent(l, st, mw, mh)) return false;
  if (mw > kMaxSide || mh > kMaxSide || static_cast<long>(mw) * mh > kMaxArea) return false;
  const int o = std::max(0, st.outlinePx);
  ++rasters_;

  struct Piece {
    SDL_Surface* fill = nullptr;
    SDL_Surface* edge = nullptr;
    int w = 0, dy = 0;
  };
  std::vector<std::vector<Piece>> pieces(l.lines.size());
  std::vector<int> widths(l.lines.size(), 0);
  const SDL_Color white{255, 255, 255, 255};
  int widest = 0;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    for (const TextRun& r : l.lines[i]) {
      Piece p;
      TTF_Font* fill = font(r.face, st.px, st.bold, 0);
      TTF_Font* edge = o > 0 ? font(r.face, st.px, st.bold, o) : nullptr;
      if (fill) {
        shapeAs(fill, r);
        p.fill = TTF_RenderUTF8_Blended(fill, r.text.c_str(), white);
        p.dy = l.ascent - TTF_FontAscent(fill);
      }
      if (edge) {
        shapeAs(edge, r);
        p.edge = TTF_RenderUTF8_Blended(edge, r.text.c_str(), white);
      }
      p.w = p.fill ? p.fill->w : r.w;
      widths[i] += p.w;
      pieces[i].push_back(p);
    }
    if (widths[i] > 0) widths[i] += 2 * o;
    widest = std::max(widest, widths[i]);
  }
  out.w = widest;
  out.h = static_cast<int>(l.lines.size() - 1) * l.skip + l.height + 2 * o;
  bool ok = out.w > 0 && out.h > 0 && out.w <= kMaxSide && out.h <= kMaxSide;
  if (ok) {
    out.fill.assign(static_cast<size_t>(out.w) * out.h, 0);
    out.outline.assign(out.fill.size(), 0);
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    int x = static_cast<int>(std::lround((widest - widths[i]) * std::clamp(st.halign, 0.f, 1.f)));
    int y = static_cast<int>(i) * l.skip;
    for (Piece& p : pieces[i]) {
      if (ok && p.edge) blitAlpha(p.edge, out.outline, out.w, out.h, x + (p.w + 2 * o - p.edge->w) / 2, y + p.dy);
      if (ok && p.fill) blitAlpha(p.fill, out.fill, out.w, out.h, x + o, y + p.dy + o);
      x += p.w;
      if (p.fill) SDL_FreeSurface(p.fill);
      if (p.edge) SDL_FreeSurface(p.edge);
    }
  }
  if (!ok) out = {};
  return ok;
}

const TextTexture* TextCache::texture(const std::string& s, const TextStyle& st, SDL_Color fill,
                                      SDL_Color outline) {
  takeArrivals();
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
