/*
 * Reads, writes and sums the game's stored integers, with Clamp as the gate they pass. Get repairs
 * the store as it reads, Set clamps before it stores, and Add chains the two. HealAll walks a
 * table of ranges, then settles a leftover power-up payment through RefundPowerUp.
 */
#include "core/stored_values.h"

#include <algorithm>
#include <string>

namespace stored {

namespace {

// HealAll visits what is listed here, so a range added to the header must be added here too.
constexpr const IntRange* kAll[] = {&highestBaseID, &baseId_Incremental, &scoreMultipler, &totalGems,
                                    &coins,         &levelno,            &dailyStreak};

}  // namespace

int Clamp(const IntRange& r, int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, r.lo, r.hi)); }

int Get(eng::World& w, const IntRange& r) {
  eng::SettingsStore& s = w.store();
  const int v = s.GetInt(r.key, r.def);
  const int in = Clamp(r, v);
  if (in != v) {
    w.warn("settings: the stored " + std::string(r.key) + " " + std::to_string(v) + " is outside " +
          std::to_string(r.lo) + " to " + std::to_string(r.hi) + "; it is now " + std::to_string(in));
    s.SetInt(r.key, in);
  }
  return in;
}

int Set(eng::World& w, const IntRange& r, int64_t v) {
  const int in = Clamp(r, v);
  w.store().SetInt(r.key, in);
  return in;
}

// The sum is made in 64 bits: INT_MAX gems plus 5 saturates at INT_MAX instead of wrapping.
int Add(eng::World& w, const IntRange& r, int64_t delta) { return Set(w, r, Get(w, r) + delta); }

bool RefundPowerUp(eng::World& w) {
  eng::SettingsStore& s = w.store();
  if (!s.HasKey(keys::powerUpPaid)) return false;
  const int paid = std::max(0, s.GetInt(keys::powerUpPaid, 0));
  // Were the gems saved without the removal, the next start would pay them again.
  eng::StoreBatch batch(s);
  Add(w, totalGems, paid);
  s.DeleteKey(keys::powerUpPaid);
  return true;
}

void HealAll(eng::World& w) {
  eng::StoreBatch batch(w.store());
  for (const IntRange* r : kAll)
    if (w.store().HasKey(r->key)) Get(w, *r);
  if (w.store().HasKey(keys::powerUpPaid)) {
    // Read before the refund, which deletes the record.
    const int paid = w.store().GetInt(keys::powerUpPaid, 0);
    RefundPowerUp(w);
    w.log("A power-up paid for and not used gave back its " + std::to_string(paid) + " gems");
  }
}

}  // namespace stored
