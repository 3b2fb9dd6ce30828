// The SQLite store's file handling: what reaches the file, unreadable files, unusable folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/store.h"
#include "platform/store/sqlite_store.h"
#include "tests/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;
using store::SqliteStore;

// A log that keeps its lines for the test to read.
struct Log {
  std::vector<std::string> lines;
  store::Log sink() {
    // The returned function holds a pointer to this Log, so the Log must stay where it is and
    // outlive every store given the sink. The tests declare it before the store, which makes the
    // store go first at the end of the scope.
    return [this](std::string line) { lines.push_back(std::move(line)); };
  }
};

// A plain connection to a database file, as the sqlite3 tool would open it.
class RawDb {
 public:
  // The default flags leave out SQLITE_OPEN_CREATE, so a missing file is reported as a failure and
  // no empty database appears in its place. makeTable adds the flag when it wants a new file.
  explicit RawDb(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // ADD_FAILURE is used because the ASSERT macros return from the function, which a
      // constructor doesn't allow. The handle SQLite gives back on a failed open carries the error
      // text and is still closed by the destructor.
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  ~RawDb() { sqlite3_close(db_); }
  // A copy would close the same connection a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Every row `sql` gives, each column as text ("NULL" for a null).
  Rows rows(const char* sql) {
    Rows out;
    sqlite3_stmt* stmt = nullptr;
    // The length -1 means the text runs to its terminating zero. On failure stmt stays null, so
    // the early return leaves nothing to finalize.
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        // SQLite converts numbers to text here, so a stored 13 and a stored '13' look alike; a
        // query that cares has to ask for typeof(value) too. The pointer lasts only until the next
        // step, hence the copy into a string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.push_back(text ? text : "NULL");
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }
  void exec(const char* sql) {
    char* err = nullptr;
    // sqlite3_exec runs every statement in the text, which lets makeTable create and fill a table
    // in one call. The message is allocated by SQLite and has to be freed here; freeing a null one
    // does nothing.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) ADD_FAILURE() << sql << ": " << err;
    sqlite3_free(err);
  }

 private:
  sqlite3* db_ = nullptr;
};

// SqliteStore::open returns its result as the general store type whether it opened a file or fell
// back to memory, so the dynamic type is what tells them apart. A null pointer gives false as
// well.
bool isDatabase(const std::shared_ptr<eng::SettingsStore>& s) {
  return dynamic_cast<SqliteStore*>(s.get()) != nullptr;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Writes through one store that stays open, then looks at the file through two other connections.
// The second write to coins must replace the first, and the deleted key must leave no row behind.
TEST(SqliteStore, WritesAreInTheFileBeforeTheCallReturns) {
  TempDir dir;
  Log log;
  auto writer = SqliteStore::open(dir.path(), log.sink());
  ASSERT_TRUE(isDatabase(writer));
  writer->SetInt("coins", 12);
  writer->SetFloat("volume", 0.75f);
  writer->SetString("name", "Ada");
  writer->SetString("gone", "soon");
  writer->DeleteKey("gone");
  writer->SetInt("coins", 13);

  // Both readers open the file while the writer still has it open.
  RawDb raw(dir / "settings.db");
  // The WAL mode is recorded in the database file, so a plain connection that never asked for it
  // still reports it.
  EXPECT_EQ(raw.rows("PRAGMA journal_mode"), (Rows{{"wal"}}));
  // The typeof column proves that numbers are stored as numbers and not as text. 0.75 is exact in
  // binary, so its text form has no stray digits.
  EXPECT_EQ(raw.rows("SELECT key, kind, typeof(value), value FROM settings ORDER BY key"),
            (Rows{{"coins", "int", "integer", "13"},
                  {"name", "string", "text", "Ada"},
                  {"volume", "float", "real", "0.75"}}));

  // openFile hands back the store together with an error text and takes no log, so the test can
  // print the reason when there is no store.
  SqliteStore::FileResult second = SqliteStore::openFile(dir / "settings.db");
  ASSERT_TRUE(second.store) << second.error;
  EXPECT_EQ(second.store->GetInt("coins"), 13);
  EXPECT_EQ(second.store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(second.store->GetString("name"), "Ada");
  EXPECT_FALSE(second.store->HasKey("gone"));
  EXPECT_TRUE(log.lines.empty());
}

// Fills a database with enough rows to span many pages, and closes it.
void writeLargeDatabase(const std::string& path) {
  SqliteStore::FileResult r = SqliteStore::openFile(path);
  ASSERT_TRUE(r.store) << r.error;
  // 300 values of 200 bytes are 60000 bytes before keys and page overhead, well above the 16384
  // that the cut-short case requires.
  for (int i = 0; i < 300; ++i) r.store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

// Creates the database at `db` with what `sql` makes in it.
void makeTable(const std::string& db, const char* sql) {
  // The temporary connection lasts until the end of this statement, so the file is closed before
  // the store under test opens it.
  RawDb(db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).exec(sql);
}

// A fixed seed gives the same bytes on every run, so a failing case can be repeated exactly.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xff);
  return out;
}

// Each case leaves something at settings.db that can't be used as the settings database. Opening
// must move it aside unchanged, say so in one line, and carry on with an empty database that saves
// normally.
TEST(SqliteStore, UnreadableFileIsMovedAsideAndPlayStartsFromDefaults) {
  struct Case {
    const char* name;
    std::function<void(const std::string& db)> make;
    // True when garbage -wal and -shm files are put beside the database; they must move along with
    // it.
    bool sideFiles;
  };
  const Case cases[] = {
      {"random bytes", [](const std::string& db) { writeBytes(db, randomBytes(8192, 7)); }, false},
      {"random bytes with -wal and -shm", [](const std::string& db) { writeBytes(db, randomBytes(4096, 8)); },
       true},
      {"text", [](const std::string& db) { writeBytes(db, "coins=12\nvolume=0.75\n"); }, false},
      {"cut inside the header", [](const std::string& db) { writeBytes(db, std::string("SQLite format 3\0", 16).substr(0, 10)); },
       false},
      {"database cut short",
       [](const std::string& db) {
         writeLargeDatabase(db);
         // Checks the premise of the case: cutting to 8192 bytes has to lose part of the database.
         // The start of the file survives, so it still has the header of a real one.
         ASSERT_GT(fs::file_size(db), 16384u);
         fs::resize_file(db, 8192);
       },
       false},
      {"another program's table",
       [](const std::string& db) { makeTable(db, "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', x'00')"); },
       false},
      // Numeric affinity would turn a saved text such as "007" into a number.
      {"a value column of INTEGER affinity",
       [](const std::string& db) {
         // The row is readable, yet the file must still be moved aside: the later read of coins
         // expects the default 5, not this 7.
         makeTable(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value INTEGER);"
                       "INSERT INTO settings VALUES('coins', 'int', 7)");
       },
       false},
      {"a value column of NUMERIC affinity",
       [](const std::string& db) { makeTable(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT, value NUMBER)"); },
       false},
  };
  // Every case gets its own folder, so the name ending in corrupt-1 is free each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string db = dir / "settings.db";
    const std::string aside = dir / "settings.db.corrupt-1";
    c.make(db);
    if (c.sideFiles) {
      writeBytes(db + "-wal", randomBytes(1000, 9));
      writeBytes(db + "-shm", randomBytes(1000, 10));
    }
    // The contents are taken before the store touches anything. For a file that doesn't exist
    // readBytes gives an empty string, and the companions are compared only when the case made
    // them.
    const std::string before = readBytes(db);
    const std::string walBefore = readBytes(db + "-wal");
    const std::string shmBefore = readBytes(db + "-shm");

    Log log;
    auto s = SqliteStore::open(dir.path(), log.sink());
    // One line is expected even when three files move. The ASSERT also protects the lines[0] reads
    // below.
    ASSERT_EQ(log.lines.size(), 1u);
    // The trailing space matters: the original path is also the beginning of the new one, so
    // without it the new name alone would satisfy this check.
    EXPECT_TRUE(contains(log.lines[0], db + " ")) << log.lines[0];
    EXPECT_TRUE(contains(log.lines[0], aside)) << log.lines[0];
    // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of the failure message.
    EXPECT_TRUE(readBytes(aside) == before) << "the moved file has changed";
    if (c.sideFiles) {
      EXPECT_TRUE(readBytes(aside + "-wal") == walBefore) << "the moved -wal file has changed";
      EXPECT_TRUE(readBytes(aside + "-shm") == shmBefore) << "the moved -shm file has changed";
    }

    ASSERT_TRUE(isDatabase(s));
    EXPECT_TRUE(s->Entries().empty());
    EXPECT_EQ(s->GetInt("coins", 5), 5);
    s->SetInt("coins", 1);
    // The store is closed before the next open, so the value read afterwards has come from the
    // file. The log must still hold one line, because the replacement database needs no moving.
    s.reset();
    s = SqliteStore::open(dir.path(), log.sink());
    EXPECT_EQ(log.lines.size(), 1u);
    ASSERT_TRUE(isDatabase(s));
    EXPECT_EQ(s->GetInt("coins", 5), 1);
    EXPECT_TRUE(readBytes(aside) == before) << "the moved file has changed";
  }
}

// Writes coins = 7 through the store and closes it, which folds the -wal into the file.
void writeSavedGame(const std::string& db) {
  SqliteStore::FileResult r = SqliteStore::openFile(db);
  ASSERT_TRUE(r.store) << r.error;
  r.store->SetInt("coins", 7);
}

// Puts folders, links and a pipe where SQLite expects ordinary files. Only the offending names may
// move: a bad companion must not cost the player the saved database next to it.
TEST(SqliteStore, AnythingButAFileInPlaceOfTheDatabaseOrItsCompanionsIsMovedAside) {
  struct Case {
    const char* name;
    std::function<void(const std::string& db)> make;
    std::vector<std::string> moved;  // suffixes found at settings.db.corrupt-1
    bool kept;                       // the saved coins are still there
  };
  const Case cases[] = {
      {"settings.db is a folder", [](const std::string& db) { fs::create_directory(db); }, {""}, false},
      {"settings.db is a link to nothing", [](const std::string& db) { fs::create_symlink(db + ".gone", db); },
       {""}, false},
      {"settings.db is a link to a folder",
       [](const std::string& db) {
         fs::create_directory(db + ".dir");
         fs::create_symlink(db + ".dir", db);
       },
       {""}, false},
      {"settings.db is a pipe", [](const std::string& db) { ASSERT_EQ(mkfifo(db.c_str(), 0600), 0); }, {""}, false},
      {"-wal is a folder",
       [](const std::string& db) {
         // The save is closed first. SQLite removes the -wal and -shm files when the last
         // connection closes, which leaves those names free for the folder made next.
         writeSavedGame(db);
         fs::create_directory(db + "-wal");
       },
       {"-wal"}, true},
      {"-shm is a folder",
       [](const std::string& db) {
         writeSavedGame(db);
         fs::create_directory(db + "-shm");
       },
       {"-shm"}, true},
      {"-wal is a link to nothing and -shm a folder",
       [](const std::string& db) {
         writeSavedGame(db);
         fs::create_symlink(db + ".gone", db + "-wal");
         fs::create_directory(db + "-shm");
       },
       {"-wal", "-shm"}, true},
      {"settings.db and -shm are folders",
       [](const std::string& db) {
         fs::create_directory(db);
         fs::create_directory(db + "-shm");
       },
       {"", "-shm"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string db = dir / "settings.db";
    const std::string aside = dir / "settings.db.corrupt-1";
    c.make(db);

    Log log;
    auto s = SqliteStore::open(dir.path(), log.sink());
    ASSERT_EQ(log.lines.size(), 1u);
    // The log line has to name the first entry of moved, so the order of that list counts. For
    // {"-wal", "-shm"} it must contain the path ending in settings.db-wal and the one ending in
    // settings.db.corrupt-1-wal.
    EXPECT_TRUE(contains(log.lines[0], db + c.moved[0] + " ")) << log.lines[0];
    EXPECT_TRUE(contains(log.lines[0], aside + c.moved[0])) << log.lines[0];
    // All three names are checked both ways: listed ones must exist at the new place, and the
    // others must not.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), suffix) != c.moved.end();
      std::error_code ec;
      // symlink_status looks at the link itself, so a moved link to nothing still counts as
      // present; following it would report that nothing is there. The error code version doesn't
      // throw.
      EXPECT_EQ(fs::symlink_status(aside + suffix, ec).type() != fs::file_type::not_found, moved) << suffix;
    }
    ASSERT_TRUE(isDatabase(s));
    // With the database kept, the 7 from writeSavedGame is still there; with settings.db itself
    // moved, the default 0 comes back.
    EXPECT_EQ(s->GetInt("coins", 0), c.kept ? 7 : 0);
    s->SetInt("gems", 3);
    s.reset();
    s = SqliteStore::open(dir.path(), log.sink());
    EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
    EXPECT_EQ(s->GetInt("gems", 0), 3);
  }
}

// These column types, unlike the INTEGER and NUMBER ones above, must be accepted in place. TEXT
// and VARCHAR(20) turn inserted numbers into text, while BLOB and no type keep each value as it
// was given, so every number may arrive in either form.
TEST(SqliteStore, NumbersReadBackWhateverTheValueColumnsAffinity) {
  for (const char* type : {"TEXT", "", "BLOB", "VARCHAR(20)"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    const std::string db = dir / "settings.db";
    const std::string sql = std::string("CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value ") +
                            type + ");"
                            "INSERT INTO settings VALUES('coins', 'int', 12), ('debt', 'int', '-2147483648'),"
                            "('volume', 'float', 0.75), ('ratio', 'float', '0.5'), ('name', 'string', '007'),"
                            "('whole', 'int', 3.0), ('big', 'int', '99999999999'), ('word', 'int', 'twelve')";
    makeTable(db, sql.c_str());
    const bool textColumn = std::string(type) == "TEXT" || std::string(type) == "VARCHAR(20)";
    Log log;
    auto s = SqliteStore::open(dir.path(), log.sink());
    ASSERT_TRUE(isDatabase(s));
    EXPECT_EQ(s->GetInt("coins", 0), 12);
    // The lowest int is still in range, so it must read back unchanged and without a log line.
    EXPECT_EQ(s->GetInt("debt", 0), INT_MIN);
    EXPECT_EQ(s->GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(s->GetFloat("ratio", 0), 0.5f);
    EXPECT_EQ(s->GetString("name", ""), "007");
    EXPECT_EQ(s->GetInt("whole", 0), 3);
    // Past 32 bits heals to the nearest end; a word is no number and reads as absent.
    EXPECT_EQ(s->GetInt("big", 5), INT_MAX);
    EXPECT_EQ(s->GetInt("word", 5), 5);
    // Each of them is said (the text "3.0" of a TEXT column is healed to 3 as well).
    std::vector<std::string> said;
    // Keeps what comes before the first " (", so "settings: the stored word (twelve)" becomes
    // "settings: the stored word" and the comparison doesn't depend on the rest of the line.
    for (const std::string& line : log.lines) said.push_back(line.substr(0, line.find(" (")));
    // In a column without text affinity, 3.0 stays a real number and reads as 3 without a line, so
    // only big and word are expected there.
    std::vector<std::string> want{"settings: the stored big", "settings: the stored word"};
    if (textColumn) want.insert(want.begin(), "settings: the stored whole");  // in the order of the rows
    EXPECT_EQ(said, want);
    s->SetInt("coins", 13);
    // 0.1 has no exact binary form, so this also checks that the column keeps enough digits to
    // give back the same float.
    s->SetFloat("volume", 0.1f);
    s.reset();
    // Cleared after the close, so the lines counted below come from the second opening alone.
    log.lines.clear();
    s = SqliteStore::open(dir.path(), log.sink());
    EXPECT_EQ(s->GetInt("coins", 0), 13);
    EXPECT_EQ(s->GetFloat("volume", 0), 0.1f);
    EXPECT_EQ(s->GetInt("big", 5), INT_MAX);
    // The healed values were written back; only the word is said again.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(contains(log.lines[0], "stored word (twelve)")) << log.lines[0];
  }
}

TEST(SqliteStore, EachUnreadableFileGetsItsOwnName) {
  TempDir dir;
  const std::string db = dir / "settings.db";
  Log log;
  writeBytes(db, "first garbage");
  // The returned store is dropped at the end of this statement, which closes the new database
  // before the next line overwrites it with other garbage.
  SqliteStore::open(dir.path(), log.sink());
  writeBytes(db, "second garbage");
  auto s = SqliteStore::open(dir.path(), log.sink());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_TRUE(contains(log.lines[1], dir / "settings.db.corrupt-2")) << log.lines[1];
  EXPECT_EQ(readBytes(dir / "settings.db.corrupt-1"), "first garbage");
  EXPECT_EQ(readBytes(dir / "settings.db.corrupt-2"), "second garbage");
  EXPECT_TRUE(isDatabase(s));
}

// The store the game gets when nothing can be saved still keeps values for the run.
void expectWorkingMemoryStore(const std::shared_ptr<eng::SettingsStore>& s) {
  // The checks below dereference the pointer, so a null one has to stop this helper here.
  ASSERT_TRUE(s);
  EXPECT_FALSE(isDatabase(s));
  EXPECT_TRUE(dynamic_cast<eng::MemoryStore*>(s.get()));
  s->SetInt("coins", 3);
  s->SetString("name", "Ada");
  s->SetFloat("gone", 1.0f);
  s->DeleteKey("gone");
  EXPECT_EQ(s->GetInt("coins"), 3);
  EXPECT_EQ(s->GetString("name"), "Ada");
  EXPECT_FALSE(s->HasKey("gone"));
  // Only coins and name remain; the deleted key must not linger as an entry.
  EXPECT_EQ(s->Entries().size(), 2u);
}

// Neither folder can exist, because a regular file is in the way. The store must then keep values
// in memory and log one line naming the path that failed.
TEST(SqliteStore, UnusableFolderGivesAStoreInMemory) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> folder;  // makes the situation; gives the folder
    const char* named;  // what the log line must name, inside the temp folder
  };
  const Case cases[] = {
      {"folder under a regular file",
       [](const TempDir& d) {
         writeBytes(d / "file", "x");
         return d / "file/data";
       },
       "file/data"},
      {"folder is a regular file",
       [](const TempDir& d) {
         writeBytes(d / "file", "x");
         return d / "file";
       },
       "file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string folder = c.folder(dir);
    Log log;
    auto s = SqliteStore::open(folder, log.sink());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(contains(log.lines[0], dir / c.named)) << log.lines[0];
    expectWorkingMemoryStore(s);
    EXPECT_FALSE(fs::exists(dir / "data/settings.db.corrupt-1"));
  }
  Log log;
  // An empty folder name is treated like an unusable one: one line and a store in memory.
  expectWorkingMemoryStore(SqliteStore::open("", log.sink()));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SqliteStore, ReadOnlyFolderGivesAStoreInMemoryUnlessTheUserCanWriteAnyway) {
  TempDir dir;
  const std::string folder = dir / "data";
  fs::create_directories(folder);
  // Mode 0555 allows listing and entering but not creating files. TempDir gives the permission
  // back before it removes the folder.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // Permissions don't stop root, so find out what this user can really do.
  const std::string probe = folder + "/probe";
  int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
  const bool writable = fd >= 0;
  // The probe is removed at once, so the store finds the folder as empty as it was made.
  if (writable) {
    close(fd);
    unlink(probe.c_str());
  }

  Log log;
  auto s = SqliteStore::open(folder, log.sink());
  if (writable) {
    EXPECT_TRUE(isDatabase(s));
    EXPECT_TRUE(log.lines.empty());
  } else {
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(contains(log.lines[0], folder)) << log.lines[0];
    expectWorkingMemoryStore(s);
  }
}

// Breaks the database under an open store. The first failed write is logged with its key, later
// failures stay quiet, and reads go on seeing the new values and deletions.
TEST(SqliteStore, FailedWriteIsLoggedOnceAndKeptForTheRun) {
  TempDir dir;
  Log log;
  auto s = SqliteStore::open(dir.path(), log.sink());
  ASSERT_TRUE(isDatabase(s));
  // The table is dropped through a second connection that closes again on this line, so the store
  // gets no notice before its next write.
  RawDb(dir / "settings.db").exec("DROP TABLE settings");

  s->SetInt("coins", 3);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(contains(log.lines[0], "'coins'")) << log.lines[0];
  s->SetInt("gems", 4);
  s->DeleteKey("coins");
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(s->GetInt("gems"), 4);
  EXPECT_FALSE(s->HasKey("coins"));
}

// Sets an environment variable (or unsets it, for null) until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because the setenv call that follows may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable wasn't set, which is different from being set to an empty
  // string, so the two are restored differently.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// An absolute XDG_DATA_HOME is used with or without a trailing slash. When it is unset, empty or
// relative, the folder falls back to .local/share under HOME. The result ends in a slash in each
// case.
TEST(SqliteStore, DataFolderFollowsTheXdgRule) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* want;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/ada", "/xdg/data/ChainMerge/chainmerge/"},
      {"/xdg/data/", "/home/ada", "/xdg/data/ChainMerge/chainmerge/"},
      {nullptr, "/home/ada", "/home/ada/.local/share/ChainMerge/chainmerge/"},
      {"", "/home/ada", "/home/ada/.local/share/ChainMerge/chainmerge/"},
      {"relative/data", "/home/ada", "/home/ada/.local/share/ChainMerge/chainmerge/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
    // Both variables go back to their earlier values at the end of each round, so no case sees the
    // settings of the one before it.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(store::defaultDataFolder(), c.want);
  }
}

}  // namespace
