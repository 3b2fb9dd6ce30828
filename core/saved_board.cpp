/*
 * Stores a board as one count and a run of block ids per column, with a single mark that says
 * whether any of it counts. Reading checks the mark first, then every count and id, and gives back
 * a whole board or nothing.
 */
#include "core/saved_board.h"

#include "core/keys.h"
#include "core/stored_values.h"

namespace saved_board {

void WriteColumn(eng::SettingsStore& store, std::string_view column, const std::vector<int>& ids) {
  for (size_t i = 0; i < ids.size(); ++i) store.SetInt(keys::ColumnKey(column, static_cast<int>(i)), ids[i]);
  // Keys of a taller earlier column stay stored: after shrinking from 5 blocks to 3, indexes 3 and
  // 4 remain, and this count keeps the reader off them.
  store.SetInt(keys::ColumnCountKey(column), static_cast<int>(ids.size()));
  store.SetInt(keys::savedBoard, 1);
}

std::optional<Columns> Read(eng::World& w, const std::vector<std::string>& columns, int capacity) {
  eng::SettingsStore& store = w.store();
  if (store.GetInt(keys::savedBoard, 0) != 1) return std::nullopt;
  // A value that is absent or of another kind reads as this, which no block has.
  constexpr int kUnreadable = -1;
  Columns board;
  std::string fault;
  for (const std::string& name : columns) {
    int count = store.GetInt(keys::ColumnCountKey(name), kUnreadable);
    if (count < 0 || count > capacity) {
      fault = keys::ColumnCountKey(name) + " holds no block count from 0 to " + std::to_string(capacity);
      break;
    }
    std::vector<int>& ids = board.emplace_back();
    for (int i = 0; i < count && fault.empty(); ++i) {
      int id = store.GetInt(keys::ColumnKey(name, i), kUnreadable);
      if (id < 0 || id >= stored::kMaxFrontId) fault = keys::ColumnKey(name, i) + " holds no block";
      ids.push_back(id);
    }
    if (!fault.empty()) break;
  }
  if (fault.empty()) return board;
  w.warn("The saved board cannot be read (" + fault + "); it is set aside and a fresh board starts");
  // Dropping the mark alone is enough, since the column keys are not read without it.
  store.DeleteKey(keys::savedBoard);
  return std::nullopt;
}

void Clear(eng::SettingsStore& store) {
  if (store.HasKey(keys::savedBoard)) store.DeleteKey(keys::savedBoard);
}

}  // namespace saved_board
