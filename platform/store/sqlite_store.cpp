#include "platform/store/sqlite_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/numtext.h"

namespace store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value)";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSelect = "SELECT key, kind, value FROM settings";
constexpr const char* kValueType = "SELECT type FROM pragma_table_info('settings') WHERE lower(name) = 'value'";

// True for errors that come from the disk, locks or permissions rather than from what
// the file holds; those leave the file where it is.
bool fromSurroundings(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

// Binds text without copying it; an empty view binds '' rather than NULL.
void bindText(sqlite3_stmt* stmt, int index, std::string_view s) {
  sqlite3_bind_text64(stmt, index, s.empty() ? "" : s.data(), s.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// The affinity SQLite gives a column declared with `type` when it is not TEXT or none
// (BLOB): those keep every value as it was written; the numeric ones turn text that looks
// like a number ("007", "1e3") into a number. Null for TEXT and none.
const char* numericAffinity(std::string type) {
  for (char& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto has = [&type](const char* part) { return type.find(part) != std::string::npos; };
  if (has("INT")) return "INTEGER";
  if (has("CHAR") || has("CLOB") || has("TEXT")) return nullptr;
  if (has("BLOB") || type.empty()) return nullptr;
  if (has("REAL") || has("FLOA") || has("DOUB")) return "REAL";
  return "NUMERIC";
}

// Runs a statement without parameters; `out` gets the first column of its first row.
int query(sqlite3* db, const char* sql, std::string* out, std::string* err) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (out) *out = columnText(stmt, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      if (out) out->clear();
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) *err = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc;
}

// A float from a stored double; values past the float range become infinities.
float toFloat(double d) {
  if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// The value in column `col` as a 32-bit integer, whatever the column's affinity made of
// it: an integer, a whole real, or decimal text ("12", "-7").
std::optional<int> columnInt(sqlite3_stmt* stmt, int col) {
  sqlite3_int64 v = 0;
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      v = sqlite3_column_int64(stmt, col);
      break;
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(stmt, col);
      if (!(d >= INT_MIN && d <= INT_MAX) || d != std::trunc(d)) return std::nullopt;
      v = static_cast<sqlite3_int64>(d);
      break;
    }
    case SQLITE_TEXT: {
      const std::string text = columnText(stmt, col);
      const char* end = text.data() + text.size();
      auto [p, ec] = std::from_chars(text.data(), end, v);
      if (ec != std::errc() || p != end) return std::nullopt;
      break;
    }
    default:
      return std::nullopt;
  }
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// The value in column `col` as a float, whatever the column's affinity made of it. SQLite
// stores a NaN as NULL.
std::optional<float> columnFloat(sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return toFloat(sqlite3_column_double(stmt, col));
    case SQLITE_NULL:
      return std::numeric_limits<float>::quiet_NaN();
    case SQLITE_TEXT: {
      const std::optional<double> d = eng::parseDouble(columnText(stmt, col), eng::Culture::english());
      if (d) return toFloat(*d);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Copies every row into `cache`. Rows this store could not have written read as absent.
int load(sqlite3* db, eng::MemoryStore& cache, std::string* err) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) continue;
    std::string key = columnText(stmt, 0);
    std::string kind = columnText(stmt, 1);
    if (kind == "int") {
      if (std::optional<int> v = columnInt(stmt, 2)) cache.SetInt(key, *v);
    } else if (kind == "float") {
      if (std::optional<float> v = columnFloat(stmt, 2)) cache.SetFloat(key, *v);
    } else if (kind == "string" && sqlite3_column_type(stmt, 2) == SQLITE_TEXT) {
      cache.SetString(key, columnText(stmt, 2));
    }
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) *err = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc;
}

// False when `path` holds bytes that can't be an SQLite database; a missing or empty
// file is a new database.
bool looksLikeDatabase(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  return in.gcount() == 0 || std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

// Creates `folder` if needed and checks a file can be made in it; empty when it can.
std::string prepareFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(folder, ec)) return "not a folder";
  std::string probe = (fs::path(folder) / ".settings-probe-XXXXXX").string();
  int fd = mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  close(fd);
  unlink(probe.c_str());
  return {};
}

bool present(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm"};

// Why what is at `path` can't be part of the database, or empty when it can: it must be
// absent or (through links) a regular file. A -wal or -shm file must also be readable and
// writable, or SQLite opens the database read-only.
std::string unusable(const std::string& path, bool side) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {};
  switch (fs::status(path, ec).type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::not_found:
      return "is a link to nothing";
    case fs::file_type::directory:
      return "is a folder";
    default:
      return "is not a regular file";
  }
  if (side && access(path.c_str(), R_OK | W_OK) != 0) return std::string("can't be used (") + std::strerror(errno) + ")";
  return {};
}

// What is wrong with the -wal and -shm files of `path`: their suffixes, and a text that
// names each with its fault. Both empty when they can be used.
std::vector<std::string> unusableSideFiles(const std::string& path, std::string* why) {
  std::vector<std::string> bad;
  for (const char* side : kSideFiles) {
    const std::string fault = unusable(path + side, true);
    if (fault.empty()) continue;
    if (!why->empty()) *why += " and ";
    *why += path + side + " " + fault;
    bad.emplace_back(side);
  }
  return bad;
}

// Renames the files of `path` with the given suffixes ("" for the database itself, "-wal",
// "-shm"), where present, to the first settings.db.corrupt-<N> whose three names are all
// free. Sets `aside` to the new name; empty when all went well, else why not.
std::string moveAside(const std::string& path, const std::vector<std::string>& suffixes, std::string* aside) {
  for (int n = 1;; ++n) {
    *aside = path + ".corrupt-" + std::to_string(n);
    bool free = !present(*aside);
    for (const char* side : kSideFiles) free = free && !present(*aside + side);
    if (free) break;
  }
  std::error_code ec;
  for (const std::string& suffix : suffixes) {
    if (!present(path + suffix)) continue;
    fs::rename(path + suffix, *aside + suffix, ec);
    if (ec) return ec.message();
  }
  return {};
}

}  // namespace

std::string defaultDataFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    base = std::string(home) + "/.local/share";
  }
  if (base.back() != '/') base += '/';
  return base + "ChainMerge/chainmerge/";
}

std::shared_ptr<eng::SettingsStore> SqliteStore::open(const std::string& folder, Log log) {
  auto inMemory = [&log](const std::string& why) {
    if (log) log("settings: " + why + "; settings are kept in memory and will not be saved");
    return std::make_shared<eng::MemoryStore>();
  };
  if (folder.empty()) return inMemory("there is no data folder");
  std::string err = prepareFolder(folder);
  if (!err.empty()) return inMemory("cannot write to the data folder " + folder + " (" + err + ")");

  std::string path = (fs::path(folder) / "settings.db").string();
  std::string aside;
  // A -wal or -shm file that can't be used is moved aside on its own when the database
  // itself is a file: the values it holds are kept. What was done goes into one line.
  std::string sideFault;
  std::string sideNote;
  const std::vector<std::string> badSides = unusableSideFiles(path, &sideFault);
  if (!badSides.empty() && unusable(path, false).empty()) {
    err = moveAside(path, badSides, &aside);
    if (!err.empty()) return inMemory(sideFault + " and could not be moved to " + aside + " (" + err + ")");
    sideNote = sideFault + "; moved to " + aside + badSides[0] + (badSides.size() > 1 ? " and " + aside + badSides[1] : "");
  }
  FileResult first = openFile(path, log);
  if (first.store) {
    if (!sideNote.empty() && log) log("settings: " + sideNote + " and kept the saved values");
    return std::move(first.store);
  }
  std::string what = (sideNote.empty() ? "" : sideNote + "; ") + path + " is not a readable settings database (" +
                     first.error + ")";
  if (!first.unreadable) return inMemory(what);

  err = moveAside(path, {"", "-wal", "-shm"}, &aside);
  if (!err.empty()) return inMemory(what + " and could not be moved to " + aside + " (" + err + ")");
  FileResult fresh = openFile(path, log);
  if (!fresh.store) {
    return inMemory(what + "; moved it to " + aside + " but could not start a new one (" +
                    fresh.error + ")");
  }
  if (log) log("settings: " + what + "; moved it to " + aside + " and started from defaults");
  return std::move(fresh.store);
}

SqliteStore::FileResult SqliteStore::openFile(const std::string& path, Log log) {
  FileResult result;
  auto failed = [&result](int code, std::string why) {
    result.unreadable = !fromSurroundings(code);
    result.error = std::move(why);
    return std::move(result);
  };
  // A folder, a link to nothing or a device in the place of the database or of its -wal
  // or -shm file, and a file that doesn't start like a database, are refused before
  // SQLite opens them (it would fail, or follow the link and create a file there), so
  // none of the three files is touched.
  if (std::string why = unusable(path, false); !why.empty()) return failed(SQLITE_NOTADB, "it " + why);
  std::string sideFault;
  if (!unusableSideFiles(path, &sideFault).empty()) return failed(SQLITE_NOTADB, sideFault);
  if (!looksLikeDatabase(path)) return failed(SQLITE_NOTADB, "file is not a database");

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The store owns the connection from here, so every early return closes it.
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, path, std::move(log)));
  if (rc != SQLITE_OK) return failed(rc, sqlite3_errmsg(db));
  if (sqlite3_db_readonly(db, "main") == 1) return failed(SQLITE_READONLY, "the file is read-only");
  sqlite3_busy_timeout(db, 2000);
  // Until the file has passed the checks, closing must not write to it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The checks read only; nothing is written before the file is known to be ours.
  std::string err;
  std::string text;
  if ((rc = query(db, "PRAGMA quick_check", &text, &err)) != SQLITE_OK) return failed(rc, err);
  if (text != "ok") return failed(SQLITE_CORRUPT, text);
  if ((rc = query(db, "SELECT count(*) FROM sqlite_master WHERE name = 'settings'", &text, &err)) !=
      SQLITE_OK) {
    return failed(rc, err);
  }
  const bool haveTable = text != "0";
  auto prepare = [&]() {
    return (rc = sqlite3_prepare_v2(db, kUpsert, -1, &store->upsert_, nullptr)) == SQLITE_OK &&
           (rc = sqlite3_prepare_v2(db, kErase, -1, &store->erase_, nullptr)) == SQLITE_OK;
  };
  if (haveTable) {
    if (!prepare()) {
      return failed(rc, std::string("the settings table has another shape: ") + sqlite3_errmsg(db));
    }
    if ((rc = query(db, kValueType, &text, &err)) != SQLITE_OK) return failed(rc, err);
    if (const char* affinity = numericAffinity(text)) {
      return failed(SQLITE_MISMATCH, std::string("the settings table's value column has ") + affinity +
                                         " affinity, which would change saved texts");
    }
    if ((rc = load(db, store->cache_, &err)) != SQLITE_OK) return failed(rc, err);
  }

#ifdef __EMSCRIPTEN__
  // In the browser the file lives in memory and the page copies the folder to IndexedDB
  // between frames. WAL needs shared memory for its index, which that file system lacks,
  // so the rollback journal is used; it is deleted at each commit, so a copy taken
  // between two writes holds the database alone.
  if ((rc = query(db, "PRAGMA journal_mode=DELETE", nullptr, &err)) != SQLITE_OK) return failed(rc, err);
  if ((rc = query(db, "PRAGMA synchronous=FULL", nullptr, &err)) != SQLITE_OK) return failed(rc, err);
#else
  // In WAL mode, synchronous=NORMAL keeps every finished write through a crash of the
  // game; only a power cut can lose the last few.
  if ((rc = query(db, "PRAGMA journal_mode=WAL", nullptr, &err)) != SQLITE_OK) return failed(rc, err);
  if ((rc = query(db, "PRAGMA synchronous=NORMAL", nullptr, &err)) != SQLITE_OK) return failed(rc, err);
#endif
  if (!haveTable) {
    if ((rc = query(db, kSchema, nullptr, &err)) != SQLITE_OK) return failed(rc, err);
    if (!prepare()) return failed(rc, sqlite3_errmsg(db));
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.store = std::move(store);
  return result;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, Log log)
    : db_(db), path_(std::move(path)), log_(std::move(log)) {
  if (db_) sqlite3_wal_autocheckpoint(db_, kAutoCheckpointPages);
}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_close(db_);
}

int SqliteStore::GetInt(std::string_view key, int def) { return cache_.GetInt(key, def); }

float SqliteStore::GetFloat(std::string_view key, float def) { return cache_.GetFloat(key, def); }

std::string SqliteStore::GetString(std::string_view key, std::string_view def) {
  return cache_.GetString(key, def);
}

void SqliteStore::SetInt(std::string_view key, int v) {
  cache_.SetInt(key, v);
  sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
  sqlite3_bind_int64(upsert_, 3, v);
  run(upsert_, key, "save");
}

void SqliteStore::SetFloat(std::string_view key, float v) {
  cache_.SetFloat(key, v);
  sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
  sqlite3_bind_double(upsert_, 3, v);
  run(upsert_, key, "save");
}

void SqliteStore::SetString(std::string_view key, std::string_view v) {
  cache_.SetString(key, v);
  sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
  bindText(upsert_, 3, v);
  run(upsert_, key, "save");
}

bool SqliteStore::HasKey(std::string_view key) { return cache_.HasKey(key); }

void SqliteStore::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  run(erase_, key, "delete");
}

std::vector<std::pair<std::string, eng::StoreValue>> SqliteStore::Entries() {
  return cache_.Entries();
}

bool SqliteStore::exec(const char* sql, const char* what) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK && log_) {
    log_("settings: could not " + std::string(what) + " in " + path_ + " (" + (msg ? msg : sqlite3_errstr(rc)) +
         ")");
  }
  sqlite3_free(msg);
  return rc == SQLITE_OK;
}

void SqliteStore::BeginBatch() {
  if (batchDepth_++ > 0) return;
  // Without the transaction each write still commits on its own.
  inTransaction_ = exec("BEGIN IMMEDIATE", "start a batch of writes");
}

void SqliteStore::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0 || !inTransaction_) return;
  inTransaction_ = false;
  if (exec("COMMIT", "save a batch of writes")) {
    ++commits_;
  } else {
    exec("ROLLBACK", "give up a batch of writes");  // the values stay in memory, as after any failed write
    failing_ = true;
  }
}

void SqliteStore::Checkpoint() {
  if (batchDepth_ > 0) return;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && log_) log_("settings: could not fold the log into " + path_ + " (" + sqlite3_errmsg(db_) + ")");
}

// Binds `key` as the first parameter of `stmt`, runs it as one transaction, and logs the
// first of a run of failures.
void SqliteStore::run(sqlite3_stmt* stmt, std::string_view key, const char* what) {
  bindText(stmt, 1, key);
  int rc = sqlite3_step(stmt);
  std::string err = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) {
    failing_ = false;
    if (!inTransaction_) ++commits_;
    return;
  }
  if (!failing_ && log_) {
    log_("settings: could not " + std::string(what) + " '" + std::string(key) + "' in " + path_ +
         " (" + err + "); the game goes on with the change in memory");
  }
  failing_ = true;
}

}  // namespace store
