// Grapheme clusters, checked against the Unicode reference (GraphemeBreakTest.txt of
// Debian's unicode-data), and the conjuncts of the Brahmic scripts kept whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/unicode.h"

namespace {

TEST(Graphemes, TheReferenceCasesBreakWhereItSays) {
  std::ifstream in("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt");
  ASSERT_TRUE(in) << "GraphemeBreakTest.txt is missing (Debian's unicode-data)";
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::stringstream words(line);
    std::string text;
    std::vector<size_t> want;
    for (std::string w; words >> w;) {
      if (w == "\xc3\xb7") want.push_back(text.size());  // ÷ a break
      else if (w != "\xc3\x97") eng::unicode::append(text, static_cast<char32_t>(std::stoul(w, nullptr, 16)));  // × none
    }
    if (text.empty()) continue;
    want.pop_back();  // the break after the end
    // A surrogate code point is not UTF-8: those cases do not apply.
    bool surrogate = false;
    for (size_t i = 0; i < text.size(); ++i) surrogate |= text.compare(i, 2, "\xed\xa0") == 0;
    if (surrogate) continue;
    ++checked;
    EXPECT_EQ(eng::unicode::graphemeStarts(text), want) << line;
  }
  EXPECT_GT(checked, 500);
}

TEST(Graphemes, ConjunctsAndTheirNeighbours) {
  struct Case {
    const char* text;
    size_t clusters;
  } cases[] = {
      {"\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7", 1},                          // Devanagari ksha
      {"\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7\xe0\xa4\xbf", 1},              // ... with a vowel sign
      {"\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x8d\xe0\xa4\xb0", 1},  // stra
      {"\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87", 3},  // namaste
      {"\xe0\xa6\x95\xe0\xa7\x8d\xe0\xa6\xb7", 1},                          // Bengali ksha
      {"\xe0\xae\x95\xe0\xaf\x8d\xe0\xae\xb7", 2},                          // Tamil shows its pulli
      {"", 0},
      {"\xff", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::unicode::graphemeCount(c.text), c.clusters) << c.text;
}

}  // namespace
