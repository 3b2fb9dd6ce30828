#include "meta/daily_reward.h"

#include <algorithm>
#include <limits>

#include "core/strings.h"
#include "core/keys.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "ui/script_controller.h"

namespace {
constexpr int kNever = std::numeric_limits<int>::min();
}

int64_t DailyRewardController::SeeToday() { return clock ? clock->Today() : world().platform()->localDay(); }

// Only a claim locks the gift: today must be after the last claimed day, so setting
// the clock back never pays twice, and a clock once seen ahead without a claim
// leaves no trace.
bool DailyRewardController::CanClaim() {
  int64_t today = SeeToday();
  int last = world().store().GetInt(keys::dailyLastClaimDay, kNever);
  return today > last;
}

int DailyRewardController::DayToClaim() {
  int64_t today = SeeToday();
  eng::SettingsStore& s = world().store();
  int last = s.GetInt(keys::dailyLastClaimDay, kNever);
  int streak = s.GetInt(keys::dailyStreak, 0);
  if (last != kNever && today == static_cast<int64_t>(last) + 1 && streak >= 1 && streak < kDays) return streak + 1;
  if (last != kNever && today == last) return streak < 1 ? 1 : streak;  // already claimed today
  return 1;  // first claim, a missed day, or a full week done
}

void DailyRewardController::Claim() {
  if (!CanClaim()) {
    Refresh();
    return;
  }
  int day = DayToClaim();
  int64_t today = SeeToday();
  eng::SettingsStore& s = world().store();
  {
    // The day, the streak and the gems are one transaction: a kill anywhere in the
    // claim leaves it either not made or made and paid.
    eng::StoreBatch batch(s);
    s.SetInt(keys::dailyLastClaimDay, static_cast<int>(today));
    s.SetInt(keys::dailyStreak, day);
    if (EconomyManager* e = EconomyManager::instance.get()) e->SetTotalGems(rewards[day - 1]);
  }
  if (ScriptController* sc = ScriptController::instance.get())
    if (GameTextUpdater* t = sc->textUpdater.get()) t->UpdateGameEconomyText();
  Refresh();
  if (statusText) statusText->text = tr("daily.got", fmt::arg("gems", rewards[day - 1]));
}

void DailyRewardController::Refresh() {
  bool can = CanClaim();
  int day = DayToClaim();
  int streak = world().store().GetInt(keys::dailyStreak, 0);
  // tiles already collected in this streak
  int done = can ? day - 1 : std::clamp(streak, 0, kDays);
  for (int i = 0; i < kDays; ++i) {
    eng::GameObject* tile = dayTiles[i].get();
    if (!tile) continue;
    if (eng::GameObject* mark = tile->find("Done")) mark->setActive(i < done);
    if (eng::GameObject* mark = tile->find("Today")) mark->setActive(can && i == day - 1);
  }
  if (claimButton) claimButton->interactable = can;
  if (claimText) claimText->text = can ? tr("daily.claimGems", fmt::arg("gems", rewards[day - 1])) : tr("daily.claimed");
  if (statusText) statusText->text = can ? tr("daily.ready", fmt::arg("day", day)) : tr("daily.tomorrow");
}
