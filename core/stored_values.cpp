#include "core/stored_values.h"

#include <algorithm>
#include <string>

namespace stored {

namespace {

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

int Add(eng::World& w, const IntRange& r, int64_t delta) { return Set(w, r, Get(w, r) + delta); }

void HealAll(eng::World& w) {
  for (const IntRange* r : kAll)
    if (w.store().HasKey(r->key)) Get(w, *r);
}

}  // namespace stored
