#include "platform/sdl/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fribidi.h>
#include <hb.h>

#include <numeric>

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

#ifndef CM_FONT_PATH
#define CM_FONT_PATH ""
#define CM_FONT_BOLD_PATH ""
#endif

// A fallback face: the scripts it draws (ISO 15924 tags joined by '+') and its files;
// one without a bold cut has its regular file emboldened.
struct FaceFile {
  const char* scripts;
  const char* regular;
  const char* bold;
};
// Face 0 is the game's font; the fallbacks follow, found at build time in Debian's
// font packages (platform/sdl/fonts.cmake).
const FaceFile kFaces[] = {
    {"", CM_FONT_PATH, CM_FONT_BOLD_PATH},
#include "cm_faces.inc"
};
constexpr int kMain = 0;

const char* facePath(int face, bool bold) {
  const FaceFile& f = kFaces[face];
  return bold && *f.bold ? f.bold : f.regular;
}
bool emboldened(int face) { return !*kFaces[face].bold; }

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

const int TextCache::kFaceCount = static_cast<int>(std::size(kFaces));

TextCache::TextCache(SDL_Renderer* r, size_t capacity)
    : r_(r), format_(PictureFormat::of(r)), capacity_(std::max<size_t>(capacity, 1)), missing_(kFaceCount), asked_(kFaceCount), fontData_(kFaceCount) {}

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
  asked_.assign(kFaceCount, {});
  missing_.assign(kFaceCount, {});
  for (auto& e : lru_)
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
  lru_.clear();
  index_.clear();
  fits_.clear();
  cuts_.clear();
  measures_.clear();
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
  const bool cut = bold && !emboldened(face);
  takeArrivals();
  if (missing_[face][cut]) return nullptr;
  // The file is read once; every size opens from memory.
  std::vector<uint8_t>& data = fontData_[face][cut];
  // looked for (a file system call) only while the file is not read yet
  const std::string path = data.empty() ? fontFile(facePath(face, cut)) : std::string();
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
    const std::string where = path.empty() ? fontFile(facePath(face, cut)) : path;
    if (face == 0) SDL_Log("Text: cannot open the font: %s", TTF_GetError());
    else if (where.empty()) SDL_Log("Text: no fallback font for %s; its script draws with the game's font", kFaces[face].scripts);
    else SDL_Log("Text: no fallback font at \"%s\"; its script draws with the game's font", where.c_str());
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
  TTF_SetFontScriptName(f, r.script[0] ? r.script : "Zyyy");
}

// The ISO 15924 tag of a character's script (HarfBuzz's Unicode data), or "" for the
// characters every script shares (spaces, digits, punctuation) and for marks, which
// take the script of what they follow.
void scriptOf(char32_t c, char (&tag)[5]) {
  hb_script_t sc = hb_unicode_script(hb_unicode_funcs_get_default(), c);
  if (sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_INHERITED || sc == HB_SCRIPT_UNKNOWN) {
    tag[0] = 0;
    return;
  }
  hb_tag_t t = hb_script_to_iso15924_tag(sc);
  hb_tag_to_string(t, tag);
  tag[4] = 0;
}

bool isMark(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return c == 0x200c || c == 0x200d;  // joiners stay with their neighbours
  }
}

// The fallback face made for a script, or -1.
int faceForScript(const char* tag) {
  if (!*tag) return -1;
  for (int f = 1; f < TextCache::kFaceCount; ++f) {
    const char* list = kFaces[f].scripts;
    for (const char* p = list; *p; p += p[4] == '+' ? 5 : 4)
      if (!std::strncmp(p, tag, 4)) return f;
  }
  return -1;
}

// A line as code points with the byte span of each.
struct Decoded {
  std::vector<FriBidiChar> cps;
  std::vector<size_t> at, len;
};
Decoded decodeLine(const std::string& line) {
  Decoded d;
  for (size_t i = 0; i < line.size();) {
    char32_t cp;
    size_t n = eng::unicode::decode(line, i, cp);
    if (n == 0) {
      ++i;
      continue;
    }
    d.cps.push_back(cp);
    d.at.push_back(i);
    d.len.push_back(n);
    i += n;
  }
  return d;
}

// The Unicode bidirectional algorithm (FriBidi) over one line, the paragraph
// direction taken from its first strong character outside isolates: the resolved
// levels after the line rules (trailing spaces at the paragraph's level), the
// paragraph's direction, and the visual order (visual position to character).
struct Bidi {
  std::vector<FriBidiLevel> levels;
  std::vector<FriBidiStrIndex> order;
  bool rtl = false;
};
Bidi resolveBidi(const std::vector<FriBidiChar>& cps) {
  Bidi b;
  const auto n = static_cast<FriBidiStrIndex>(cps.size());
  b.levels.assign(cps.size(), 0);
  b.order.resize(cps.size());
  std::iota(b.order.begin(), b.order.end(), 0);
  if (n == 0) return b;
  std::vector<FriBidiCharType> types(cps.size());
  std::vector<FriBidiBracketType> brackets(cps.size());
  fribidi_get_bidi_types(cps.data(), n, types.data());
  fribidi_get_bracket_types(cps.data(), n, types.data(), brackets.data());
  FriBidiParType dir = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, b.levels.data())) {
    b.levels.assign(cps.size(), 0);
    return b;
  }
  b.rtl = FRIBIDI_IS_RTL(dir);
  // No mark reordering: the shaper keeps marks on their bases.
  if (!fribidi_reorder_line(0, types.data(), n, 0, dir, b.levels.data(), nullptr, b.order.data())) {
    std::iota(b.order.begin(), b.order.end(), 0);
  }
  return b;
}

}  // namespace

bool TextCache::readsRightToLeft(const std::string& line) { return resolveBidi(decodeLine(line).cps).rtl; }

int TextCache::faceOf(const char* script) { return std::max(0, faceForScript(script)); }

std::vector<TextRun> TextCache::runs(const std::string& line, int px, bool bold) {
  const Decoded d = decodeLine(line);
  std::vector<TextRun> out;
  const size_t n = d.cps.size();
  if (n == 0) return out;
  const Bidi bidi = resolveBidi(d.cps);

  struct Char {
    char script[5];
    int face = kMain;
  };
  std::vector<Char> cs(n);
  for (size_t i = 0; i < n; ++i) scriptOf(d.cps[i], cs[i].script);

  // Fonts: the script's own, else the game's font; common characters and marks stay
  // in the font before them when it has them, else the game's font, else the broad
  // CJK face (symbols and full-width forms).
  auto has = [&](int face, char32_t cp) {
    TTF_Font* f = font(face, px, bold, 0);
    return f && TTF_GlyphIsProvided32(f, cp);
  };
  const int broad = faceForScript("Hani");
  for (size_t i = 0; i < n; ++i) {
    const char32_t cp = d.cps[i];
    Char& c = cs[i];
    if (!c.script[0]) {
      if (i > 0 && (isMark(cp) || has(cs[i - 1].face, cp))) c.face = cs[i - 1].face;
      else if (!has(kMain, cp) && broad > 0 && has(broad, cp)) c.face = broad;
      continue;
    }
    int want = faceForScript(c.script);
    if (want > 0 && has(want, cp)) c.face = want;
    else if (!has(kMain, cp) && broad > 0 && want != broad && has(broad, cp)) c.face = broad;
  }
  // Common characters take the script of what they follow, or at the start of what
  // follows them.
  static const char kCommon[5] = {};
  const char* script = kCommon;
  for (size_t i = n; i-- > 0;) {
    if (cs[i].script[0]) script = cs[i].script;
    else std::memcpy(cs[i].script, script, 5);
  }
  for (Char& c : cs) {
    if (c.script[0]) script = c.script;
    else std::memcpy(c.script, script, 5);
  }

  // Runs in visual order: neighbours on screen of one level, font and script whose
  // characters follow each other in the text (backwards for a right-to-left run).
  size_t lo = 0, hi = 0;  // the characters of the run under way
  auto finish = [&] {
    TextRun& r = out.back();
    r.at = d.at[lo];
    r.text = line.substr(r.at, d.at[hi] + d.len[hi] - r.at);
  };
  for (size_t v = 0; v < n; ++v) {
    const auto k = static_cast<size_t>(bidi.order[v]);
    const int level = bidi.levels[k];
    const bool rtl = level % 2 == 1;
    if (!out.empty()) {
      const TextRun& last = out.back();
      bool next = rtl ? k + 1 == lo : k == hi + 1;
      if (last.level == level && last.face == cs[k].face && !std::strcmp(last.script, cs[k].script) && next) {
        (rtl ? lo : hi) = k;
        continue;
      }
      finish();
    }
    TextRun r;
    r.face = cs[k].face;
    r.level = level;
    r.rtl = rtl;
    std::memcpy(r.script, cs[k].script, 5);
    out.push_back(std::move(r));
    lo = hi = k;
  }
  finish();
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
  takeArrivals();
  // a block is measured again and again as it is fitted, cut and made: it is laid out once
  std::string& key = measureKey_;
  key.assign(s);
  key += '\0';
  appendInt(key, st.px);
  appendInt(key, st.outlinePx);
  key += static_cast<char>(st.bold ? 1 : 0);
  if (auto it = measures_.find(key); it != measures_.end()) {
    w = it->second.first, h = it->second.second;
    return w >= 0;
  }
  Layout l;
  ++layouts_;
  const bool ok = layout(s, st, l) && extent(l, st, w, h);
  if (!ok) w = h = 0;
  if (measures_.size() > 4096) measures_.clear();
  measures_.emplace(key, ok ? std::pair{w, h} : std::pair{-1, -1});
  return ok;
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

  // Where a cut may fall: between grapheme clusters, never inside one.
  std::vector<size_t> cuts = eng::unicode::graphemeStarts(s);
  if (!cuts.empty()) cuts.erase(cuts.begin());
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
                                      SDL_Color outline, bool make) {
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
  if (!make) return nullptr;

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
      // rounded half up into 0..255, as lround would, without its library call per channel
      auto q = [](float v) {
        const float x = v + 0.5f;
        return x >= 255.f ? 255u : x > 0.f ? static_cast<uint32_t>(x) : 0u;
      };
      px[i] = q(a * 255) << 24 | q(r) << 16 | q(g) << 8 | q(b);
    }
    e.t.tex = format_.make(r_, m.w, m.h);
    if (e.t.tex) {
      format_.upload(e.t.tex, nullptr, px.data(), m.w, m.h, m.w, swapScratch_);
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
