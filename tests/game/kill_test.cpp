// A game killed (SIGKILL) at any write of a change that spans several keys keeps the
// change whole or not at all: the daily claim, and a power-up's payment, whose gems come
// back at the next start when the mode was never used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "core/keys.h"
#include "economy/economy_manager.h"
#include "meta/daily_reward.h"
#include "platform/store/sqlite_store.h"
#include "tests/game/scene_fixture.h"
#include "tests/store/temp_dir.h"

namespace {

// Passes everything to the store in the file and kills the process at its `at`-th write
// point while armed: before each write and each batch's end, and after each batch's end.
class KillingStore : public eng::SettingsStore {
 public:
  KillingStore(std::shared_ptr<eng::SettingsStore> inner, int at) : inner_(std::move(inner)), at_(at) {}
  bool armed = false;
  void point() {
    if (armed && seen_++ == at_) raise(SIGKILL);
  }
  int GetInt(std::string_view k, int d = 0) override { return inner_->GetInt(k, d); }
  float GetFloat(std::string_view k, float d = 0) override { return inner_->GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d = "") override { return inner_->GetString(k, d); }
  void SetInt(std::string_view k, int v) override { point(), inner_->SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { point(), inner_->SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { point(), inner_->SetString(k, v); }
  bool HasKey(std::string_view k) override { return inner_->HasKey(k); }
  void DeleteKey(std::string_view k) override { point(), inner_->DeleteKey(k); }
  std::vector<std::pair<std::string, eng::StoreValue>> Entries() override { return inner_->Entries(); }
  void BeginBatch() override { inner_->BeginBatch(); }
  void EndBatch() override {
    point();
    inner_->EndBatch();
    point();
  }
  void Checkpoint() override { inner_->Checkpoint(); }

 private:
  std::shared_ptr<eng::SettingsStore> inner_;
  int at_;
  int seen_ = 0;
};

// Runs `act` in a child process with a store on `folder` that dies at write point `at`;
// true when it was killed, false when it finished first (no write point was left).
bool KilledAt(const std::string& folder, int at, const std::function<void(KillingStore&)>& act) {
  pid_t child = fork();
  if (child == 0) {
    auto store = std::make_shared<KillingStore>(store::SqliteStore::open(folder, {}), at);
    act(*store);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::shared_ptr<eng::SettingsStore> Reopen(const std::string& folder) { return store::SqliteStore::open(folder, {}); }

struct FixedDay : DayClock {
  int64_t Today() override { return 20000; }
};

// Runs `act` on a folder that starts with `gems`, killed at its first write point, then
// at its second, and so on until it runs to its end; `check` reads the folder after each
// run. Returns how many runs were killed.
int AtEveryWritePoint(int gems, const std::function<void(KillingStore&)>& act,
                      const std::function<void(const std::string& folder)>& check) {
  for (int at = 0;; ++at) {
    SCOPED_TRACE(at);
    TempDir dir;
    Reopen(dir.path())->SetInt(keys::totalGems, gems);
    const bool died = KilledAt(dir.path(), at, act);
    check(dir.path());
    if (!died) return at;
  }
}

// The store as a world holds it, without owning it.
std::shared_ptr<eng::SettingsStore> Borrowed(KillingStore& s) {
  return std::shared_ptr<eng::SettingsStore>(&s, [](eng::SettingsStore*) {});
}

TEST(Kills, TheDailyClaimIsMadeAndPaidWholeOrNotAtAll) {
  const int killed = AtEveryWritePoint(
      5,
      [](KillingStore& s) {
        eng::World w;
        w.setStore(Borrowed(s));
        w.create("economy")->addComponent<EconomyManager>();
        auto* daily = w.create("daily")->addComponent<DailyRewardController>();
        daily->clock = std::make_shared<FixedDay>();
        s.armed = true;
        daily->Claim();
        s.point();  // and killed right after the claim
      },
      [](const std::string& folder) {
        auto s = Reopen(folder);
        if (s->HasKey(keys::dailyLastClaimDay)) {
          EXPECT_EQ(s->GetInt(keys::dailyLastClaimDay), 20000);
          EXPECT_EQ(s->GetInt(keys::dailyStreak), 1);
          EXPECT_EQ(s->GetInt(keys::totalGems), 25) << "claimed and paid";
        } else {
          EXPECT_FALSE(s->HasKey(keys::dailyStreak));
          EXPECT_EQ(s->GetInt(keys::totalGems), 5) << "not claimed, not paid";
        }
      });
  EXPECT_GE(killed, 4);
}

TEST(Kills, APowerUpPaidForAndNotUsedIsRefundedAtTheNextStart) {
  const int killed = AtEveryWritePoint(
      250,
      [](KillingStore& s) {
        scenetest::Game g(Borrowed(s), true);
        g.driver->wait(0.3);
        g.tap("Canvas/menuPanel/PlayButton");
        g.driver->wait(1.0);
        s.armed = true;
        GameManager::instance->Swappig();
        s.point();  // killed in the mode, paid for and not used
      },
      [](const std::string& folder) {
        {
          auto s = Reopen(folder);
          if (s->HasKey(keys::powerUpPaid)) EXPECT_EQ(s->GetInt(keys::totalGems), 150) << "paid, and recorded as owed";
          else EXPECT_EQ(s->GetInt(keys::totalGems), 250) << "not paid";
        }
        {
          scenetest::Game g(Reopen(folder), true);
          g.driver->wait(0.3);
          EXPECT_EQ(g.world.store().GetInt(keys::totalGems), 250);
          EXPECT_FALSE(g.world.store().HasKey(keys::powerUpPaid));
        }
        EXPECT_EQ(Reopen(folder)->GetInt(keys::totalGems), 250) << "the refund is in the file";
      });
  EXPECT_GE(killed, 3);
}

}  // namespace
