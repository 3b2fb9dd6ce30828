// Behaviour every settings store shares, run against the memory store and the SQLite store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/store.h"
#include "platform/store/sqlite_store.h"
#include "tests/store/temp_dir.h"

namespace {

using eng::SettingsStore;
using eng::StoreValue;

// Runs the same tests against the memory store and the SQLite store, touching both only through
// the common store interface. Each backend owns a store, a log and a reopen step; the fixture
// holds one backend, and checkNowAndReopened runs a test's checks before and after that step. For
// SQLite the second pass reads a newly opened store, while for memory it repeats the checks on the
// same object. Reopening destroys the old SQLite store, so the checks have to fetch the store
// again. After each test, TearDown turns any collected log line into a failure.
struct MemoryBackend {
  static constexpr const char* kName = "Memory";
  std::shared_ptr<SettingsStore> store = std::make_shared<eng::MemoryStore>();
  std::vector<std::string> log;
  // A memory store has nothing to reopen: the same object carries on.
  void reopen() {}
};

struct SqliteBackend {
  static constexpr const char* kName = "Sqlite";
  // Declared before the store so that it is destroyed after it: the database is closed before its
  // folder is removed.
  TempDir dir;
  std::shared_ptr<SettingsStore> store;
  std::vector<std::string> log;
  SqliteBackend() { reopen(); }
  // Closes the file and opens it again as a new store, as the next run of the game would.
  void reopen() {
    // The old store goes first because the assignment alone would open the new one while the old
    // one still held the file.
    store.reset();
    // On the first call the nested folder save/data doesn't exist yet, so opening has to create
    // it. The lambda keeps a pointer to this backend, which therefore must not move.
    store = store::SqliteStore::open(dir / "save/data", [this](std::string line) { log.push_back(line); });
    // A store in memory would pass the checks made before reopening without any file, so falling
    // back to it counts as a failure.
    if (!dynamic_cast<store::SqliteStore*>(store.get())) ADD_FAILURE() << "no database was opened";
  }
};

struct BackendNames {
  // GoogleTest calls this for each type, so the test names carry Memory or Sqlite where a plain
  // number would stand.
  template <typename T>
  static std::string GetName(int) {
    return T::kName;
  }
};

template <typename Backend>
class StoreTest : public ::testing::Test {
 protected:
  SettingsStore& store() { return *backend_.store; }
  // Runs `check` on the store as it is, then again after closing and reopening it.
  void checkNowAndReopened(const std::function<void()>& check) {
    {
      // The inner block ends this trace before the second pass, so a failure there is labelled
      // only as coming after the reopening.
      SCOPED_TRACE("as written");
      check();
    }
    backend_.reopen();
    SCOPED_TRACE("after reopening");
    check();
  }
  void TearDown() override {
    for (const std::string& line : backend_.log) ADD_FAILURE() << "unexpected log line: " << line;
  }

 private:
  Backend backend_;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(StoreTest, Backends, BackendNames);

// Equal kinds and, for floats, the same bits (so -0 differs from 0 and NaN equals NaN).
bool sameValue(const StoreValue& a, const StoreValue& b) {
  // This also guards the std::get below, which would throw if b held another kind.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    // With == a NaN would differ from itself and -0 would equal 0, so a lost sign would go
    // unnoticed.
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

std::string describe(const StoreValue& v) {
  if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  return "string \"" + std::get<std::string>(v) + "\"";
}

// A read that asks for another kind gets its default, with no conversion: the string "42" read as
// an int gives -7. A later write replaces both the value and its kind.
TYPED_TEST(StoreTest, ReadsGiveTheValueOnlyUnderItsOwnKind) {
  struct Case {
    const char* key;
    std::function<void(SettingsStore&, const char*)> write;
    int wantInt;
    float wantFloat;
    const char* wantString;
    bool present;
  };
  // The defaults used by every read below: -7, -7.5 and "def".
  const Case cases[] = {
      {"never.written", [](SettingsStore&, const char*) {}, -7, -7.5f, "def", false},
      {"an.int", [](SettingsStore& s, const char* k) { s.SetInt(k, 42); }, 42, -7.5f, "def", true},
      {"a.float", [](SettingsStore& s, const char* k) { s.SetFloat(k, 1.5f); }, -7, 1.5f, "def", true},
      {"a.string", [](SettingsStore& s, const char* k) { s.SetString(k, "42"); }, -7, -7.5f, "42", true},
      {"deleted",
       [](SettingsStore& s, const char* k) {
         s.SetInt(k, 3);
         s.DeleteKey(k);
       },
       -7, -7.5f, "def", false},
      {"deleted.never.written", [](SettingsStore& s, const char* k) { s.DeleteKey(k); }, -7, -7.5f,
       "def", false},
      {"int.then.string",
       [](SettingsStore& s, const char* k) {
         s.SetInt(k, 5);
         s.SetString(k, "five");
       },
       -7, -7.5f, "five", true},
      {"deleted.then.float",
       [](SettingsStore& s, const char* k) {
         s.SetString(k, "x");
         s.DeleteKey(k);
         s.SetFloat(k, 0.25f);
       },
       -7, 0.25f, "def", true},
  };
  SettingsStore& first = this->store();
  // All the writes come before any check, so one key's write or deletion that disturbed another
  // key would show.
  for (const Case& c : cases) c.write(first, c.key);
  this->checkNowAndReopened([&] {
    // Fetched on each pass, because the reference used for writing no longer refers to a live
    // object after a reopen.
    SettingsStore& s = this->store();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_EQ(s.GetInt(c.key, -7), c.wantInt);
      EXPECT_EQ(s.GetFloat(c.key, -7.5f), c.wantFloat);
      EXPECT_EQ(s.GetString(c.key, "def"), c.wantString);
      EXPECT_EQ(s.HasKey(c.key), c.present);
    }
    EXPECT_EQ(s.GetInt("never.written"), 0);
    EXPECT_EQ(s.GetFloat("never.written"), 0.0f);
    EXPECT_EQ(s.GetString("never.written"), "");
  });
}

// The keys and values are chosen to break careless storage: SQL text, quotes, an empty key, zero
// bytes, other scripts, wildcard characters, and the extremes of int and float.
TYPED_TEST(StoreTest, KeysAndValuesComeBackVerbatim) {
  using namespace std::string_literals;
  const std::vector<std::pair<std::string, StoreValue>> cases = {
      {"zero", 0},
      {"minus.one", -1},
      {"int.max", INT_MAX},
      {"int.min", INT_MIN},
      {"'; DROP TABLE settings; --", "'); DELETE FROM settings; --"s},
      {"say \"hi\" it's", "it's \"quoted\" \\ back"s},
      {"", "the empty key"s},
      {"empty.value", ""s},
      {"unicode ключ 鍵 🎲", "héllo wörld ✓ 日本語 🎲"s},
      {"nul\0inside"s, "a\0b"s},
      {"line\nbreak\ttab", 7},
      {"like%_*?", 0.1f},
      {"float.third", 1.0f / 3.0f},
      {"float.negative.zero", -0.0f},
      {"float.smallest", std::numeric_limits<float>::denorm_min()},
      {"float.max", FLT_MAX},
      {"float.lowest", -FLT_MAX},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.minus.infinity", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"long.string", std::string(100000, 'x') + "end"},
  };
  SettingsStore& first = this->store();
  for (const auto& [key, value] : cases) {
    // A variant holds one kind at a time, so exactly one of these three writes happens per case.
    if (const int* i = std::get_if<int>(&value)) first.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) first.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) first.SetString(key, *s);
  }
  auto sorted = cases;
  // std::string compares bytes, so this sorts without regard to language or case and puts the
  // empty key first. Entries must give the same order from both stores.
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  this->checkNowAndReopened([&] {
    SettingsStore& s = this->store();
    for (const auto& [key, value] : cases) {
      SCOPED_TRACE(key);
      StoreValue got;
      // None of the defaults appears among the written values, so a missing key can't pass for a
      // correct read.
      if (std::holds_alternative<int>(value)) got = s.GetInt(key, 12345);
      if (std::holds_alternative<float>(value)) got = s.GetFloat(key, 12345.0f);
      if (std::holds_alternative<std::string>(value)) got = s.GetString(key, "default");
      EXPECT_TRUE(sameValue(got, value)) << describe(got) << " but wrote " << describe(value);
      EXPECT_TRUE(s.HasKey(key));
    }
    const auto entries = s.Entries();
    // An equal count shows that no extra entry crept in, and the ASSERT keeps the indexes below in
    // range.
    ASSERT_EQ(entries.size(), sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_EQ(entries[i].first, sorted[i].first) << "entry " << i;
      EXPECT_TRUE(sameValue(entries[i].second, sorted[i].second)) << "entry " << i;
    }
  });
}

// A default string_view has a null data pointer and length zero. Such a key or value must be
// stored as an empty string; a value treated as missing would give back "def".
TYPED_TEST(StoreTest, EmptyViewsAreEmptyStringsNotMissingValues) {
  SettingsStore& first = this->store();
  first.SetString(std::string_view(), std::string_view());
  first.SetString("blank", std::string_view());
  this->checkNowAndReopened([&] {
    SettingsStore& s = this->store();
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_EQ(s.GetString("", "def"), "");
    EXPECT_EQ(s.GetString("blank", "def"), "");
    EXPECT_EQ(s.Entries().size(), 2u);
  });
}

}  // namespace
