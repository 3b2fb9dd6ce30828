// Batches of writes as one transaction, checkpoints out of the frame, and a process
// killed at any moment keeps every batch it committed, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/store.h"
#include "engine/world.h"
#include "platform/store/sqlite_store.h"
#include "tests/store/temp_dir.h"

namespace {

using store::SqliteStore;

// The value another connection reads for a key, or "absent"; with mainFile, what the
// database file itself holds, without the log (what a checkpoint has folded in).
std::string FileValue(const std::string& path, const std::string& key, bool mainFile = false) {
  sqlite3* db = nullptr;
  const std::string name = mainFile ? "file:" + path + "?immutable=1" : path;
  sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out = "absent";
  if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(SqliteBatch, ABatchIsOneCommitSeenAtOnceInMemoryAndInTheFileAtItsEnd) {
  TempDir dir;
  auto s = SqliteStore::openFile(dir / "settings.db").store;
  ASSERT_TRUE(s);
  const long before = s->commitCount();
  {
    eng::StoreBatch outer(*s);
    s->SetInt("a", 1);
    {
      eng::StoreBatch inner(*s);  // nested: the outer batch decides
      s->SetString("b", "two");
    }
    s->DeleteKey("c");
    EXPECT_EQ(s->GetInt("a"), 1);
    EXPECT_EQ(s->GetString("b"), "two");
    EXPECT_EQ(FileValue(s->path(), "a"), "absent");
    EXPECT_EQ(FileValue(s->path(), "b"), "absent");
  }
  EXPECT_EQ(FileValue(s->path(), "a"), "1");
  EXPECT_EQ(FileValue(s->path(), "b"), "two");
  EXPECT_EQ(s->commitCount() - before, 1);
  s->SetInt("d", 4);  // out of a batch, each write is its own commit
  EXPECT_EQ(s->commitCount() - before, 2);
  EXPECT_EQ(FileValue(s->path(), "d"), "4");
}

// Two components that save on pause and quit, as the columns do.
struct Saver : eng::Component {
  std::string key;
  void OnApplicationPause(bool paused) override {
    for (int i = 0; i < 5; ++i) world().store().SetInt(key + std::to_string(i), paused ? 1 : 0);
  }
  void OnApplicationQuit() override { world().store().SetInt(key + "quit", 1); }
};

TEST(SqliteBatch, PauseAndQuitSaveInOneTransactionAndFoldTheLogAfter) {
  TempDir dir;
  auto owned = SqliteStore::open(dir.path(), {});
  auto* s = dynamic_cast<SqliteStore*>(owned.get());
  ASSERT_NE(s, nullptr);
  eng::World w;
  w.setStore(owned);
  for (const char* k : {"left_", "right_"}) w.create(k)->addComponent<Saver>()->key = k;
  w.frame();
  s->SetInt("score", 8);  // a write of play, left in the log
  EXPECT_EQ(FileValue(s->path(), "score"), "8");
  EXPECT_EQ(FileValue(s->path(), "score", /*mainFile=*/true), "absent");

  long before = s->commitCount();
  w.applicationPause(true);
  EXPECT_EQ(s->commitCount() - before, 1);  // ten keys, one commit
  EXPECT_EQ(FileValue(s->path(), "score", true), "8");  // checkpointed at the pause
  EXPECT_EQ(FileValue(s->path(), "right_4", true), "1");

  before = s->commitCount();
  w.applicationPause(false);
  EXPECT_EQ(s->commitCount() - before, 1);
  EXPECT_EQ(FileValue(s->path(), "right_4", true), "1");  // no checkpoint on the way back
  w.applicationQuit();
  EXPECT_EQ(FileValue(s->path(), "left_quit", true), "1");
  EXPECT_EQ(FileValue(s->path(), "right_4", true), "0");
}

TEST(SqliteBatch, AKilledProcessKeepsEveryBatchItCommittedWhole) {
  // A child writes batches of three keys (and "last") and reports each one after its
  // commit; it is killed right after a report, in the middle of whatever comes next.
  for (int stopAfter : {1, 2, 5, 13, 40, 120}) {
    SCOPED_TRACE(stopAfter);
    TempDir dir;
    const std::string path = dir / "settings.db";
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFd[0]);
      auto s = SqliteStore::openFile(path).store;
      for (int k = 1; s; ++k) {
        s->BeginBatch();
        for (const char* part : {"a_", "b_", "c_"}) s->SetInt(part + std::to_string(k), k);
        s->SetInt("last", k);
        s->EndBatch();
        if (k % 7 == 0) s->Checkpoint();
        if (write(pipeFd[1], &k, sizeof k) != sizeof k) break;
      }
      _exit(0);
    }
    close(pipeFd[1]);
    int reported = 0;
    while (reported < stopAfter && read(pipeFd[0], &reported, sizeof reported) == sizeof reported) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFd[0]);
    ASSERT_GE(reported, stopAfter);

    auto s = SqliteStore::openFile(path).store;
    ASSERT_TRUE(s);
    const int last = s->GetInt("last", 0);
    EXPECT_GE(last, reported);
    for (int k = 1; k <= last; ++k)
      for (const char* part : {"a_", "b_", "c_"}) EXPECT_EQ(s->GetInt(part + std::to_string(k), 0), k) << part << k;
    // the batch after the last one is wholly absent
    for (const char* part : {"a_", "b_", "c_"}) EXPECT_FALSE(s->HasKey(part + std::to_string(last + 1))) << part;
  }
}

}  // namespace
