#include "engine/unicode.h"

#include <algorithm>
#include <cstdint>

namespace eng::unicode {

namespace {

struct GraphemeRange {
  char32_t lo, hi;
  uint8_t value;
};
struct EmojiRange {
  char32_t lo, hi;
};
#include "engine/unicode_tables.inc"

// Grapheme break classes, and the flags beside them in the table's values.
enum Gcb : uint8_t { Other, CR, LF, Control, Extend, ZWJ, RI, Prepend, SpacingMark, L, V, T, LV, LVT };
constexpr uint8_t kPictographic = 16, kConsonant = 32, kLinker = 64;

uint8_t graphemeValue(char32_t cp) {
  auto it = std::upper_bound(std::begin(kGraphemeRanges), std::end(kGraphemeRanges), cp,
                             [](char32_t c, const GraphemeRange& r) { return c < r.lo; });
  if (it == std::begin(kGraphemeRanges)) return 0;
  --it;
  return cp <= it->hi ? it->value : uint8_t{0};
}

}  // namespace

size_t decode(std::string_view s, size_t i, char32_t& cp) {
  cp = 0;
  if (i >= s.size()) return 0;
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  char32_t v = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
  for (size_t k = 1; k < n; ++k) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b >> 6) != 2) return 0;
    v = (v << 6) | (b & 0x3f);
  }
  if ((n == 2 && v < 0x80) || (n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10ffff)) ||
      (v >= 0xd800 && v <= 0xdfff))
    return 0;
  cp = v;
  return n;
}

void append(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xc0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xe0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  }
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f); }

bool isEmoji(char32_t cp) {
  if (cp == 0xfe0f || cp == 0x20e3 || (cp >= 0xe0020 && cp <= 0xe007f)) return true;
  auto it = std::upper_bound(std::begin(kEmojiRanges), std::end(kEmojiRanges), cp,
                             [](char32_t c, const EmojiRange& r) { return c < r.lo; });
  return it != std::begin(kEmojiRanges) && cp <= std::prev(it)->hi;
}

bool hasEmoji(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = decode(s, i, cp);
    if (n && isEmoji(cp)) return true;
    i += n ? n : 1;
  }
  return false;
}

bool isBlank(char32_t cp) {
  return cp == ' ' || (cp >= 0x09 && cp <= 0x0d) || cp == 0x85 || cp == 0xa0 || cp == 0xad || cp == 0x034f ||
         cp == 0x115f || cp == 0x1160 || cp == 0x1680 || cp == 0x180e || (cp >= 0x2000 && cp <= 0x200f) ||
         (cp >= 0x2028 && cp <= 0x202f) || (cp >= 0x205f && cp <= 0x206f) || cp == 0x3000 || cp == 0x3164 ||
         (cp >= 0xfe00 && cp <= 0xfe0f) || cp == 0xfeff || cp == 0xffa0 || isControl(cp);
}

bool isBlank(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = decode(s, i, cp);
    if (n == 0) return false;
    if (!isBlank(cp)) return false;
    i += n;
  }
  return true;
}

std::vector<size_t> graphemeStarts(std::string_view s) {
  std::vector<size_t> starts;
  Gcb prev = Control;
  bool pictSeq = false;   // an emoji followed by Extend*, (ZWJ) so far
  int regional = 0;       // regional indicators in a row
  int conjunct = 0;       // 0 none, 1 consonant [extend|linker]*, 2 the same having seen a linker
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    size_t n = decode(s, i, cp);
    if (n == 0) {  // a stray byte: a cluster of its own
      starts.push_back(i);
      prev = Control;
      pictSeq = false;
      regional = conjunct = 0;
      ++i;
      continue;
    }
    const uint8_t v = graphemeValue(cp);
    const Gcb cur = static_cast<Gcb>(v & 15);
    bool brk;
    if (starts.empty()) brk = true;
    else if (prev == CR && cur == LF) brk = false;                                        // GB3
    else if (prev == CR || prev == LF || prev == Control) brk = true;                     // GB4
    else if (cur == CR || cur == LF || cur == Control) brk = true;                        // GB5
    else if (prev == L && (cur == L || cur == V || cur == LV || cur == LVT)) brk = false;  // GB6
    else if ((prev == LV || prev == V) && (cur == V || cur == T)) brk = false;            // GB7
    else if ((prev == LVT || prev == T) && cur == T) brk = false;                         // GB8
    else if (cur == Extend || cur == ZWJ || cur == SpacingMark || prev == Prepend) brk = false;  // GB9-9b
    else if (conjunct == 2 && (v & kConsonant)) brk = false;                              // GB9c
    else if (pictSeq && prev == ZWJ && (v & kPictographic)) brk = false;                  // GB11
    else if (cur == RI && prev == RI && regional % 2 == 1) brk = false;                   // GB12-13
    else brk = true;
    if (brk) starts.push_back(i);

    if (v & kPictographic) pictSeq = true;
    else if (cur != Extend && cur != ZWJ) pictSeq = false;
    else if (prev == ZWJ) pictSeq = false;  // one joiner between two pictographs
    regional = cur == RI ? regional + 1 : 0;
    if (v & kConsonant) conjunct = 1;
    else if (conjunct && (v & kLinker)) conjunct = 2;
    else if (!(conjunct && (cur == Extend || cur == ZWJ))) conjunct = 0;
    prev = cur;
    i += n;
  }
  return starts;
}

size_t graphemeCount(std::string_view s) { return graphemeStarts(s).size(); }

}  // namespace eng::unicode
