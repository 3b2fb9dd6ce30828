// When the browser build writes its data folder back to IndexedDB.
#include "platform/web/persist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One event of the page at a time on its clock: a committed change, a frame's tick,
// the page hiding (flush), the write-back in flight ending well or failing.
struct Step {
  double at;
  enum What { Change, Urgent, Tick, Flush, Done, Failed } what;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  int writeBacks;   // started in all
  bool dirtyAtEnd;  // a change still waits
};

class PersistTiming : public testing::TestWithParam<Case> {};

TEST_P(PersistTiming, WritesBackAsOftenAsItShould) {
  int started = 0;
  web::Persist p([&started] { ++started; });
  for (const Step& s : GetParam().steps) {
    switch (s.what) {
      case Step::Change: p.markDirty(); break;
      case Step::Urgent: p.markUrgent(); break;
      case Step::Tick: p.tick(s.at); break;
      case Step::Flush: p.flush(s.at); break;
      case Step::Done: p.finished(true); break;
      case Step::Failed: p.finished(false); break;
    }
  }
  EXPECT_EQ(started, GetParam().writeBacks);
  EXPECT_EQ(p.writeBacks(), started);
  EXPECT_EQ(p.dirty(), GetParam().dirtyAtEnd);
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Cases, PersistTiming,
    testing::Values(
        Case{"NothingChangedNothingWritten", {{0, S::Tick}, {1, S::Tick}, {2, S::Flush}}, 0, false},
        Case{"OneChangeOneWriteBack", {{0, S::Change}, {0, S::Tick}, {0.1, S::Done}, {1, S::Tick}}, 1, false},
        // changes within the interval wait for it and then go together
        Case{"ChangesCoalesce",
             {{0, S::Change}, {0, S::Tick}, {0.05, S::Done}, {0.1, S::Change}, {0.1, S::Tick}, {0.2, S::Change},
              {0.2, S::Tick}, {0.24, S::Tick}, {0.25, S::Tick}, {0.3, S::Done}, {0.3, S::Tick}},
             2, false},
        // no second copy starts while one is in flight, whatever the clock says
        Case{"OneAtATime", {{0, S::Change}, {0, S::Tick}, {0.5, S::Change}, {0.5, S::Tick}, {1, S::Tick}}, 1, true},
        // hiding the page writes at once, even right after a write-back
        Case{"FlushSkipsTheInterval", {{0, S::Change}, {0, S::Tick}, {0.01, S::Done}, {0.02, S::Change},
                                       {0.02, S::Flush}}, 2, false},
        // a flush during a write-back runs another one when it ends: the copy in flight
        // may have been taken before the change
        Case{"FlushDuringACopyFollowsIt", {{0, S::Change}, {0, S::Tick}, {0.01, S::Change}, {0.01, S::Flush},
                                           {0.05, S::Done}}, 2, false},
        // a write-back that failed is tried again, after a longer wait
        Case{"FailureIsRetried", {{0, S::Change}, {0, S::Tick}, {0.1, S::Failed}, {0.25, S::Tick},
                                  {4.9, S::Tick}, {5, S::Tick}, {5.1, S::Done}}, 2, false},
        // a committed batch (a merge) goes at once, inside the interval, but never
        // beside a copy in flight (it starts as that one ends) nor before a failed
        // one's retry is due
        Case{"ABatchGoesAtOnce", {{0, S::Change}, {0, S::Tick}, {0.02, S::Done}, {0.03, S::Urgent},
                                  {0.04, S::Urgent}, {0.04, S::Tick}, {0.05, S::Done}, {0.06, S::Done},
                                  {0.07, S::Tick}},
             3, false},
        Case{"ABatchWaitsForAFailedRetry", {{0, S::Change}, {0, S::Tick}, {0.1, S::Failed}, {0.2, S::Urgent},
                                            {0.2, S::Tick}, {5, S::Tick}},
             2, false},
        // and once one succeeds, the short interval is back
        Case{"SuccessEndsTheLongWait", {{0, S::Change}, {0, S::Tick}, {0.1, S::Failed}, {5, S::Tick},
                                        {5.1, S::Done}, {5.2, S::Change}, {5.25, S::Tick}}, 3, false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(PersistTiming, DueInSaysWhenAPendingChangeGoes) {
  web::Persist p([] {});
  EXPECT_LT(p.dueIn(0), 0);  // nothing pending
  p.markDirty();
  EXPECT_EQ(p.dueIn(0), 0);  // never written: at once
  p.tick(0);
  p.finished(true);
  p.markDirty();
  EXPECT_NEAR(p.dueIn(0.1), web::Persist::kMinInterval - 0.1, 1e-9);
  EXPECT_EQ(p.dueIn(1), 0);
}

TEST(NotifyingStore, WritesMarkTheFolderChangedAndReadsDoNot) {
  web::Persist p([] {});
  auto inner = std::make_shared<eng::MemoryStore>();
  web::NotifyingStore s(inner, p);
  s.GetInt("score", 3);
  s.GetString("name");
  s.HasKey("score");
  s.Entries();
  EXPECT_FALSE(p.dirty());
  using Write = void (*)(web::NotifyingStore&);
  const Write writes[] = {[](web::NotifyingStore& x) { x.SetInt("a", 1); },
                          [](web::NotifyingStore& x) { x.SetFloat("b", 2.5f); },
                          [](web::NotifyingStore& x) { x.SetString("c", "x"); },
                          [](web::NotifyingStore& x) { x.DeleteKey("a"); }};
  for (Write w : writes) {
    p.tick(100.0 * p.writeBacks());
    p.finished(true);
    ASSERT_FALSE(p.dirty());
    w(s);
    EXPECT_TRUE(p.dirty());
  }
  EXPECT_EQ(inner->GetFloat("b"), 2.5f);
  EXPECT_EQ(inner->GetString("c"), "x");
  EXPECT_FALSE(inner->HasKey("a"));
}

TEST(NotifyingStore, BatchesAndCheckpointsReachTheStoreInside) {
  struct Counting : eng::MemoryStore {
    int begins = 0, ends = 0, checkpoints = 0;
    void BeginBatch() override { ++begins; }
    void EndBatch() override { ++ends; }
    void Checkpoint() override { ++checkpoints; }
  };
  web::Persist p([] {});
  auto inner = std::make_shared<Counting>();
  web::NotifyingStore s(inner, p);
  {
    eng::StoreBatch batch(s);
    s.SetInt("a", 1);
  }
  s.Checkpoint();
  EXPECT_EQ(inner->begins, 1);
  EXPECT_EQ(inner->ends, 1);
  EXPECT_EQ(inner->checkpoints, 1);
  // The batch wrote: its write-back began at its end, before any tick, not after the
  // interval; a batch that wrote nothing asks for none.
  EXPECT_TRUE(p.running());
  p.finished(true);
  s.SetInt("b", 2);  // a write on its own waits for the tick
  EXPECT_FALSE(p.running());
  p.tick(1);
  p.finished(true);
  { eng::StoreBatch batch(s); }
  EXPECT_FALSE(p.dirty());
  EXPECT_FALSE(p.running());
  EXPECT_EQ(p.writeBacks(), 2);
}

TEST(NotifyingStore, HeldWritesReachTheWriteBackWhenCommitted) {
  // The write-back copies the committed file: held writes (a frame's) must not start
  // one, nor mark the folder changed, before they are committed.
  struct Counting : eng::MemoryStore {
    int begins = 0, ends = 0;
    void BeginBatch() override { ++begins; }
    void EndBatch() override { ++ends; }
  };
  web::Persist p([] {});
  auto inner = std::make_shared<Counting>();
  web::NotifyingStore s(inner, p);
  struct Case {
    const char* what;
    bool batch;  // the writes are a batch of their own (a merge's score and best)
  };
  for (Case c : {Case{"a write on its own", false}, Case{"a batch", true}}) {
    SCOPED_TRACE(c.what);
    const int writeBacks = p.writeBacks();
    s.holdCommits();
    EXPECT_FALSE(s.holdsWrites());
    if (c.batch) {
      eng::StoreBatch batch(s);
      s.SetInt("score", 8);
    } else {
      s.SetInt("score", 4);
    }
    EXPECT_TRUE(s.holdsWrites());
    p.tick(1000.0 * (writeBacks + 1));  // long past the interval
    EXPECT_FALSE(p.dirty());
    EXPECT_FALSE(p.running());
    EXPECT_EQ(inner->ends, inner->begins - 1);  // the transaction is still open
    s.releaseCommits();
    EXPECT_FALSE(s.holdsWrites());
    EXPECT_EQ(inner->ends, inner->begins);
    // then as without the hold: a batch's write-back begins at once, a lone write's at the tick
    EXPECT_EQ(p.running(), c.batch);
    if (!c.batch) {
      EXPECT_TRUE(p.dirty());
      p.tick(1000.0 * (writeBacks + 2));
    }
    EXPECT_TRUE(p.running());
    p.finished(true);
  }
  // a hold with nothing written commits nothing to write back
  s.holdCommits();
  s.releaseCommits();
  EXPECT_FALSE(p.dirty());
}

}  // namespace
