// Text set in the scripts players type: fallback fonts, right-to-left runs in reading
// order, joined Arabic, and lines cut with an ellipsis.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"

using sdl::detail::TextCache;
using sdl::detail::TextMask;
using sdl::detail::TextRun;
using sdl::detail::TextStyle;

namespace {

// SDL_ttf for the cache; masks and measures need no window.
struct Ttf : ::testing::Test {
  struct Library {
    Library() { EXPECT_EQ(TTF_Init(), 0); }
    ~Library() { TTF_Quit(); }
  } library;  // outlives the cache's fonts
  TextCache text{nullptr};
  TextStyle style(int px = 40) {
    TextStyle st;
    st.px = px;
    return st;
  }
  // Ink per column of a block's fill.
  std::vector<int> columns(const std::string& s) {
    TextMask m;
    EXPECT_TRUE(text.mask(s, style(), m)) << s;
    std::vector<int> c(static_cast<size_t>(m.w), 0);
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) c[static_cast<size_t>(x)] += m.fill[static_cast<size_t>(y) * m.w + x];
    return c;
  }
  std::string drawn(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) s += r.text + "|";
    return s;
  }
};

// How far a stretch of ink differs from another, relative to its amount (0 the same).
double difference(const std::vector<int>& a, size_t from, const std::vector<int>& b) {
  double diff = 0, total = 1;
  for (size_t i = 0; i < b.size(); ++i) {
    int v = from + i < a.size() ? a[from + i] : 0;
    diff += std::abs(v - b[i]);
    total += b[i];
  }
  return diff / total;
}

const std::string kSara = "\xd8\xb3\xd8\xa7\xd8\xb1\xd8\xa9";  // Arabic, a name
const std::string kAhmad = "\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf";
const std::string kDavid = "\xd7\x93\xd7\x95\xd7\x93";          // Hebrew
const std::string kCohen = "\xd7\x9b\xd7\x94\xd7\x9f";

TEST_F(Ttf, EachScriptGetsAFontThatDrawsIt) {
  struct Case {
    std::string a, b;  // two different letters of the script
    bool ownFace;      // drawn by a fallback face, not the game's font
    bool rtl;
    const char* script;
  } cases[] = {
      {"\xc3\xa9", "\xc3\xb8", false, false, "Latn"},
      {"\xd0\x96", "\xd0\xaf", false, false, "Cyrl"},
      {"\xd8\xb3", "\xd9\x85", true, true, "Arab"},
      {"\xd7\xa9", "\xd7\x9c", true, true, "Hebr"},
      {"\xe0\xa4\x95", "\xe0\xa4\xae", true, false, "Deva"},
      {"\xe0\xa6\x95", "\xe0\xa6\xae", true, false, "Beng"},
      {"\xe0\xae\x95", "\xe0\xae\xae", true, false, "Taml"},
      {"\xe0\xb8\x81", "\xe0\xb8\xa1", true, false, "Thai"},
      {"\xe0\xb0\x95", "\xe0\xb0\xae", true, false, "Telu"},
      {"\xe1\x9e\x80", "\xe1\x9e\x98", true, false, "Khmr"},
      {"\xe7\x8e\x8b", "\xe8\x8a\xb3", true, false, "Hani"},
      {"\xe3\x81\x95", "\xe3\x81\x8f", true, false, "Hira"},
      {"\xea\xb9\x80", "\xeb\xaf\xbc", true, false, "Hang"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto runs = text.runs(c.a + c.b, 40, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].face, TextCache::faceOf(c.script));
    EXPECT_EQ(runs[0].face > 0, c.ownFace);
    EXPECT_EQ(runs[0].rtl, c.rtl);
    EXPECT_STREQ(runs[0].script, c.script);
    // real glyphs: a missing one would be the same empty box for both letters
    EXPECT_NE(columns(c.a), columns(c.b));
  }
}

TEST_F(Ttf, RightToLeftNamesReadFromTheRightAndArabicJoins) {
  int major = 0, minor = 0, patch = 0;
  TTF_GetHarfBuzzVersion(&major, &minor, &patch);
  ASSERT_GT(major, 0) << "SDL_ttf without HarfBuzz cannot shape these scripts";
  for (auto [first, second] : {std::pair{kSara, kAhmad}, std::pair{kDavid, kCohen}}) {
    auto line = columns(first + " " + second);
    auto a = columns(first), b = columns(second);
    ASSERT_GT(line.size(), a.size() + b.size());
    // the first word sits at the right end, the second at the left
    EXPECT_LT(difference(line, line.size() - a.size(), a), 0.15);
    EXPECT_LT(difference(line, 0, b), 0.15);
    EXPECT_GT(difference(line, 0, a), 0.3);
  }
  // joined letters are not the isolated ones side by side
  int joined = 0, h = 0, apart = 0;
  ASSERT_TRUE(text.measure(kSara, style(), joined, h));
  for (size_t i = 0; i < kSara.size(); i += 2) {
    int w = 0;
    ASSERT_TRUE(text.measure(kSara.substr(i, 2), style(), w, h));
    apart += w;
  }
  EXPECT_NE(columns(kSara).size(), static_cast<size_t>(apart));
  EXPECT_LT(joined, apart);
}

TEST_F(Ttf, MixedLinesKeepEachPartInItsReadingOrder) {
  struct Case {
    std::string line;
    std::string order;  // the runs left to right
  } cases[] = {
      // a left-to-right line: the Arabic word and the number after it read as one stretch
      {"Ali " + kSara + " 42 (VIP)", "Ali |42| " + kSara + "| (VIP)|"},
      // a right-to-left line: the Latin word stays readable inside it
      {kDavid + " Bob " + kCohen, kCohen + " |Bob| " + kDavid + "|"},
      {"Zo\xc3\xab 7", "Zo\xc3\xab 7|"},
  };
  for (const Case& c : cases) {
    std::string got;
    for (const TextRun& r : text.runs(c.line, 40, true)) got += r.text + "|";
    // runs split by font as well as direction: compare the pieces, not the cuts
    std::string flat = got, want = c.order;
    std::erase(flat, '|');
    std::erase(want, '|');
    EXPECT_EQ(flat, want) << got;
  }
}

TEST_F(Ttf, LongLinesEndInAnEllipsisAndNeverComeOutBlank) {
  const std::string ellipsis = "\xe2\x80\xa6";
  struct Case {
    std::string s;
    int maxW;
  } cases[] = {
      {std::string(5000, 'n'), 300},
      {"Alexandria Alexandria", 200},
      {[] {
         std::string s;
         for (int i = 0; i < 400; ++i) s += kSara + " ";
         return s;
       }(),
       300},
      {"WW", 2},  // not even one letter fits: still one letter and the ellipsis
  };
  for (const Case& c : cases) {
    std::string cut = text.ellipsize(c.s, style(), c.maxW);
    SCOPED_TRACE(cut.substr(0, 40));
    ASSERT_GT(cut.size(), ellipsis.size());
    EXPECT_EQ(cut.substr(cut.size() - ellipsis.size()), ellipsis);
    EXPECT_EQ(c.s.compare(0, cut.size() - ellipsis.size(), cut, 0, cut.size() - ellipsis.size()), 0);
    int w = 0, h = 0;
    ASSERT_TRUE(text.measure(cut, style(), w, h));
    if (c.maxW > 50) {
      EXPECT_LE(w, c.maxW);
    }
    TextMask m;
    EXPECT_TRUE(text.mask(cut, style(), m));
  }
  EXPECT_EQ(text.ellipsize("Bob", style(), 300), "Bob");  // what fits stays whole
}

// Bright pixels per column of rows [y0, y1) of the last frame (white text on the dark background).
std::vector<int> inkColumns(const headless::Driver& d, int y0, int y1) {
  std::vector<int> cols(540, 0);
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < 540; ++x) cols[static_cast<size_t>(x)] += (d.pixel(x, y) >> 24) > 160;
  return cols;
}

TEST(TextDrawing, AStoredNameOfFiveThousandLettersDrawsCutNotBlank) {
  eng::World w;
  eng::GameObject* cv = w.create("Canvas");
  cv->addComponent<eng::Canvas>();
  eng::GameObject* g = cv->createChild("name");
  g->rect.sizeDelta = {760, 90};
  auto* t = g->addComponent<eng::Text>();
  t->text = std::string(5000, 'n');
  t->fontSize = 64;
  t->color = {1, 1, 1, 1};
  t->minShrink = 0.6f;
  headless::Driver d(w, 540, 960);
  d.frame();
  int ink = 0;
  for (int c : inkColumns(d, 430, 530)) ink += c;
  EXPECT_GT(ink, 500);
}

TEST(TextDrawing, TheCaretFollowsTheLastLetterOfEitherDirection) {
  for (bool rtl : {false, true}) {
    eng::World w;
    eng::GameObject* cv = w.create("Canvas");
    cv->addComponent<eng::Canvas>();
    eng::GameObject* g = cv->createChild("field");
    g->rect.sizeDelta = {700, 120};
    auto* field = g->addComponent<eng::InputField>();
    auto* t = g->createChild("Text")->addComponent<eng::Text>();
    t->gameObject().rect.sizeDelta = {700, 120};
    t->fontSize = 60;
    t->color = {1, 1, 1, 1};
    field->textComponent = t;
    field->setText(rtl ? kSara : "Sara");
    headless::Driver d(w, 540, 960);
    d.frame();
    auto plain = inkColumns(d, 440, 520);
    w.ui().setFocus(field);
    d.frame();
    auto withCaret = inkColumns(d, 440, 520);
    int first = 540, last = -1, caret = -1;
    for (int x = 0; x < 540; ++x) {
      if (plain[static_cast<size_t>(x)]) first = std::min(first, x), last = std::max(last, x);
      if (withCaret[static_cast<size_t>(x)] > plain[static_cast<size_t>(x)] + 10) caret = x;
    }
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    ASSERT_GE(caret, 0);
    if (rtl) {
      EXPECT_LT(caret, first);
    } else {
      EXPECT_GT(caret, last);
    }
  }
}

}  // namespace
