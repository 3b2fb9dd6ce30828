// The store under faults of its surroundings: a read-only or full disk, a lock not held,
// the folder removed while the game runs, a damaged file, a table named in other case.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store.h"
#include "platform/store/sqlite_store.h"
#include "tests/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using store::SqliteStore;

// Opens SqliteStore on full, read-only, unlocked, removed or damaged data and checks that values
// stay readable and changes reach the file once it can be written. A case lays down a file with
// writeSaved() or sql(), applies its fault before or after opening the store, then looks at the
// values, the reported problem and the lines gathered in Log. Where the disk matters, a separate
// openFile() reads the result back, so that values held in the first store's memory can't pass for
// saved ones.
struct Log {
  std::vector<std::string> lines;
  // The returned function keeps a pointer to this Log, so the Log has to outlive the store that
  // writes to it; the tests declare it before the store for that reason.
  store::Log sink() {
    return [this](std::string line) { lines.push_back(std::move(line)); };
  }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Works through a connection of its own, past the store, to build or spoil a file. sqlite3_open
// creates a missing file, which the cases that start from an empty folder rely on. A failing
// statement marks the test as failed but doesn't stop it.
void sql(const std::string& db, const char* text) {
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  char* err = nullptr;
  if (sqlite3_exec(h, text, nullptr, nullptr, &err) != SQLITE_OK) ADD_FAILURE() << text << ": " << err;
  sqlite3_free(err);
  sqlite3_close(h);
}

// The saved game of the cases below: seven values.
void writeSaved(const std::string& folder) {
  auto s = SqliteStore::open(folder, {});
  // Declared after the store, so it is destroyed first: the batch ends while the store is still
  // open.
  eng::StoreBatch batch(*s);
  s->SetInt("highestBaseID", 16);
  s->SetInt("totalGems", 797);
  s->SetString("currentUserName", "Ann");
  s->SetInt("isUserNameSet", 1);
  s->SetString("score", "4096");
  s->SetInt("levelno", 3);
  s->SetFloat("extraBigNumberAddition", 0);
}

// The defaults passed here differ from the saved values (4 against 16, "ooo" against "Ann"), so a
// missing key fails instead of passing by its default. gems is a parameter because some cases
// change totalGems after saving.
void expectSaved(eng::SettingsStore& s, int gems = 797) {
  EXPECT_EQ(s.GetInt("highestBaseID", 4), 16);
  EXPECT_EQ(s.GetInt("totalGems", 0), gems);
  EXPECT_EQ(s.GetString("currentUserName", "ooo"), "Ann");
  EXPECT_EQ(s.GetString("score", "0"), "4096");
  EXPECT_EQ(s.GetInt("levelno", 0), 3);
}

// A small tmpfs of its own (root can write through permissions, not through a full or
// read-only mount). Tests skip where the machine can't mount.
class SmallDisk {
 public:
  SmallDisk() {
    fs::create_directories(dir_ / "m");
    // Mounting needs privileges, so a refusal is only remembered here and each test asks mounted()
    // before it goes on.
    mounted_ = mount("tmpfs", path().c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree even if something still holds a file on it. This
    // runs before dir_ is destroyed, so the folder is no longer a mount point by then.
    if (mounted_) umount2(path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string path() const { return dir_ / "m"; }
  bool readOnly(bool on) {
    // The kernel refuses to go read-only while a file on the mount is open for writing, so callers
    // close their stores and connections first.
    return mount("tmpfs", path().c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), "size=256k") == 0;
  }
  // Fills every free byte (false: space comes back).
  void fill(bool on) {
    const std::string filler = path() + "/filler";
    if (!on) {
      unlink(filler.c_str());
      return;
    }
    FILE* f = std::fopen(filler.c_str(), "wb");
    std::vector<char> block(4096, 'x');
    // The first short write means the disk is full. At 256 KB there are at most 64 blocks of 4096
    // bytes to write. Without the mount this would fill the machine's real disk, hence the
    // mounted() check in the tests.
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    if (f) std::fclose(f);
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

TEST(SqliteFaults, SavedValuesShowOnAReadOnlyOrFullDiskAndAreWrittenOnceItCanBe) {
  struct Case {
    const char* name;
    std::function<void(SmallDisk&, bool)> fault;  // on, then off again
    const char* reason;
  };
  const Case cases[] = {
      {"read-only", [](SmallDisk& d, bool on) { ASSERT_TRUE(d.readOnly(on)); }, "the data folder is read-only"},
      {"full", [](SmallDisk& d, bool on) { d.fill(on); }, "storage is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new disk for each case, so values written by the first can't satisfy the second.
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const std::string folder = disk.path() + "/data";
    writeSaved(folder);
    c.fault(disk, true);

    Log log;
    auto s = SqliteStore::open(folder, log.sink());
    // open() returns the general store type. The cast shows that the SQLite store was chosen
    // despite the fault, and gives access to saveProblem(), retry() and owed().
    auto* sqlite = dynamic_cast<SqliteStore*>(s.get());
    ASSERT_TRUE(sqlite);
    expectSaved(*s);
    EXPECT_EQ(sqlite->saveProblem(), c.reason);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(contains(log.lines[0], "read the 7 values saved in")) << log.lines[0];

    // Play goes on in memory; a failed retry says nothing more.
    s->SetInt("totalGems", 900);
    {
      eng::StoreBatch batch(*s);
      s->SetInt("highestBaseID", 17);
      s->DeleteKey("levelno");
    }
    sqlite->retry();
    EXPECT_EQ(s->GetInt("totalGems", 0), 900);
    EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
    // The changes made in memory are still waiting to be written, and the failed retry must not
    // drop them.
    EXPECT_GT(sqlite->owed(), 0u);

    c.fault(disk, false);
    sqlite->retry();
    EXPECT_EQ(sqlite->saveProblem(), "");
    EXPECT_EQ(sqlite->owed(), 0u);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(contains(log.lines[1], "saving works again")) << log.lines[1];

    // Opened beside the running store, so 900, 17 and the missing levelno come from the file. The
    // deletion has to be carried over like the two writes.
    SqliteStore::FileResult again = SqliteStore::openFile(folder + "/settings.db");
    ASSERT_TRUE(again.store) << again.error;
    EXPECT_EQ(again.store->GetInt("totalGems", 0), 900);
    EXPECT_EQ(again.store->GetInt("highestBaseID", 0), 17);
    EXPECT_FALSE(again.store->HasKey("levelno"));
    EXPECT_EQ(again.store->GetString("currentUserName", ""), "Ann");
  }
}

TEST(SqliteFaults, ValuesOnlyInTheLogAreReadFromAReadOnlyDisk) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string folder = disk.path() + "/data";
  writeSaved(folder);
  {
    // A game killed before its checkpoint: the last change is in the -wal only.
    sqlite3* h = nullptr;
    sqlite3_open((folder + "/settings.db").c_str(), &h);
    // Closing the last connection normally folds the log into the main file and deletes it. With
    // this switch the new value stays in the -wal, as after a kill.
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(h, "UPDATE settings SET value = 900 WHERE key = 'totalGems'", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }
  // Checks the setup itself: without a filled log the case would prove nothing about reading one.
  ASSERT_GT(fs::file_size(folder + "/settings.db-wal"), 0u);
  ASSERT_TRUE(disk.readOnly(true));
  Log log;
  auto s = SqliteStore::open(folder, log.sink());
  // 900 is in the log and 797 in the main file, so reading the main file alone would fail here.
  expectSaved(*s, 900);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(contains(log.lines[0], "not shown")) << log.lines[0];
  EXPECT_TRUE(fs::exists(folder + "/settings.db-wal")) << "nothing was moved";
}

TEST(SqliteFaults, ADiskFillingDuringPlayKeepsTheChangesAndWritesThemWhenSpaceReturns) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string folder = disk.path() + "/data";
  writeSaved(folder);
  Log log;
  auto s = SqliteStore::open(folder, log.sink());
  auto* sqlite = dynamic_cast<SqliteStore*>(s.get());
  ASSERT_TRUE(sqlite);
  disk.fill(true);
  // Enough changes to need new pages of the log, each its own commit, then a batch.
  for (int i = 0; i < 200; ++i) s->SetString("filler" + std::to_string(i), std::string(400, 'f'));
  {
    eng::StoreBatch batch(*s);
    s->SetInt("totalGems", 1234);
    s->SetInt("highestBaseID", 18);
  }
  EXPECT_EQ(sqlite->saveProblem(), "storage is full");
  ASSERT_EQ(log.lines.size(), 1u) << "one line for the whole spell";
  // SQLite may roll a transaction back by itself when the disk is full, and a later COMMIT or
  // ROLLBACK then complains that no transaction is active. That follow-up error must not be logged
  // in place of the real cause.
  EXPECT_FALSE(contains(log.lines[0], "no transaction")) << log.lines[0];
  disk.fill(false);
  // No retry() here: an ordinary write has to take the owed changes along.
  s->SetInt("coins", 5);  // the next commit writes everything owed
  EXPECT_EQ(sqlite->owed(), 0u);
  s.reset();
  auto again = SqliteStore::openFile(folder + "/settings.db").store;
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetInt("totalGems", 0), 1234);
  EXPECT_EQ(again->GetInt("highestBaseID", 0), 18);
  EXPECT_EQ(again->GetString("filler199", ""), std::string(400, 'f'));
  EXPECT_EQ(again->GetInt("coins", 0), 5);
}

TEST(SqliteFaults, NothingIsWrittenWhileTheLockIsNotHeld) {
  TempDir dir;
  writeSaved(dir.path());
  std::string lock = "the data folder can't be locked";
  Log log;
  // The callback gives the reason the lock is missing. It captures the string by reference, so
  // clearing it later changes the answer for the store that is already open.
  auto s = SqliteStore::open(dir.path(), log.sink(), [&lock] { return lock; });
  auto* sqlite = dynamic_cast<SqliteStore*>(s.get());
  ASSERT_TRUE(sqlite);
  expectSaved(*s);
  EXPECT_EQ(sqlite->saveProblem(), lock);
  s->SetInt("totalGems", 10);
  // Memory already holds 10 while the file keeps 797: the write was held back, not lost.
  EXPECT_EQ(SqliteStore::openFile(dir / "settings.db").store->GetInt("totalGems", 0), 797);
  lock.clear();  // taken at last
  s->SetInt("coins", 1);
  EXPECT_EQ(sqlite->saveProblem(), "");
  // Only coins was set after the lock came, yet the earlier totalGems must arrive with it.
  EXPECT_EQ(SqliteStore::openFile(dir / "settings.db").store->GetInt("totalGems", 0), 10);
}

TEST(SqliteFaults, AFolderRemovedWhileTheGameRunsIsMadeAgainWithEveryValue) {
  TempDir dir;
  const std::string folder = dir / "save/data";
  writeSaved(folder);
  Log log;
  auto s = SqliteStore::open(folder, log.sink());
  ASSERT_TRUE(dynamic_cast<SqliteStore*>(s.get()));
  // On Linux the open database file stays usable after its name is gone, so writes could succeed
  // into a file nobody can open again. The store has to notice that the path has vanished.
  fs::remove_all(dir / "save");
  s->SetInt("totalGems", 800);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(contains(log.lines[0], "was removed while the game ran")) << log.lines[0];
  s.reset();
  auto again = SqliteStore::openFile(folder + "/settings.db").store;
  ASSERT_TRUE(again);
  // Only totalGems was set after the removal. The other values can reach the new file only from
  // what the store still held.
  expectSaved(*again, 800);
}

// The page number of the settings table's primary-key index.
int indexRoot(const std::string& db) {
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &st, nullptr);
  // The primary key on a TEXT column makes SQLite create an index of its own, the only one in this
  // file. Pages count from 1, so 0 can stand for "none found".
  const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close(h);
  return page;
}

TEST(SqliteFaults, ADamagedFileKeepsItsReadableValuesBeforeItIsSetAside) {
  struct Case {
    const char* name;
    std::function<void(const std::string& db)> damage;
    int kept;
  };
  // The first case overwrites one whole page: root page 2, for example, covers bytes 4096 to 8191.
  // The table's rows lie elsewhere and can still be scanned. The second adds an eighth row with
  // the check switched off; that row isn't counted among the 7 kept.
  const Case cases[] = {
      {"a damaged index page",
       [](const std::string& db) {
         const int page = indexRoot(db);
         ASSERT_GT(page, 1);
         std::string bytes = readBytes(db);
         for (size_t i = 0; i < 4096; ++i) bytes[(page - 1) * 4096 + i] = static_cast<char>(0xA5);
         writeBytes(db, bytes);
       },
       7},
      {"a row that breaks the kind check",
       [](const std::string& db) {
         sql(db, "PRAGMA ignore_check_constraints = 1; INSERT INTO settings VALUES('odd', 'blob', x'00')");
       },
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeSaved(dir.path());
    // Leaving WAL mode brings all pages into the main file and removes the log, so no intact copy
    // in a log can hide the damage.
    sql(dir / "settings.db", "PRAGMA journal_mode = DELETE");
    c.damage(dir / "settings.db");
    Log log;
    auto s = SqliteStore::open(dir.path(), log.sink());
    ASSERT_TRUE(dynamic_cast<SqliteStore*>(s.get()));
    ASSERT_GE(log.lines.size(), 1u);
    EXPECT_TRUE(contains(log.lines[0], "settings.db.corrupt-1")) << log.lines[0];
    EXPECT_TRUE(contains(log.lines[0], "kept the " + std::to_string(c.kept) + " values")) << log.lines[0];
    expectSaved(*s);
    s.reset();
    // Read again from the file after closing, to show that the rescued values were written to the
    // replacement and not just held in memory.
    expectSaved(*SqliteStore::openFile(dir / "settings.db").store);
  }
}

TEST(SqliteFaults, TheTableIsFoundWhateverTheCaseOfItsName) {
  TempDir dir;
  // SQLite matches table names without regard to case but lists them in sqlite_master as they were
  // typed, so a plain text comparison with "settings" would miss this table.
  sql(dir / "settings.db",
      "CREATE TABLE SETTINGS(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value);"
      "INSERT INTO SETTINGS VALUES('totalGems', 'int', 797), ('currentUserName', 'string', 'Ann')");
  Log log;
  auto s = SqliteStore::open(dir.path(), log.sink());
  // The streamed message is evaluated only when the check fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(s->GetInt("totalGems", 0), 797);
  EXPECT_EQ(s->GetString("currentUserName", ""), "Ann");
}

TEST(SqliteFaults, ValuesThatDontFitTheirKindAreHealedAndSaidOnce) {
  TempDir dir;
  sql(dir / "settings.db",
      "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value);"
      "INSERT INTO settings VALUES('totalGems', 'int', 2147483648), ('coins', 'int', 1e308),"
      "('levelno', 'int', -1e308), ('ratio', 'float', 1e300)");
  Log log;
  auto s = SqliteStore::open(dir.path(), log.sink());
  // 2147483648 is one more than an int can hold and becomes INT_MAX; the far larger 1e308 ends at
  // the same limit and -1e308 at INT_MIN.
  EXPECT_EQ(s->GetInt("totalGems", 0), INT_MAX);
  EXPECT_EQ(s->GetInt("coins", 0), INT_MAX);
  EXPECT_EQ(s->GetInt("levelno", 0), INT_MIN);
  // The largest float is about 3.4e38, so a value cut down to it passes this bound.
  EXPECT_GT(s->GetFloat("ratio", 0), 3e38f);
  // One line for each of the four rows, since none of them fits its kind.
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_TRUE(contains(log.lines[0], "totalGems (2147483648)")) << log.lines[0];
  s.reset();
  log.lines.clear();
  // The second opening finds nothing to heal, which shows that the corrected values were written
  // back to the file.
  s = SqliteStore::open(dir.path(), log.sink());
  EXPECT_EQ(s->GetInt("totalGems", 0), INT_MAX);
  EXPECT_TRUE(log.lines.empty()) << "said once: " << log.lines.front();
}

}  // namespace
