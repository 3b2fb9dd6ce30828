/*
 * Checks how numbers become text and how text becomes numbers again, in English notation and in
 * one that swaps comma and point. Tables of cases pin the general, grouped, fixed and round-trip
 * formats, then the strict, saturating and float parsers. Further tests feed formatted text back
 * into the parser: general text must give the same text again, while round-trip text must give the
 * very same double. The culture is passed explicitly up to the last test, apart from one
 * whole-number comparison that has no separators; that last test replaces the shared current
 * culture and checks that calls without one use it.
 */
#include "engine/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

const eng::Culture kComma{',', '.'};  // "1.234,5"

TEST(NumText, GeneralFormat) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    const char* english;
    const char* comma;
  };
  // At most 15 significant digits are kept and trailing zeros go, so 0.1 + 0.2, which is stored as
  // slightly more than 0.3, reads "0.3". From 1e15 up and below 0.0001 the exponent form takes
  // over, with at least two exponent digits. Negative zero loses its sign, and the words for
  // infinity and NaN are the same in both cultures.
  const Case cases[] = {
      {2.048, "2.048", "2,048"},
      {512, "512", "512"},
      {1.048576, "1.048576", "1,048576"},
      {1180591620717411303424.0 / 1e21, "1.18059162071741", "1,18059162071741"},
      {100, "100", "100"},
      {1e14, "100000000000000", "100000000000000"},
      {999999999999999, "999999999999999", "999999999999999"},
      {1e15, "1E+15", "1E+15"},
      {1234567890123456, "1.23456789012346E+15", "1,23456789012346E+15"},
      {999999999999999.9, "1E+15", "1E+15"},  // rounding carries into the exponent form
      {1e23, "1E+23", "1E+23"},
      {1e300, "1E+300", "1E+300"},
      {0.0001, "0.0001", "0,0001"},
      {0.00012345, "0.00012345", "0,00012345"},
      {1e-5, "1E-05", "1E-05"},
      {-2.5e-7, "-2.5E-07", "-2,5E-07"},
      {-5000, "-5000", "-5000"},
      {0.1 + 0.2, "0.3", "0,3"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {2.0 / 3, "0.666666666666667", "0,666666666666667"},
      // Exact halves at the 15th digit go away from zero.
      {123456789012345.5, "123456789012346", "123456789012346"},
      {123456789012344.5, "123456789012345", "123456789012345"},
      {-123456789012344.5, "-123456789012345", "-123456789012345"},
      {1234567890123445, "1.23456789012345E+15", "1,23456789012345E+15"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308", "1,79769313486232E+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", "4,94065645841247E-324"},
      {0.0, "0", "0"},
      {-0.0, "0", "0"},
      {inf, "Infinity", "Infinity"},
      {-inf, "-Infinity", "-Infinity"},
      {std::nan(""), "NaN", "NaN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::formatGeneral(c.v, eng::Culture::english()), c.english) << c.english;
    // The failure message is the English text here too, as it names the row.
    EXPECT_EQ(eng::formatGeneral(c.v, kComma), c.comma) << c.english;
  }
}

// Halves round away from zero on the exact binary value in every fixed format.
TEST(NumText, GroupedAndFixed) {
  struct Case {
    double v;
    int decimals;
    const char* n;
    const char* f;
    const char* nComma;
  };
  // Rounding comes before grouping: 999.9999 becomes 1000.00 and only then gets its separator.
  // 0.125 is exact in binary, so it is a true half and gives 0.13, unlike 1.005. The f column
  // never has group separators, which is why 1234.5 gives "1235" there and "1,235" in the n
  // column.
  const Case cases[] = {
      {1234.5, 0, "1,235", "1235", "1.235"},
      {1234.5, 2, "1,234.50", "1234.50", "1.234,50"},
      {2.5, 0, "3", "3", "3"},
      {-2.5, 0, "-3", "-3", "-3"},
      {0.5, 0, "1", "1", "1"},
      {0.125, 2, "0.13", "0.13", "0,13"},
      {1.005, 2, "1.00", "1.00", "1,00"},  // stored just below 1.005
      {-0.001, 2, "0.00", "0.00", "0,00"},  // no sign on a zero result
      {0, 2, "0.00", "0.00", "0,00"},
      {999.9999, 2, "1,000.00", "1000.00", "1.000,00"},
      {12, 0, "12", "12", "12"},
      {123456, 0, "123,456", "123456", "123.456"},
      {-1234567, 0, "-1,234,567", "-1234567", "-1.234.567"},
      {1234567.891, 2, "1,234,567.89", "1234567.89", "1.234.567,89"},
      {1e21, 0, "1,000,000,000,000,000,000,000", "1000000000000000000000", "1.000.000.000.000.000.000.000"},
      {std::numeric_limits<double>::infinity(), 2, "Infinity", "Infinity", "Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::formatN(c.v, c.decimals, eng::Culture::english()), c.n) << c.n;
    EXPECT_EQ(eng::formatF(c.v, c.decimals, eng::Culture::english()), c.f) << c.n;
    EXPECT_EQ(eng::formatN(c.v, c.decimals, kComma), c.nComma) << c.n;
  }
}

TEST(NumText, Parse) {
  struct Case {
    const char* text;
    const eng::Culture* culture;
    std::optional<double> v;
  };
  const eng::Culture* en = &eng::Culture::english();
  // Spaces, tabs and line ends around the number are accepted, but not inside it, and one sign at
  // most. Group separators may stand only between digits of the whole part, so ",5", "1," and
  // "1.5,0" are refused. A value too small for a double reads as 0, while one too large gives no
  // value at all.
  const Case cases[] = {
      {"2.048", en, 2.048},
      {"1E+15", en, 1e15},
      {"1.23456789012346E+15", en, 1234567890123460},
      {"1E-05", en, 1e-5},
      {"4.94065645841247E-324", en, std::numeric_limits<double>::denorm_min()},
      {"  42 ", en, 42},
      {"\t-5000\n", en, -5000},
      {"+7", en, 7},
      {"1,234.5", en, 1234.5},
      {"1,234,567", en, 1234567},
      {"1e3", en, 1000},
      {"2.5e-3", en, 0.0025},
      {"5.", en, 5},
      {".5", en, 0.5},
      {"000123", en, 123},
      {"0", en, 0},
      {"1e-400", en, 0},
      {"2,048", &kComma, 2.048},
      {"1.234,5", &kComma, 1234.5},
      {"-1,2E-07", &kComma, -1.2e-7},
      // Overflow: 15 digits of the largest double round above it.
      {"1.79769313486232E+308", en, std::nullopt},
      {"1e400", en, std::nullopt},
      {"-1e400", en, std::nullopt},
      {"1e99999999999999999999", en, std::nullopt},
      {"", en, std::nullopt},
      {"   ", en, std::nullopt},
      {"abc", en, std::nullopt},
      {"12abc", en, std::nullopt},
      {"1 2", en, std::nullopt},
      {"1e", en, std::nullopt},
      {"1e+", en, std::nullopt},
      {"e5", en, std::nullopt},
      {"--1", en, std::nullopt},
      {"+-1", en, std::nullopt},
      {".", en, std::nullopt},
      {"-", en, std::nullopt},
      {"1.2.3", en, std::nullopt},
      {",5", en, std::nullopt},
      {"1,", en, std::nullopt},
      {"1.5,0", en, std::nullopt},
      {"0x1A", en, std::nullopt},
      {"Infinity", en, std::nullopt},
      {"-Infinity", en, std::nullopt},
      {"NaN", en, std::nullopt},
      {"inf", en, std::nullopt},
      {"nan", en, std::nullopt},
      {"1,234.5", &kComma, std::nullopt},
  };
  for (const Case& c : cases) {
    // The optionals are compared exactly: a refused text equals only nullopt, and a number must be
    // the same double with no tolerance.
    EXPECT_EQ(eng::parseDouble(c.text, *c.culture), c.v) << '"' << c.text << '"';
  }
}

TEST(NumText, GeneralTextParsesBack) {
  const double values[] = {0, 2.048, -5000, 1e15, 1e-5, 123456.789, 1.5e300, 4.2e-300};
  for (double v : values) {
    for (const eng::Culture* c : {&eng::Culture::english(), &kComma}) {
      const std::string text = eng::formatGeneral(v, *c);
      ASSERT_TRUE(eng::parseDouble(text, *c).has_value()) << text;
      // The texts are compared, not the numbers, because the general format may have dropped
      // digits of v. A decimal of up to 15 digits survives the trip through a normal double, so
      // the second text must equal the first.
      EXPECT_EQ(eng::formatGeneral(*eng::parseDouble(text, *c), *c), text);
    }
  }
}

TEST(NumText, RoundTripTextIsShortestAndReadsBackExactly) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    double v;
    const char* english;
    const char* comma;
  };
  // As many digits are written as reading back needs: 1234567890123456 keeps all 16, where the
  // general format rounds to 1.23456789012346E+15. The largest double needs 17 and the smallest
  // only one.
  const Case cases[] = {
      {0, "0", "0"},
      {1234, "1234", "1234"},
      {-2.048, "-2.048", "-2,048"},
      {0.1, "0.1", "0,1"},
      {0.0001, "0.0001", "0,0001"},
      {1e-5, "1E-05", "1E-05"},
      {1e15, "1E+15", "1E+15"},
      {1234567890123456, "1.234567890123456E+15", "1,234567890123456E+15"},
      {kMax, "1.7976931348623157E+308", "1,7976931348623157E+308"},
      {5e-324, "5E-324", "5E-324"},
      {std::numeric_limits<double>::infinity(), "Infinity", "Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::formatRoundTrip(c.v, eng::Culture::english()), c.english);
    EXPECT_EQ(eng::formatRoundTrip(c.v, kComma), c.comma);
  }
  // Below 1e15 whole numbers read as the general format writes them.
  EXPECT_EQ(eng::formatRoundTrip(999999999999999), eng::formatGeneral(999999999999999));
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 bits(11);
  for (int i = 0; i < 20000; ++i) {
    // Random bits, not random numbers, spread the values over all exponents and both signs, very
    // small ones included.
    const double v = std::bit_cast<double>(bits());
    // Infinity and NaN are skipped because parseDouble refuses their text.
    if (!std::isfinite(v)) continue;
    const std::string text = eng::formatRoundTrip(v, kComma);
    // The test stops at the first failure, so one mistake does not print thousands of lines.
    ASSERT_EQ(eng::parseDouble(text, kComma), v) << text;
  }
}

TEST(NumText, SaturatingParseKeepsTheLargestDouble) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    const char* text;
    std::optional<double> v;
  };
  // The first text is what the general format writes for the largest double. Its 15 digits round
  // above that value, so parseDouble refuses it, while this parser returns kMax. "Infinity" is
  // also clamped, with a sign or spaces around it, but "inf", "NaN" and empty text still give no
  // value.
  const Case cases[] = {{"1.79769313486232E+308", kMax}, {"-1e400", -kMax}, {"Infinity", kMax},
                        {" -Infinity ", -kMax},          {"12.5", 12.5},   {"NaN", std::nullopt},
                        {"inf", std::nullopt},            {"", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(eng::parseDoubleSaturating(c.text, eng::Culture::english()), c.v) << '"' << c.text << '"';
  }
}

TEST(NumText, ParseFloat) {
  EXPECT_EQ(eng::parseFloat("65.536", eng::Culture::english()), 65.536f);
  EXPECT_EQ(eng::parseFloat("999.999", eng::Culture::english()), 999.999f);
  // This is the largest float, written with eight digits. It must still be accepted, while 3.5E+38
  // on the next line is beyond the float range and refused, although a double could hold it.
  EXPECT_EQ(eng::parseFloat("3.4028235E+38", eng::Culture::english()), std::numeric_limits<float>::max());
  EXPECT_EQ(eng::parseFloat("3.5E+38", eng::Culture::english()), std::nullopt);
  // Too small for a float though not for a double: it becomes zero and is not refused.
  EXPECT_EQ(eng::parseFloat("1E-50", eng::Culture::english()), 0.0f);
  EXPECT_EQ(eng::parseFloat("2,048", kComma), 2.048f);
  EXPECT_EQ(eng::parseFloat("NaN", eng::Culture::english()), std::nullopt);
}

// Puts the comma culture in place as the current one for a test and restores it after.
class CurrentCulture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old culture must be saved before the next line overwrites it.
    saved_ = eng::Culture::current();
    eng::Culture::current() = kComma;
  }
  // GoogleTest runs this after a failed check too, so the comma culture does not leak into later
  // tests in the same process.
  void TearDown() override { eng::Culture::current() = saved_; }
  // A copy, not a reference, which would change along with the current culture.
  eng::Culture saved_;
};

TEST_F(CurrentCulture, IsTheDefault) {
  EXPECT_EQ(eng::formatGeneral(2.048), "2,048");
  EXPECT_EQ(eng::formatN(1234.5, 2), "1.234,50");
  EXPECT_EQ(eng::formatF(1234.5, 2), "1234,50");
  EXPECT_EQ(eng::parseDouble("1.234,5"), 1234.5);
  // Here the comma is the decimal separator, so the point after it would be a group separator in
  // the fraction, and the text is refused.
  EXPECT_EQ(eng::parseDouble("1,234.5"), std::nullopt);
  EXPECT_EQ(eng::parseFloat("2,048"), 2.048f);
  // A culture passed by the caller wins over the current one.
  EXPECT_EQ(eng::formatGeneral(2.048, eng::Culture::english()), "2.048");
}

}  // namespace
