// Stored numbers in the range the game can use: reads heal, sums saturate.
#include "core/stored_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// In a fresh world each repair adds one line, so the size of the log is the number of repairs.
int LogCount(const eng::World& w) { return static_cast<int>(w.logLines().size()); }

TEST(StoredValues, AReadOutOfRangeHealsToTheNearestEndAndIsLoggedOnce) {
  const stored::IntRange* ranges[] = {&stored::highestBaseID, &stored::baseId_Incremental, &stored::scoreMultipler,
                                      &stored::totalGems,     &stored::coins,              &stored::levelno,
                                      &stored::dailyStreak};
  for (const stored::IntRange* r : ranges) {
    // 1023 and 1024 lie just above the upper end of baseId_Incremental, which is 1022 as the sums
    // below show. The int extremes test both ends of every range that stops short of them.
    for (int v : {INT_MIN, -1, 0, 1, 5, 1023, 1024, INT_MAX}) {
      SCOPED_TRACE(std::string(r->key) + " = " + std::to_string(v));
      // A new world for each value starts with an empty log and store.
      eng::World w(1);
      w.store().SetInt(r->key, v);
      // For example, 1024 in baseId_Incremental should read as 1022, while 5 stays 5 and logs
      // nothing.
      const int want = std::clamp(v, r->lo, r->hi);
      EXPECT_EQ(stored::Get(w, *r), want);
      EXPECT_EQ(w.store().GetInt(r->key), want);
      EXPECT_EQ(LogCount(w), v == want ? 0 : 1);
      if (v != want) {
        EXPECT_NE(w.logLines().back().find(std::string(r->key)), std::string::npos);
      }
      // The first read wrote the healed value back, so the second finds it in range and the log
      // does not grow.
      EXPECT_EQ(stored::Get(w, *r), want);
      EXPECT_EQ(LogCount(w), v == want ? 0 : 1);
    }
    eng::World empty(1);
    EXPECT_EQ(stored::Get(empty, *r), r->def) << r->key;
    EXPECT_FALSE(empty.store().HasKey(r->key)) << "a default is not written";
  }
}

TEST(StoredValues, SumsSaturateAtTheEndsOfTheRange) {
  struct Case {
    const stored::IntRange* range;
    int before;
    int delta;
    int after;
  };
  const Case cases[] = {
      {&stored::totalGems, 250, -100, 150},      {&stored::totalGems, INT_MAX, 20, INT_MAX},
      {&stored::totalGems, INT_MAX - 5, 100, INT_MAX}, {&stored::totalGems, 50, -100, 0},
      {&stored::levelno, INT_MAX - 1, 1, INT_MAX - 1}, {&stored::coins, INT_MAX, INT_MAX, INT_MAX},
      {&stored::baseId_Incremental, 1022, 1, 1022},
  };
  // Adding INT_MAX to INT_MAX does not fit in an int, so Add must not form the plain int sum. The
  // low end holds too: 50 gems less 100 gives 0, not -50.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range->key) + " " + std::to_string(c.before) + " + " + std::to_string(c.delta));
    eng::World w(1);
    w.store().SetInt(c.range->key, c.before);
    EXPECT_EQ(stored::Add(w, *c.range, c.delta), c.after);
    EXPECT_EQ(w.store().GetInt(c.range->key), c.after);
  }
}

}  // namespace
