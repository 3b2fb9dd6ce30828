/*
 * Pins down how numbers become short labels. ToMyNumber gives the suffix and ToMyNumberOneDigit
 * the reduced number; BlockLabel puts the whole part and the suffix together, and BlockValue
 * supplies the power of two behind a block. AbbreviateNumber is a separate path for unsigned
 * integers. Infinity, NaN, the largest doubles and a decimal comma get cases of their own, because
 * plain formatting would go wrong there first.
 */
#include "board/number_labels.h"

#include "engine/numtext.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

using ConsoleApplication1::helper;
using ConsoleApplication1::Program;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberLabels, Reduction) {
  struct Case {
    double value;
    const char* oneDigit;
    const char* suffix;
  };
  // A value from 1000 up is divided by 1000 until it is below 1000, and printed with up to 15
  // digits; negative values are not reduced. After S the letters count on by thousands: aa is
  // 1e24, ab 1e27, az 1e99, ba 1e102 and dq 1e306, so 3e101 reads 300 az.
  const Case cases[] = {
      {0, "0", ""},
      {512, "512", ""},
      {999.5, "999.5", ""},
      {1000, "1", "K"},
      {2048, "2.048", "K"},
      {999999, "999.999", "K"},
      {1048576, "1.048576", "M"},
      {1e21, "1", "S"},
      {1180591620717411303424.0, "1.18059162071741", "S"},
      {-5000, "-5000", ""},
      {-1e30, "-1E+30", ""},
      // Past the list: two letters, up to the largest double.
      {2e24, "2", "aa"},
      {1e27, "1", "ab"},
      {3e101, "300", "az"},
      {1e102, "1", "ba"},
      {std::ldexp(1.0, 1023), "89.8846567431158", "dq"},
      {std::numeric_limits<double>::max(), "179.769313486232", "dq"},
      {kInf, "MAX", ""},
      {-kInf, "-MAX", ""},
      {std::nan(""), "MAX", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helper::ToMyNumberOneDigit(c.value), c.oneDigit) << c.oneDigit << c.suffix;
    EXPECT_EQ(helper::ToMyNumber(c.value), c.suffix) << c.oneDigit << c.suffix;
  }
  // The suffix has a space on either side, so an empty one leaves two blanks after 512.
  EXPECT_EQ(helper::ToMyNumberFull(2048), "2.048 K (2048)");
  EXPECT_EQ(helper::ToMyNumberFull(512), "512  (512)");
  EXPECT_EQ(helper::ToMyNumberFull(1234567890123456), "1.23456789012346 Q (1.23456789012346E+15)");
  EXPECT_EQ(helper::ToMyNumberFull(kInf), "MAX  (MAX)");
}

TEST(NumberLabels, SuffixList) {
  const char* expected[] = {"", "K", "M", "B", "T", "Q", "Qu", "S"};
  ASSERT_EQ(helper::myNum.size(), std::size(expected));
  for (std::size_t i = 0; i < helper::myNum.size(); ++i) EXPECT_EQ(helper::myNum[i], expected[i]);
}

TEST(NumberLabels, AbbreviateNumber) {
  struct Case {
    std::uint64_t number;
    const char* text;
  };
  // Digits are cut, not rounded: 1999 is 1K and 999999 stays 999K. Q is the last suffix here, so
  // the largest 64-bit number runs to 18446Q.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1999, "1K"},
      {999999, "999K"},
      {1000000, "1M"},
      {2500000, "2M"},
      {1000000000, "1B"},
      {1000000000000, "1T"},
      {2500000000000000, "2Q"},
      {UINT64_MAX, "18446Q"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text);
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number, true), c.text);
  }
  // temp keeps the last result that reached a threshold.
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(2500000), "2M");
  EXPECT_EQ(AbbrevationUtility::temp, "2M");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(5), "5");
  EXPECT_EQ(AbbrevationUtility::temp, "2M");
}

TEST(NumberLabels, BlockLabelsByBaseId) {
  struct Case {
    int baseId;
    const char* label;
  };
  // The exponent is baseId + 1. Id 9 is 2^10 = 1024, cut to 1K; id 126 is 2^127, about 170 times
  // 1e36, so 170ae; from id 1023 on the value is infinite.
  const Case cases[] = {
      {0, "2"},      {1, "4"},      {2, "8"},     {3, "16"},    {4, "32"},    {5, "64"},    {6, "128"},
      {7, "256"},    {8, "512"},    {9, "1K"},    {10, "2K"},   {11, "4K"},   {12, "8K"},   {13, "16K"},
      {14, "32K"},   {15, "65K"},   {16, "131K"}, {17, "262K"}, {18, "524K"}, {19, "1M"},   {20, "2M"},
      {24, "33M"},   {28, "536M"},  {29, "1B"},   {33, "17B"},  {39, "1T"},   {69, "1S"},   {78, "604S"},
      {79, "1aa"},   {126, "170ae"}, {127, "340ae"}, {1022, "89dq"}, {1023, "MAX"}, {5000, "MAX"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helper::BlockLabel(helper::BlockValue(c.baseId + 1)), c.label) << "baseId " << c.baseId;
  }
  EXPECT_EQ(helper::BlockLabel(kInf), "MAX");
  EXPECT_EQ(helper::BlockLabel(std::nan("")), "MAX");
  EXPECT_EQ(helper::BlockLabel(-5000), "-5000");
  // The whole part of -0.5 must come out as 0 without a minus sign.
  EXPECT_EQ(helper::BlockLabel(-0.5), "0");
}

// Within single precision the block value is the float power, widened.
TEST(NumberLabels, BlockValueMatchesFloatPower) {
  // 127 is the largest exponent whose power of two a float holds, so the comparison ends there;
  // beyond it only the double result is checked.
  for (int frontId = 1; frontId <= 127; ++frontId) {
    EXPECT_EQ(helper::BlockValue(frontId), static_cast<double>(std::pow(2.0f, static_cast<float>(frontId))));
  }
  EXPECT_EQ(helper::BlockValue(128), 340282366920938463463374607431768211456.0);
  EXPECT_EQ(helper::BlockValue(1024), kInf);
}

// Every exponent a double holds gives a short label that agrees with the exact value's
// leading digits: 1 to 3 digits, then the suffix for its count of thousands.
TEST(NumberLabels, EveryExponentHasAShortLabel) {
  for (int baseId = 0; baseId <= 1022; ++baseId) {
    const double value = helper::BlockValue(baseId + 1);
    const std::string exact = fmt::format("{:.0f}", value);  // all digits of 2^(baseId+1)
    // For 1024 the exact text has 4 digits: (4 - 1) / 3 = 1 thousand, so 4 - 3 = 1 digit is kept
    // and the label is 1K.
    const int thousands = static_cast<int>(exact.size() - 1) / 3;
    const std::string expected = exact.substr(0, exact.size() - 3 * thousands) + helper::ToMyNumber(value);
    const std::string label = helper::BlockLabel(value);
    EXPECT_EQ(label, expected) << "baseId " << baseId;
    EXPECT_LE(label.size(), 5u) << "baseId " << baseId;
  }
}

// Puts a culture with a decimal comma in place for a test and restores the old one.
class CommaCulture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The culture is shared state; left changed, it would put commas into the texts of tests that
    // run later.
    saved_ = eng::Culture::current();
    eng::Culture::current() = eng::Culture{',', '.'};
  }
  void TearDown() override { eng::Culture::current() = saved_; }
  eng::Culture saved_;
};

TEST_F(CommaCulture, LabelsParseWithTheSameFormat) {
  EXPECT_EQ(helper::ToMyNumberOneDigit(2048), "2,048");
  EXPECT_EQ(helper::ToMyNumberFull(2048), "2,048 K (2048)");
  // The reduced number is written as 65,536, so cutting it to 65 works only when the comma is read
  // back as the decimal sign.
  EXPECT_EQ(helper::BlockLabel(65536), "65K");
  EXPECT_EQ(helper::BlockLabel(std::ldexp(1.0, 70)), "1S");
}

TEST(NumberLabels, ConsoleListing) {
  const char* expected = "\nK\nM\nM\nB\nT\nT\nQ\nQu\nQu\nS\n";
  {
    std::ostringstream out;
    std::istringstream in("xy");
    Program::Main({}, out, in);
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(in.get(), 'y');  // exactly one character was read
  }
  {
    std::ostringstream out;
    // With no input to read, Main still has to print the whole list and return.
    std::istringstream in("");
    Program::Main({"ignored"}, out, in);
    EXPECT_EQ(out.str(), expected);
  }
}

}  // namespace
