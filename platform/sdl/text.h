// Text for the SDL back end: UTF-8 clean-up, fonts per pixel size with fallback fonts
// for the scripts the game's font lacks, lines split into runs of one font, direction
// and script (shaped by SDL_ttf's HarfBuzz and put in reading order), coverage masks
// of text blocks, lines cut with an ellipsis, and a bounded cache of rendered strings
// as textures.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/picture_format.h"

namespace sdl::detail {

// The text with every byte that is not valid UTF-8 replaced by '?', tabs as spaces
// and other control characters (C0 except '\n', DEL, C1) removed, cut to at most
// maxBytes.
std::string sanitizeUtf8(std::string_view s, size_t maxBytes = 4096);

// How a block of text is set: pixel size, weight, outline width, line alignment.
struct TextStyle {
  int px = 16;
  bool bold = true;
  int outlinePx = 0;
  float halign = 0.5f;  // lines inside the block: 0 left, 0.5 centred, 1 right
  float minShrink = 0.3f;  // fit goes no smaller than this share of px (and 8 px)
};

// An outline width kept in proportion when text is set at px instead of basePx.
inline int scaledOutline(int outlinePx, int px, int basePx) {
  if (outlinePx <= 0 || basePx <= 0) return 0;
  int o = (outlinePx * px + basePx / 2) / basePx;
  return o < 1 ? 1 : o;
}

// Coverage of the glyphs and of their outline, one byte a pixel, same size.
struct TextMask {
  int w = 0, h = 0;
  std::vector<uint8_t> fill, outline;
};

// A rendered string ready to draw, straight alpha.
struct TextTexture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
};

// One stretch of a line set in one font, direction and script. A line's runs come in
// the order they are drawn, left to right; each run's text stays in reading order
// and the shaper lays a right-to-left run out from the right.
struct TextRun {
  std::string text;
  size_t at = 0;  // where text starts in the line, in bytes
  int face = 0;  // 0 the game's font, then the fallbacks (TextCache::faceOf)
  int level = 0;  // embedding level: odd reads right to left
  bool rtl = false;
  char script[5] = {};  // ISO 15924 script tag, "" for common text
  int w = 0;  // advance width in pixels
};

// Where a font file comes from when it is not there yet: the page fetches its
// fallback fonts only when a text needs them. The source is asked once per missing
// file and returns true when the file is on its way (it is then written at its path);
// fontArrived() then makes every text cache look again and set its texts anew.
using FontSource = bool (*)(const char* path);
void setFontSource(FontSource source);
void fontArrived();

class TextCache {
 public:
  static const int kFaceCount;
  static constexpr int kMaxPx = 640;
  explicit TextCache(SDL_Renderer* r, size_t capacity = 256);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Size in pixels of a (sanitised) block; false when it has no visible extent.
  bool measure(const std::string& s, const TextStyle& st, int& w, int& h);
  // The largest pixel size up to st.px at which the block fits maxW (and, when
  // fitHeight, maxH); never below a readable floor.
  int fit(const std::string& s, const TextStyle& st, int maxW, int maxH, bool fitHeight);
  // Rasterises a block into coverage masks (one rasterisation).
  bool mask(const std::string& s, const TextStyle& st, TextMask& out);
  // Whether a line reads right to left (its first strong character outside isolates
  // does).
  static bool readsRightToLeft(const std::string& line);
  // The face that draws a script (an ISO 15924 tag); 0, the game's font, for those
  // without a fallback face.
  static int faceOf(const char* script);
  // One line (no '\n') split into runs, in drawing order, measured at px.
  std::vector<TextRun> runs(const std::string& line, int px, bool bold);
  // A line as it fits maxW: itself, or its longest start followed by an ellipsis
  // (at least one character, so it never comes out blank).
  std::string ellipsize(const std::string& s, const TextStyle& st, int maxW);
  // The cached texture of a block in `fill` over `outline`; nullptr when empty (or,
  // unless `make`, when not made yet).
  const TextTexture* texture(const std::string& s, const TextStyle& st, SDL_Color fill, SDL_Color outline,
                             bool make = true);
  // Strings rasterised so far, and blocks laid out (shaped) so far.
  int rasterCount() const { return rasters_; }
  int layoutCount() const { return layouts_; }
  size_t cachedCount() const { return lru_.size(); }

 private:
  struct Entry {
    std::string key;
    TextTexture t;
  };
  // The lines of a block as runs, and the metrics shared by its lines.
  struct Layout {
    std::vector<std::vector<TextRun>> lines;
    int ascent = 0, height = 0, skip = 0;
  };
  bool layout(const std::string& s, const TextStyle& st, Layout& out);
  // The size of a laid-out block; false when it has no visible extent.
  static bool extent(const Layout& l, const TextStyle& st, int& w, int& h);
  TTF_Font* font(int face, int px, bool bold, int outlinePx);
  void trimFonts();
  // Forgets what was set without a font that has come since.
  void takeArrivals();

  SDL_Renderer* r_;
  PictureFormat format_;
  std::vector<uint32_t> swapScratch_;  // a picture on its way into format_
  size_t capacity_;
  int rasters_ = 0;
  int layouts_ = 0;
  std::vector<std::array<bool, 2>> missing_;
  std::vector<std::array<bool, 2>> asked_;  // the font source is fetching the file
  unsigned arrivals_ = 0;                   // fontArrived() calls seen
  std::vector<std::array<std::vector<uint8_t>, 2>> fontData_;  // regular, bold
  struct FontRec {
    TTF_Font* f = nullptr;
    uint64_t used = 0;
  };
  std::map<std::tuple<int, int, bool, int>, FontRec> fonts_;
  uint64_t fontClock_ = 0;
  std::list<Entry> lru_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::unordered_map<std::string, int> fits_;
  std::string key_;  // the key of the last lookup
  std::unordered_map<std::string, std::string> cuts_;
  std::unordered_map<std::string, std::pair<int, int>> measures_;  // w, h; -1: no extent
  std::string measureKey_;
};

}  // namespace sdl::detail
