// The settings store kept in an SQLite file in the player's data folder.
//
// The file is <folder>/settings.db, in WAL mode (in the browser: a rollback journal,
// see openFile), with one table:
//   settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value)
// where ints are stored as INTEGER, floats as REAL and strings as TEXT. Every write
// is its own transaction and is in the file when the call returns, except inside a
// batch, whose writes are one transaction committed when the batch ends. Reads come
// from a copy in memory that is filled when the file is opened and kept in step with
// writes. The write-ahead log is folded into the file by Checkpoint (the game calls it
// at pause and quit); SQLite's own checkpoint during a commit only runs past a large
// log, so that a frame does not pay for it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// Takes one line for the game's log.
using Log = std::function<void(std::string)>;

// The player's data folder: $XDG_DATA_HOME/ChainMerge/chainmerge/, else
// ~/.local/share/ChainMerge/chainmerge/ (empty when there is no home folder). Not created here.
std::string defaultDataFolder();

class SqliteStore : public eng::SettingsStore {
 public:
  // What came of opening one database file.
  struct FileResult {
    std::unique_ptr<SqliteStore> store;  // null when the file can't be used
    bool unreadable = false;  // the file is there but is not a settings database we can use
    std::string error;        // why the store is null
  };

  // Opens <folder>/settings.db, creating the folder and the file as needed. A file that
  // is not a usable database is renamed to settings.db.corrupt-<N> and a fresh one
  // started; when the folder can't be written, the store lives in memory. Either
  // event writes one line to `log`.
  static std::shared_ptr<eng::SettingsStore> open(const std::string& folder, Log log);
  // Opens or creates the database file at `path` as it is: no moving aside, no fallback.
  // `log` hears about writes that fail later.
  static FileResult openFile(const std::string& path, Log log = {});

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int def = 0) override;
  float GetFloat(std::string_view key, float def = 0) override;
  std::string GetString(std::string_view key, std::string_view def = "") override;
  void SetInt(std::string_view key, int v) override;
  void SetFloat(std::string_view key, float v) override;
  void SetString(std::string_view key, std::string_view v) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  std::vector<std::pair<std::string, eng::StoreValue>> Entries() override;
  void BeginBatch() override;
  void EndBatch() override;
  void Checkpoint() override;

  // Pages the log may hold before a commit folds it into the file by itself.
  static constexpr int kAutoCheckpointPages = 10000;

  // Transactions committed so far (a write on its own, or a batch).
  long commitCount() const { return commits_; }

  // The database file this store writes to.
  const std::string& path() const { return path_; }

 private:
  SqliteStore(sqlite3* db, std::string path, Log log);
  void run(sqlite3_stmt* stmt, std::string_view key, const char* what);
  // Runs one statement without parameters; logs when it fails.
  bool exec(const char* sql, const char* what);

  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  eng::MemoryStore cache_;
  std::string path_;
  Log log_;
  bool failing_ = false;  // the last write failed; the next failure is not logged again
  int batchDepth_ = 0;
  long commits_ = 0;
  bool inTransaction_ = false;  // the outermost batch's BEGIN went through
};

}  // namespace store
