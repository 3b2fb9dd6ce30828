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
//
// When the file can't be written (a read-only folder, a full disk, a folder lock that
// could not be taken, the folder removed while the game runs) the store keeps every
// change in memory, says why in saveProblem(), and writes all it owes at the next
// commit that can reach the file: each write, each batch's end, Checkpoint and retry().
// A saved file that can be read is always read, read-only if need be. A damaged file
// has its readable rows copied into the fresh one before it is moved aside.
#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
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
// Asked before each commit: why the file must not be written now (the folder's lock is
// not held), or empty when it may be.
using Gate = std::function<std::string()>;

// The player's data folder: $XDG_DATA_HOME/ChainMerge/chainmerge/, else
// ~/.local/share/ChainMerge/chainmerge/ (empty when there is no home folder). Not created here.
std::string defaultDataFolder();

class SqliteStore : public eng::SettingsStore {
 public:
  // What came of opening one database file.
  struct FileResult {
    std::unique_ptr<SqliteStore> store;  // null when the file can't be used
    bool unreadable = false;  // the file is there but is not a settings database we can use
    bool damaged = false;     // ... because its pages are damaged (some rows may still be read)
    int code = 0;             // the SQLite result code of the failure
    int sysErrno = 0;         // and the system's error number behind it, when there was one
    std::string error;        // why the store is null
  };

  // Opens <folder>/settings.db, creating the folder and the file as needed. A file that
  // is not a usable database is renamed to settings.db.corrupt-<N> and a fresh one
  // started; when the folder can't be written, the store lives in memory. Either
  // event writes one line to `log`.
  static std::shared_ptr<eng::SettingsStore> open(const std::string& folder, Log log);
  // As above; while `gate` gives a reason, nothing is written (the saved values are
  // still read).
  static std::shared_ptr<eng::SettingsStore> open(const std::string& folder, Log log, Gate gate);
  // Opens or creates the database file at `path` as it is: no moving aside, no fallback.
  // `log` hears about writes that fail later.
  static FileResult openFile(const std::string& path, Log log = {});

  // Runs each kind of statement the store uses once, on a scratch database in memory,
  // a step at a time (none touches a file). Where code is compiled at its first call
  // (a browser page), a host runs them as tasks of their own before `open`, so that
  // start-up is several short tasks instead of one long one.
  static std::vector<std::function<void()>> warmUpSteps();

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

  // Why changes are not reaching the file now, in a few words for the player
  // ("storage is full"); empty while they are.
  const std::string& saveProblem() const { return problem_; }
  // Changes kept in memory that the file does not have yet.
  size_t owed() const { return owed_.size(); }
  // Tries again to write what is owed (the game calls it now and then while saving
  // fails, so that space coming back is noticed without a new change).
  void retry();

 private:
  SqliteStore(sqlite3* db, std::string path, Log log);
  // Writes every owed change in one transaction, reconnecting to the file first when
  // needed; false when they stay owed.
  bool save();
  // A connection that can write to the file as it is now on disk, or false with the
  // reason noted.
  bool ready();
  // Notes that saving fails for `why` (shown to the player) and logs `detail` at the
  // start of a run of failures.
  void fail(std::string why, const std::string& detail);
  void close();
  // Remembers which file the connection has, to notice when it is removed or replaced.
  void noteIdentity();
  bool fileReplaced() const;
  // Runs one statement without parameters; false with SQLite's message when it fails.
  bool exec(const char* sql, std::string* error);
  void changed(std::string_view key);

  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  eng::MemoryStore cache_;
  std::string path_;
  Log log_;
  Gate gate_;
  std::set<std::string, std::less<>> owed_;  // keys whose value in memory the file lacks
  std::string problem_;
  int batchDepth_ = 0;
  long commits_ = 0;
  uint64_t fileDev_ = 0, fileIno_ = 0;
  bool checkpointFailed_ = false;  // said once until a checkpoint works again
};

}  // namespace store
