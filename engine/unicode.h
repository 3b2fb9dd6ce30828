// Small Unicode helpers for typed and stored text: UTF-8 decoding and the character
// classes that input fields and text drawing ask about.
#pragma once
#include <cstddef>
#include <string_view>

namespace eng::unicode {

// Length in bytes of the valid UTF-8 sequence at s[i] (0 when the bytes there are not
// one: bad lead or continuation bytes, overlong forms, surrogates, past U+10FFFF); its
// code point goes to cp.
size_t decode(std::string_view s, size_t i, char32_t& cp);

// C0 and C1 control characters and DEL.
bool isControl(char32_t cp);
// Pictographs and emoji sequence parts that only a colour emoji font draws.
bool isEmoji(char32_t cp);
// White space and invisible characters: a name made only of these shows nothing.
bool isBlank(char32_t cp);
// Whether valid UTF-8 text holds nothing but blank characters (empty included).
bool isBlank(std::string_view s);

}  // namespace eng::unicode
