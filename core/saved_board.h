// The board in play, kept across launches: each column's blocks (their baseId, bottom
// first) under its column keys, how many under its count key, and the "savedBoard" mark
// once a board is written. The next game scene builds that board instead of a fresh
// one; a restart, a new board and a finished level clear the mark.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store.h"
#include "engine/world.h"

namespace saved_board {

using Columns = std::vector<std::vector<int>>;

// Writes one column's blocks under its keys and marks the board saved. Callers write
// every column in one store batch (the world batches the pause and quit handlers).
void WriteColumn(eng::SettingsStore& store, std::string_view column, const std::vector<int>& ids);

// The saved board of these columns (each holding at most `capacity` blocks), or
// nothing when none is saved. One that cannot be read (a count out of range, a block
// missing or not a block the game has) is set aside: logged once as a warning, its
// mark cleared, and nothing returned, so a fresh board starts.
std::optional<Columns> Read(eng::World& w, const std::vector<std::string>& columns, int capacity);

// Forgets the saved board: the next game scene starts fresh.
void Clear(eng::SettingsStore& store);

}  // namespace saved_board
