#include "platform/store/sqlite_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Text from the file as it can stand in a log line: control bytes escaped, cut short.
std::string shownText(std::string_view text) {
  constexpr size_t kMost = 60;
  std::string out;
  for (size_t i = 0; i < text.size() && i < kMost; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kMost) out += "...";
  return out;
}

// What loading noticed: one line per stored value that had to be healed or could not be
// used, and the keys whose healed value should be written back.
struct LoadNotes {
  std::vector<std::string> lines;
  std::vector<std::string> rewrite;
};

// A whole number from a stored value that is not one, brought to the nearest 32-bit
// integer: a number past the range, a number with a point, or a number as text.
std::optional<int> nearestInt(sqlite3_stmt* stmt, int col) {
  double d = 0;
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      d = sqlite3_column_double(stmt, col);
      break;
    case SQLITE_TEXT: {
      const std::optional<double> parsed = eng::parseDouble(columnText(stmt, col), eng::Culture::english());
      if (!parsed) return std::nullopt;
      d = *parsed;
      break;
    }
    default:
      return std::nullopt;
  }
  if (std::isnan(d)) return std::nullopt;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(std::lround(d));
}

// Copies one row into `cache`. A value that doesn't fit its kind is healed to the nearest
// value that does, or, when nothing near it can be told, left out; either way it is noted.
void loadRow(sqlite3_stmt* stmt, eng::MemoryStore& cache, LoadNotes& notes) {
  if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) return;
  const std::string key = columnText(stmt, 0);
  const std::string kind = columnText(stmt, 1);
  const std::string shown = "the stored " + shownText(key) + " (" + shownText(columnText(stmt, 2)) + ")";
  auto healed = [&](const std::string& what, const std::string& now) {
    notes.lines.push_back(shown + " is " + what + "; it is now " + now);
    notes.rewrite.push_back(key);
  };
  auto unused = [&](const std::string& what) {
    notes.lines.push_back(shown + " is " + what + "; the game uses its default");
  };
  if (kind == "int") {
    if (std::optional<int> v = columnInt(stmt, 2)) {
      cache.SetInt(key, *v);
    } else if (std::optional<int> near = nearestInt(stmt, 2)) {
      cache.SetInt(key, *near);
      healed("not a 32-bit whole number", std::to_string(*near));
    } else {
      unused("not a whole number");
    }
  } else if (kind == "float") {
    std::optional<float> v = columnFloat(stmt, 2);
    const double d = sqlite3_column_double(stmt, 2);
    if (v && std::isinf(*v) && std::isfinite(d) && sqlite3_column_type(stmt, 2) != SQLITE_TEXT) {
      // a finite double past the float range: the nearest float is the largest one
      const float near = *v > 0 ? FLT_MAX : -FLT_MAX;
      cache.SetFloat(key, near);
      healed("past the range of a float", eng::formatRoundTrip(near));
    } else if (v) {
      cache.SetFloat(key, *v);
    } else {
      unused("not a number");
    }
  } else if (kind == "string") {
    if (sqlite3_column_type(stmt, 2) == SQLITE_TEXT) cache.SetString(key, columnText(stmt, 2));
    else unused("not a text");
  } else {
    unused("of the unknown kind '" + shownText(kind) + "'");
  }
}

// Copies every row into `cache`, noting the ones that had to be healed or left out.
int load(sqlite3* db, eng::MemoryStore& cache, LoadNotes& notes, std::string* err) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    loadRow(stmt, cache, notes);
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) *err = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc;
}

// The name of the settings table as the file spells it (SQLite's names ignore case), or
// empty when there is none.
int tableName(sqlite3* db, std::string* name, std::string* err) {
  return query(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = 'settings'", name, err);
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

// Errors that say a folder can't be one (something else stands in its place); they
// don't go away while the game runs.
bool notAFolder(int err) { return err == ENOTDIR || err == EEXIST || err == ELOOP || err == ENAMETOOLONG; }

// The player's words for an error of the file system.
std::string reasonForErrno(int err) {
  if (err == ENOSPC || err == EDQUOT) return "storage is full";
  if (err == EROFS || err == EACCES || err == EPERM) return "the data folder is read-only";
  if (err == ENOENT) return "the data folder is gone";
  return "the data folder can't be written";
}

// The player's words for a failed write of SQLite.
std::string reasonFor(int rc, int sysErrno) {
  if ((rc & 0xff) == SQLITE_FULL) return "storage is full";
  if (sysErrno != 0) return reasonForErrno(sysErrno);
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return "the data folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program is using the saved game";
    default:
      return "the saved game can't be written";
  }
}

// Creates `folder` if needed and checks a file can be made in it; empty when it can,
// else why not (`err` gets the errno).
std::string prepareFolder(const std::string& folder, int* err) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  *err = ec.value();
  if (ec) return ec.message();
  if (!fs::is_directory(folder, ec)) {
    *err = ENOTDIR;
    return "not a folder";
  }
  std::string probe = (fs::path(folder) / ".settings-probe-XXXXXX").string();
  int fd = mkstemp(probe.data());
  if (fd < 0) {
    *err = errno;
    return std::strerror(errno);
  }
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
// absent or (through links) a regular file. (A regular file that can't be written makes
// the database read-only; that is not a fault of the file.)
std::string unusable(const std::string& path) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {};
  switch (fs::status(path, ec).type()) {
    case fs::file_type::regular:
      return {};
    case fs::file_type::not_found:
      return "is a link to nothing";
    case fs::file_type::directory:
      return "is a folder";
    default:
      return "is not a regular file";
  }
}

// What is wrong with the -wal and -shm files of `path`: their suffixes, and a text that
// names each with its fault. Both empty when they can be used.
std::vector<std::string> unusableSideFiles(const std::string& path, std::string* why) {
  std::vector<std::string> bad;
  for (const char* side : kSideFiles) {
    const std::string fault = unusable(path + side);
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

// `path` as an SQLite URI with one query parameter.
std::string fileUri(const std::string& path, const char* param) {
  std::string uri = "file:";
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || std::strchr("/._-~", ch)) {
      uri += ch;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + param;
}

// A connection that only reads `path` and changes nothing next to it: through its log
// when the log can be read, else the main file alone (then `walUnread` is set when a log
// holds writes that are not read). Null when the file can't be read at all.
sqlite3* openForReading(const std::string& path, bool* walUnread) {
  *walUnread = false;
  if (!unusable(path).empty() || !present(path) || !looksLikeDatabase(path)) return nullptr;
  for (const char* param : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fileUri(path, param).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string err;
    if (rc == SQLITE_OK) rc = query(db, "SELECT count(*) FROM sqlite_master", nullptr, &err);
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_CORRUPT) {
      std::error_code ec;
      *walUnread = std::strcmp(param, "mode=ro") != 0 && fs::file_size(path + "-wal", ec) > 0 && !ec;
      return db;
    }
    sqlite3_close(db);
  }
  return nullptr;
}

// Reads the rows of a file it can't write into `cache`; the count read, or -1 when the
// file can't be read. `how` says what of it could not be read.
int readSaved(const std::string& path, eng::MemoryStore& cache, LoadNotes& notes, std::string* how) {
  bool walUnread = false;
  sqlite3* db = openForReading(path, &walUnread);
  if (!db) return -1;
  std::string name, err;
  int n = -1;
  if (tableName(db, &name, &err) == SQLITE_OK) {
    if (!name.empty()) load(db, cache, notes, &err);
    n = static_cast<int>(cache.Entries().size());
  }
  if (walUnread) *how = " (its -wal file could not be read, so the changes saved in it since the last checkpoint are not shown)";
  sqlite3_close(db);
  return n;
}

// Copies what can still be read of a damaged file into `cache`: the table's rows,
// straight from its own pages (NOT INDEXED, so a damaged index is no obstacle), from
// both ends, so that a damaged page in the middle costs only its own rows.
int salvage(const std::string& path, eng::MemoryStore& cache, LoadNotes& notes) {
  bool walUnread = false;
  sqlite3* db = openForReading(path, &walUnread);
  if (!db) return 0;
  std::string name, err;
  if (tableName(db, &name, &err) == SQLITE_OK && !name.empty()) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    for (const char* order : {" ORDER BY rowid", " ORDER BY rowid DESC"}) {
      const std::string sql = "SELECT key, kind, value FROM " + quoted + " NOT INDEXED" + order;
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
          if (sqlite3_column_type(stmt, 0) != SQLITE_NULL && !cache.HasKey(columnText(stmt, 0)))
            loadRow(stmt, cache, notes);
        }
      }
      sqlite3_finalize(stmt);
    }
  }
  sqlite3_close(db);
  return static_cast<int>(cache.Entries().size());
}

void setValue(eng::SettingsStore& s, const std::string& key, const eng::StoreValue& v) {
  if (const int* i = std::get_if<int>(&v)) s.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
  else s.SetString(key, std::get<std::string>(v));
}

// A store in memory holding `values`, for when no file at all can be used.
std::shared_ptr<eng::SettingsStore> memoryWith(eng::MemoryStore& values) {
  auto s = std::make_shared<eng::MemoryStore>();
  for (const auto& [key, value] : values.Entries()) setValue(*s, key, value);
  return s;
}

std::string valuesText(int n) { return n == 1 ? "1 value" : std::to_string(n) + " values"; }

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
  return open(folder, std::move(log), {});
}

std::shared_ptr<eng::SettingsStore> SqliteStore::open(const std::string& folder, Log log, Gate gate) {
  auto say = [&log](const std::string& line) {
    if (log) log("settings: " + line);
  };
  auto inMemory = [&say](const std::string& why) {
    say(why + "; settings are kept in memory and will not be saved");
    return std::make_shared<eng::MemoryStore>();
  };
  if (folder.empty()) return inMemory("there is no data folder");
  const std::string path = (fs::path(folder) / "settings.db").string();

  // The saved values, read without writing, and changes kept in memory until the file
  // can be written: each commit tries again.
  auto unsaved = [&](std::string why, const std::string& detail) -> std::shared_ptr<eng::SettingsStore> {
    std::unique_ptr<SqliteStore> s(new SqliteStore(nullptr, path, log));
    s->gate_ = gate;
    s->problem_ = std::move(why);
    LoadNotes notes;
    std::string how;
    const int n = readSaved(path, s->cache_, notes, &how);
    say(detail + (n < 0 ? "; there is no saved game to read" : "; read the " + valuesText(n) + " saved in " + path + how) +
        "; changes are kept in memory and saved when the file can be written");
    for (const std::string& line : notes.lines) say(line);
    s->owed_.insert(notes.rewrite.begin(), notes.rewrite.end());
    return s;
  };

  int folderErr = 0;
  std::string err = prepareFolder(folder, &folderErr);
  if (!err.empty()) {
    const std::string detail = "cannot write to the data folder " + folder + " (" + err + ")";
    if (notAFolder(folderErr)) return inMemory(detail);
    return unsaved(reasonForErrno(folderErr), detail);
  }
  if (gate)
    if (std::string no = gate(); !no.empty()) return unsaved(no, "cannot lock the data folder " + folder);

  std::string aside;
  // A -wal or -shm file that can't be used is moved aside on its own when the database
  // itself is a file: the values it holds are kept. What was done goes into one line.
  std::string sideFault;
  std::string sideNote;
  const std::vector<std::string> badSides = unusableSideFiles(path, &sideFault);
  if (!badSides.empty() && unusable(path).empty()) {
    err = moveAside(path, badSides, &aside);
    if (!err.empty()) return inMemory(sideFault + " and could not be moved to " + aside + " (" + err + ")");
    sideNote = sideFault + "; moved to " + aside + badSides[0] + (badSides.size() > 1 ? " and " + aside + badSides[1] : "");
  }
  FileResult first = openFile(path, log);
  if (first.store) {
    first.store->gate_ = gate;
    if (!sideNote.empty()) say(sideNote + " and kept the saved values");
    return std::move(first.store);
  }
  if (!first.unreadable) {
    return unsaved(reasonFor(first.code, first.sysErrno), (sideNote.empty() ? "" : sideNote + "; ") + "cannot write to " + path +
                                                  " (" + first.error + ")");
  }
  std::string what = (sideNote.empty() ? "" : sideNote + "; ") + path + " is not a readable settings database (" +
                     first.error + ")";

  // Whatever rows of a damaged file can still be read go into the fresh one.
  eng::MemoryStore kept;
  LoadNotes notes;
  const int n = first.damaged ? salvage(path, kept, notes) : 0;
  const std::string keptText = n > 0 ? " and kept the " + valuesText(n) + " that could still be read" : "";
  err = moveAside(path, {"", "-wal", "-shm"}, &aside);
  if (!err.empty()) {
    say(what + " and could not be moved to " + aside + " (" + err + ")" + keptText +
        "; settings are kept in memory and will not be saved");
    return memoryWith(kept);
  }
  FileResult fresh = openFile(path, log);
  if (!fresh.store) {
    say(what + "; moved it to " + aside + " but could not start a new one (" + fresh.error + ")" + keptText +
        "; settings are kept in memory and will not be saved");
    return memoryWith(kept);
  }
  fresh.store->gate_ = gate;
  {
    eng::StoreBatch batch(*fresh.store);
    for (const auto& [key, value] : kept.Entries()) setValue(*fresh.store, key, value);
  }
  say(what + "; moved it to " + aside + (n > 0 ? keptText : " and started from defaults"));
  for (const std::string& line : notes.lines) say(line);
  return std::move(fresh.store);
}

SqliteStore::FileResult SqliteStore::openFile(const std::string& path, Log log) {
  FileResult result;
  sqlite3* db = nullptr;
  auto failed = [&result, &db](int code, std::string why) {
    result.unreadable = !fromSurroundings(code);
    result.damaged = (code & 0xff) == SQLITE_CORRUPT;
    result.code = code;
    result.sysErrno = db ? sqlite3_system_errno(db) : 0;
    result.error = std::move(why);
    return std::move(result);
  };
  // A folder, a link to nothing or a device in the place of the database or of its -wal
  // or -shm file, and a file that doesn't start like a database, are refused before
  // SQLite opens them (it would fail, or follow the link and create a file there), so
  // none of the three files is touched.
  if (std::string why = unusable(path); !why.empty()) return failed(SQLITE_NOTADB, "it " + why);
  std::string sideFault;
  if (!unusableSideFiles(path, &sideFault).empty()) return failed(SQLITE_NOTADB, sideFault);
  if (!looksLikeDatabase(path)) return failed(SQLITE_NOTADB, "file is not a database");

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
  if ((rc = tableName(db, &text, &err)) != SQLITE_OK) return failed(rc, err);
  const bool haveTable = !text.empty();
  auto prepare = [&]() {
    return (rc = sqlite3_prepare_v2(db, kUpsert, -1, &store->upsert_, nullptr)) == SQLITE_OK &&
           (rc = sqlite3_prepare_v2(db, kErase, -1, &store->erase_, nullptr)) == SQLITE_OK;
  };
  LoadNotes notes;
  if (haveTable) {
    if (!prepare()) {
      return failed(rc, std::string("the settings table has another shape: ") + sqlite3_errmsg(db));
    }
    if ((rc = query(db, kValueType, &text, &err)) != SQLITE_OK) return failed(rc, err);
    if (const char* affinity = numericAffinity(text)) {
      return failed(SQLITE_MISMATCH, std::string("the settings table's value column has ") + affinity +
                                         " affinity, which would change saved texts");
    }
    if ((rc = load(db, store->cache_, notes, &err)) != SQLITE_OK) return failed(rc, err);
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
  store->noteIdentity();
  // Healed values are said once and written back, so the next start finds them healed.
  for (const std::string& line : notes.lines)
    if (store->log_) store->log_("settings: " + line);
  if (!notes.rewrite.empty()) {
    store->owed_.insert(notes.rewrite.begin(), notes.rewrite.end());
    store->save();
  }
  result.store = std::move(store);
  return result;
}

std::vector<std::function<void()>> SqliteStore::warmUpSteps() {
  struct Scratch {
    sqlite3* db = nullptr;
    ~Scratch() { sqlite3_close(db); }
    void run(const char* sql) const {
      std::string out, err;
      if (db) query(db, sql, &out, &err);
    }
  };
  auto s = std::make_shared<Scratch>();
  return {
      [s] {
        sqlite3_open_v2(":memory:", &s->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        s->run("PRAGMA quick_check");
      },
      [s] {
        s->run(kSchema);
        s->run(kValueType);
      },
      [s] {
        if (!s->db) return;
        s->run("BEGIN IMMEDIATE");
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(s->db, kUpsert, -1, &st, nullptr) == SQLITE_OK) {
          sqlite3_bind_text(st, 1, "k", -1, SQLITE_STATIC);
          sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
          sqlite3_bind_int(st, 3, 1);
          sqlite3_step(st);
        }
        sqlite3_finalize(st);
        s->run("COMMIT");
      },
      [s] {
        s->run(kSelect);
        s->run(kErase);
        sqlite3_close(s->db);
        s->db = nullptr;
      },
  };
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, Log log)
    : db_(db), path_(std::move(path)), log_(std::move(log)) {
  if (db_) sqlite3_wal_autocheckpoint(db_, kAutoCheckpointPages);
}

SqliteStore::~SqliteStore() {
  // The last chance to write what is owed.
  if (!owed_.empty() && (db_ || !problem_.empty())) save();
  close();
}

void SqliteStore::close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_close(db_);
  upsert_ = erase_ = nullptr;
  db_ = nullptr;
}

void SqliteStore::noteIdentity() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    fileDev_ = static_cast<uint64_t>(st.st_dev);
    fileIno_ = static_cast<uint64_t>(st.st_ino);
  }
}

bool SqliteStore::fileReplaced() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return true;
  return static_cast<uint64_t>(st.st_dev) != fileDev_ || static_cast<uint64_t>(st.st_ino) != fileIno_;
}

int SqliteStore::GetInt(std::string_view key, int def) { return cache_.GetInt(key, def); }

float SqliteStore::GetFloat(std::string_view key, float def) { return cache_.GetFloat(key, def); }

std::string SqliteStore::GetString(std::string_view key, std::string_view def) {
  return cache_.GetString(key, def);
}

void SqliteStore::SetInt(std::string_view key, int v) {
  cache_.SetInt(key, v);
  changed(key);
}

void SqliteStore::SetFloat(std::string_view key, float v) {
  cache_.SetFloat(key, v);
  changed(key);
}

void SqliteStore::SetString(std::string_view key, std::string_view v) {
  cache_.SetString(key, v);
  changed(key);
}

bool SqliteStore::HasKey(std::string_view key) { return cache_.HasKey(key); }

void SqliteStore::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  changed(key);
}

std::vector<std::pair<std::string, eng::StoreValue>> SqliteStore::Entries() {
  return cache_.Entries();
}

void SqliteStore::changed(std::string_view key) {
  if (owed_.find(key) == owed_.end()) owed_.emplace(key);
  if (batchDepth_ == 0) save();
}

bool SqliteStore::exec(const char* sql, std::string* error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return rc == SQLITE_OK;
}

void SqliteStore::BeginBatch() { ++batchDepth_; }

void SqliteStore::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  save();
}

void SqliteStore::retry() {
  if (batchDepth_ == 0 && !owed_.empty()) save();
}

void SqliteStore::fail(std::string why, const std::string& detail) {
  const bool first = problem_.empty();
  problem_ = std::move(why);
  if (first && log_) log_("settings: " + detail + "; the game goes on with the changes in memory and saves them when it can");
}

bool SqliteStore::ready() {
  if (gate_)
    if (std::string no = gate_(); !no.empty()) {
      fail(no, "cannot lock the data folder of " + path_);
      return false;
    }
  if (db_ && !fileReplaced()) return true;
  const bool lost = db_ != nullptr;  // the file was there and has gone, or another took its place
  close();
  const std::string folder = fs::path(path_).parent_path().string();
  int folderErr = 0;
  if (std::string err = prepareFolder(folder, &folderErr); !err.empty()) {
    fail(reasonForErrno(folderErr), "cannot write to the data folder " + folder + " (" + err + ")");
    return false;
  }
  FileResult r = openFile(path_, {});
  if (!r.store) {
    fail(r.unreadable ? "the saved game can't be written" : reasonFor(r.code, r.sysErrno), "cannot write to " + path_ + " (" + r.error + ")");
    return false;
  }
  std::swap(db_, r.store->db_);
  std::swap(upsert_, r.store->upsert_);
  std::swap(erase_, r.store->erase_);
  noteIdentity();
  // The file may hold less than memory (made again) or other values (read at start, and
  // changed since in memory only): every key of either is written as memory has it.
  for (const auto& entry : cache_.Entries()) owed_.insert(entry.first);
  for (const auto& entry : r.store->cache_.Entries()) owed_.insert(entry.first);
  if (lost && log_)
    log_("settings: " + path_ + " was removed while the game ran; made it again and saved every value into it");
  return true;
}

bool SqliteStore::save() {
  if (owed_.empty()) return true;
  if (!ready()) return false;
  const std::vector<std::pair<std::string, eng::StoreValue>> values = cache_.Entries();
  auto valueOf = [&values](const std::string& key) -> const eng::StoreValue* {
    auto it = std::lower_bound(values.begin(), values.end(), key,
                               [](const auto& entry, const std::string& k) { return entry.first < k; });
    return it != values.end() && it->first == key ? &it->second : nullptr;
  };
  std::string err;
  bool ok = exec("BEGIN IMMEDIATE", &err);
  for (auto it = owed_.begin(); ok && it != owed_.end(); ++it) {
    const eng::StoreValue* v = valueOf(*it);
    sqlite3_stmt* stmt = v ? upsert_ : erase_;
    bindText(stmt, 1, *it);
    if (v) {
      if (const int* i = std::get_if<int>(v)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(v)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 3, *f);
      } else {
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        bindText(stmt, 3, std::get<std::string>(*v));
      }
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) err = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (ok) ok = exec("COMMIT", &err);
  if (!ok) {
    const int rc = sqlite3_extended_errcode(db_);
    const int sys = sqlite3_system_errno(db_);
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK", nullptr);
    const std::string what = owed_.size() == 1 ? "'" + shownText(*owed_.begin()) + "'" : std::to_string(owed_.size()) + " changes";
    fail(reasonFor(rc, sys), "could not save " + what + " in " + path_ + " (" + err + ")");
    return false;
  }
  ++commits_;
  owed_.clear();
  if (!problem_.empty()) {
    problem_.clear();
    if (log_) log_("settings: saving works again; the changes kept in memory are in " + path_ + " now");
  }
  return true;
}

void SqliteStore::Checkpoint() {
  if (batchDepth_ > 0) return;
  if (!save() || !db_) return;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // The log keeps every commit safe meanwhile; a fold that fails is said once.
  if (rc != SQLITE_OK && !checkpointFailed_ && log_)
    log_("settings: could not fold the log into " + path_ + " (" + sqlite3_errmsg(db_) + ")");
  checkpointFailed_ = rc != SQLITE_OK;
}

}  // namespace store
