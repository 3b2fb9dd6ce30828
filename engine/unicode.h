// Small Unicode helpers for typed and stored text: UTF-8 decoding, the character
// classes that input fields and text drawing ask about, and grapheme clusters (what
// a reader counts as one character: a letter with its marks, a conjunct, a Hangul
// syllable, an emoji sequence).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::unicode {

// Length in bytes of the valid UTF-8 sequence at s[i] (0 when the bytes there are not
// one: bad lead or continuation bytes, overlong forms, surrogates, past U+10FFFF); its
// code point goes to cp.
size_t decode(std::string_view s, size_t i, char32_t& cp);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append(std::string& out, char32_t cp);

// C0 and C1 control characters and DEL.
bool isControl(char32_t cp);
// Pictographs shown as emoji by default, and the parts that make a sequence an emoji
// (presentation selector, keycap, tags): only a colour emoji font draws them.
bool isEmoji(char32_t cp);
// Whether text holds an emoji (see isEmoji).
bool hasEmoji(std::string_view s);
// White space and invisible characters: a name made only of these shows nothing.
bool isBlank(char32_t cp);
// Whether valid UTF-8 text holds nothing but blank characters (empty included).
bool isBlank(std::string_view s);

// Byte offsets where the grapheme clusters of s start (the first is 0; none for empty
// text). A byte that is not valid UTF-8 is a cluster of its own.
std::vector<size_t> graphemeStarts(std::string_view s);
// How many grapheme clusters s holds.
size_t graphemeCount(std::string_view s);

}  // namespace eng::unicode
