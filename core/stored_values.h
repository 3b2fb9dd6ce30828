// The numbers the game keeps in the store, each with the range the game can use.
//
// Every read brings the value into its range before anyone does arithmetic with it. A
// stored value outside the range is logged and replaced in the store by the nearest end
// of the range, so a damaged or hand-edited store heals (and is logged once) instead of
// starting over. Writes and sums go through the same range and saturate at its ends.
#pragma once
#include <climits>
#include <cstdint>
#include <string_view>

#include "core/keys.h"
#include "engine/world.h"

namespace stored {

// The highest frontId a block can have: 2^1023 is the largest power of two a double holds.
inline constexpr int kMaxFrontId = 1023;

struct IntRange {
  std::string_view key;
  int def;  // the default at each read
  int lo;   // the smallest value the game can use
  int hi;   // the largest
};

// The best block's exponent H: at least 1, so the spawn window [L, L + H) holds a block.
inline constexpr IntRange highestBaseID{keys::highestBaseID, 4, 1, kMaxFrontId};
// The spawn window's low end L: a block index, with room for one block below kMaxFrontId.
inline constexpr IntRange baseId_Incremental{keys::baseId_Incremental, 0, 0, kMaxFrontId - 1};
inline constexpr IntRange scoreMultipler{keys::scoreMultipler, 1, 1, INT_MAX};
inline constexpr IntRange totalGems{keys::totalGems, 0, 0, INT_MAX};
inline constexpr IntRange coins{keys::coins, 0, 0, INT_MAX};
// Completed levels; the level shown is this + 1, which must still be an int.
inline constexpr IntRange levelno{keys::levelno, 0, 0, INT_MAX - 1};
// The day of the week's gift last claimed, 1..7 (0 before the first claim).
inline constexpr IntRange dailyStreak{keys::dailyStreak, 0, 0, 7};

// `v` brought into the range.
int Clamp(const IntRange& r, int64_t v);
// The stored value in range; one out of range is logged and replaced in the store.
int Get(eng::World& w, const IntRange& r);
// Stores `v` brought into the range and returns what was stored.
int Set(eng::World& w, const IntRange& r, int64_t v);
// Adds `delta` to the stored value, saturating at the range's ends; returns the new value.
int Add(eng::World& w, const IntRange& r, int64_t delta);
// Brings every number above that is present in the store into range, and gives back
// the gems of a power-up paid for and never used (the game was killed in its mode);
// run at start.
void HealAll(eng::World& w);
// Gives back the gems of a power-up paid for and not used, if any, in one transaction
// with the removal of the record; true when there was one.
bool RefundPowerUp(eng::World& w);

}  // namespace stored
