// The settings store: typed values under string keys, with a default at each read.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<int, float, std::string>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // A read of an absent key, or of a key stored under another kind, yields `def`.
  virtual int GetInt(std::string_view key, int def = 0) = 0;
  virtual float GetFloat(std::string_view key, float def = 0) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = "") = 0;
  // Writes are visible to the next read at once.
  virtual void SetInt(std::string_view key, int v) = 0;
  virtual void SetFloat(std::string_view key, float v) = 0;
  virtual void SetString(std::string_view key, std::string_view v) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every key present with its value, sorted by key (for dumps and tests).
  virtual std::vector<std::pair<std::string, StoreValue>> Entries() = 0;
  // Writes between BeginBatch and the matching EndBatch reach permanent storage
  // together, as one transaction, at EndBatch (batches nest; the outermost counts).
  // Reads see every write at once, as always. Use StoreBatch.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // Folds what was written into the main file (a checkpoint); slow, so the game calls
  // it when it goes to the background and when it quits, never inside a frame.
  // Committed writes are safe before and after.
  virtual void Checkpoint() {}
};

// One transaction for the writes made while it lives.
class StoreBatch {
 public:
  explicit StoreBatch(SettingsStore& s) : s_(s) { s_.BeginBatch(); }
  ~StoreBatch() { s_.EndBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  SettingsStore& s_;
};

// A store that lives in memory only (tests, and the fallback when no folder is writable).
class MemoryStore : public SettingsStore {
 public:
  int GetInt(std::string_view key, int def = 0) override;
  float GetFloat(std::string_view key, float def = 0) override;
  std::string GetString(std::string_view key, std::string_view def = "") override;
  void SetInt(std::string_view key, int v) override;
  void SetFloat(std::string_view key, float v) override;
  void SetString(std::string_view key, std::string_view v) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  std::vector<std::pair<std::string, StoreValue>> Entries() override;

 private:
  std::map<std::string, StoreValue, std::less<>> values_;
};

}  // namespace eng
