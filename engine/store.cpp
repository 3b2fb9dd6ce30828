/*
 * Keeps settings in memory as an ordered map from key to a value of one of several kinds. Reads go
 * through find, which checks the kind as well as the key, and writes go through put, so a key
 * holds one value whose kind is that of the last write.
 */
#include "engine/store.h"

#include <utility>

namespace eng {

namespace {

using Values = std::map<std::string, StoreValue, std::less<>>;

// The value under `key` when it holds a T, else null.
template <typename T>
const T* find(const Values& values, std::string_view key) {
  auto it = values.find(key);
  // get_if gives null for another kind, so an int read through GetFloat yields the default and is
  // not converted.
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Stores `v` under `key`, replacing whatever kind was there.
void put(Values& values, std::string_view key, StoreValue v) {
  auto it = values.find(key);
  if (it == values.end()) {
    // Only a new key needs an owned string; the transparent comparator looks up the view directly.
    values.emplace(std::string(key), std::move(v));
  } else {
    it->second = std::move(v);
  }
}

}  // namespace

int MemoryStore::GetInt(std::string_view key, int def) {
  const int* v = find<int>(values_, key);
  // Testing the pointer, not the value, lets a stored 0 win over def.
  return v ? *v : def;
}

float MemoryStore::GetFloat(std::string_view key, float def) {
  const float* v = find<float>(values_, key);
  return v ? *v : def;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view def) {
  const std::string* v = find<std::string>(values_, key);
  return v ? *v : std::string(def);
}

void MemoryStore::SetInt(std::string_view key, int v) { put(values_, key, v); }

void MemoryStore::SetFloat(std::string_view key, float v) { put(values_, key, v); }

void MemoryStore::SetString(std::string_view key, std::string_view v) {
  // Copies the characters, so the caller's buffer need not outlive the call.
  put(values_, key, std::string(v));
}

// True for a value of any kind, so a typed read of the same key may still return its default.
bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<std::pair<std::string, StoreValue>> MemoryStore::Entries() {
  // A copy in key order, unaffected by later writes.
  return {values_.begin(), values_.end()};
}

}  // namespace eng
