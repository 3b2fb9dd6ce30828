// The order text is drawn in, checked against the Unicode reference cases of the
// bidirectional algorithm (Debian's unicode-data): every case of BidiTest.txt and
// BidiCharacterTest.txt whose paragraph direction is the one the game takes (each line
// a paragraph, its direction from its first strong character), compared with the
// order of the runs the text code draws.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/unicode.h"
#include "platform/sdl/text.h"

using sdl::detail::TextCache;
using sdl::detail::TextRun;

namespace {

const char* const kUcd = "/usr/share/unicode/";

std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string f; std::getline(in, f, by);) out.push_back(f);
  return out;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct Bidi : ::testing::Test {
  struct Library {
    Library() { EXPECT_EQ(TTF_Init(), 0); }
    ~Library() { TTF_Quit(); }
  } library;
  TextCache text{nullptr};

  // The characters of a line (by index) in the order the runs draw them, leaving out
  // those the algorithm removes (levels "x" in the reference).
  std::vector<int> drawnOrder(const std::vector<char32_t>& cps, const std::vector<bool>& removed) {
    std::string line;
    std::map<size_t, int> byByte;
    for (size_t i = 0; i < cps.size(); ++i) {
      byByte[line.size()] = static_cast<int>(i);
      eng::unicode::append(line, cps[i]);
    }
    std::vector<int> order;
    for (const TextRun& r : text.runs(line, 16, false)) {
      std::vector<int> part;
      for (auto it = byByte.lower_bound(r.at); it != byByte.end() && it->first < r.at + r.text.size(); ++it)
        if (!removed[static_cast<size_t>(it->second)]) part.push_back(it->second);
      if (r.rtl) order.insert(order.end(), part.rbegin(), part.rend());
      else order.insert(order.end(), part.begin(), part.end());
    }
    return order;
  }
};

// One character of each bidirectional class, for BidiTest.txt's class sequences.
const std::map<std::string, char32_t> kSample = {
    {"L", 'a'},       {"R", 0x5d0},     {"AL", 0x627},    {"EN", '1'},      {"ES", '+'},      {"ET", '$'},
    {"AN", 0x660},    {"CS", ','},      {"NSM", 0x300},   {"BN", 0xad},     {"S", 0x1f},      {"WS", ' '},
    {"ON", '!'},      {"LRE", 0x202a},  {"LRO", 0x202d},  {"RLE", 0x202b},  {"RLO", 0x202e},  {"PDF", 0x202c},
    {"LRI", 0x2066},  {"RLI", 0x2067},  {"FSI", 0x2068},  {"PDI", 0x2069},
};

TEST_F(Bidi, ClassSequencesOfTheReferenceDrawInItsOrder) {
  std::ifstream in(std::string(kUcd) + "BidiTest.txt");
  ASSERT_TRUE(in) << "BidiTest.txt is missing (Debian's unicode-data)";
  std::vector<std::string> levels;
  std::vector<int> reorder;
  int checked = 0, wrong = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("@Levels:", 0) == 0) {
      levels = words(line.substr(8));
      continue;
    }
    if (line.rfind("@Reorder:", 0) == 0) {
      reorder.clear();
      for (const std::string& w : words(line.substr(9))) reorder.push_back(std::stoi(w));
      continue;
    }
    if (line[0] == '@') continue;
    auto fields = split(line, ';');
    ASSERT_EQ(fields.size(), 2u) << line;
    if (!(std::stoi(fields[1]) & 1)) continue;  // not a case of the automatic direction
    std::vector<char32_t> cps;
    bool paragraphBreak = false;
    for (const std::string& cls : words(fields[0])) {
      if (cls == "B") paragraphBreak = true;
      else cps.push_back(kSample.at(cls));
    }
    if (paragraphBreak) continue;  // a line of the game is one paragraph
    std::vector<bool> removed(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) removed[i] = levels.at(i) == "x";
    ++checked;
    if (drawnOrder(cps, removed) != reorder && ++wrong <= 10) ADD_FAILURE() << "misordered: " << fields[0];
  }
  EXPECT_GT(checked, 100000);
  EXPECT_EQ(wrong, 0) << "of " << checked;
}

TEST_F(Bidi, CharacterCasesOfTheReferenceDrawInItsOrder) {
  std::ifstream in(std::string(kUcd) + "BidiCharacterTest.txt");
  ASSERT_TRUE(in) << "BidiCharacterTest.txt is missing (Debian's unicode-data)";
  int checked = 0, wrong = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto fields = split(line, ';');
    ASSERT_GE(fields.size(), 5u) << line;
    std::vector<char32_t> cps;
    for (const std::string& w : words(fields[0])) cps.push_back(static_cast<char32_t>(std::stoul(w, nullptr, 16)));
    bool paragraphBreak = false;
    for (char32_t c : cps) paragraphBreak |= c == 0x2029 || c == 0x0a || c == 0x0d || c == 0x1c || c == 0x85;
    if (paragraphBreak) continue;
    std::string utf8;
    for (char32_t c : cps) eng::unicode::append(utf8, c);
    // The cases that force a direction count where it is the one the game picks.
    const int direction = std::stoi(fields[1]), paragraphLevel = std::stoi(fields[2]);
    if (direction != 2 && paragraphLevel != (TextCache::readsRightToLeft(utf8) ? 1 : 0)) continue;
    auto lv = words(fields[3]);
    std::vector<bool> removed(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) removed[i] = lv.at(i) == "x";
    std::vector<int> want;
    for (const std::string& w : words(fields[4])) want.push_back(std::stoi(w));
    ++checked;
    if (drawnOrder(cps, removed) != want && ++wrong <= 10) ADD_FAILURE() << "misordered: " << fields[0];
  }
  EXPECT_GT(checked, 40000);
  EXPECT_EQ(wrong, 0) << "of " << checked;
}

// The lines that the game's own pass used to misorder.
TEST_F(Bidi, NumbersAndBracketsInRightToLeftText) {
  const std::string dani = "\xd7\x93\xd7\xa0\xd7\x99";     // Hebrew "Dani"
  const std::string price = "\xd7\x9e\xd7\x97\xd7\x99\xd7\xa8";  // Hebrew "price"
  const std::string david = "\xd7\x93\xd7\x95\xd7\x93";
  struct Case {
    std::string line, drawn;  // the characters left to right (a right-to-left run's text reversed)
  } cases[] = {
      {dani + " 1-2-3", "1-2-3 " + std::string("\xd7\x99\xd7\xa0\xd7\x93")},
      {price + ": $5.99", "$5.99 :" + std::string("\xd7\xa8\xd7\x99\xd7\x97\xd7\x9e")},
      {david + " (Dave) Smith", "Smith (Dave) " + std::string("\xd7\x93\xd7\x95\xd7\x93")},
  };
  for (const Case& c : cases) {
    std::string got;
    for (const TextRun& r : text.runs(c.line, 16, false)) {
      if (!r.rtl) {
        got += r.text;
        continue;
      }
      // reversed by character; the shaper mirrors the brackets of a right-to-left run
      std::vector<std::string> chars;
      for (size_t i = 0; i < r.text.size(); ++i) {
        if ((static_cast<unsigned char>(r.text[i]) >> 6) != 2) chars.emplace_back();
        char ch = r.text[i];
        if (chars.size() && (static_cast<unsigned char>(ch) >> 6) != 2 && (ch == '(' || ch == ')'))
          ch = ch == '(' ? ')' : '(';
        chars.back() += ch;
      }
      for (auto it = chars.rbegin(); it != chars.rend(); ++it) got += *it;
    }
    EXPECT_EQ(got, c.drawn) << c.line;
  }
}

}  // namespace
