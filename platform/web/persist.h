// The data folder of the browser build: an in-memory folder that the page copies to
// and from IndexedDB. Loaded before main() (see pre.js); written back after the store
// commits a change, at most every kMinInterval seconds, and at once when the page is
// hidden or closed, or when a batch of writes (a merge's score and best block, a
// claim, a payment) has been committed, so that a page killed right after it keeps it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store.h"

namespace web {

// Decides when the folder is written back; the copying itself is `start`'s business.
class Persist {
 public:
  static constexpr double kMinInterval = 0.25;  // seconds between two write-backs
  static constexpr double kRetryInterval = 5;   // after one that failed (storage full, private mode)
  // `start` begins one write-back; the page calls finished() when it is done.
  explicit Persist(std::function<void()> start) : start_(std::move(start)) {}

  // Something in the folder changed (a committed store write, an analytics line).
  void markDirty() { dirty_ = true; }
  // A change that must not wait for the interval: the write-back starts now, in the
  // middle of the frame, so that the browser's storage works while the frame ends
  // (when one is in flight it starts as that one ends; after a failure it waits for the
  // retry).
  void markUrgent();
  // Called every frame and from timers with the page's clock in seconds.
  void tick(double now);
  // Writes back now if anything changed (page hidden or closing), even if one ran lately.
  void flush(double now);
  // The running write-back ended; `ok` false when it did not reach IndexedDB (the
  // changes are written again with the next one).
  void finished(bool ok);
  bool dirty() const { return dirty_; }
  bool running() const { return running_; }
  int writeBacks() const { return writeBacks_; }
  // Seconds from `now` until a pending write-back is due; negative when none is pending.
  double dueIn(double now) const;

 private:
  void begin(double now);
  std::function<void()> start_;
  // The wait before the next write-back may start.
  double interval() const;
  bool dirty_ = false, running_ = false, again_ = false, failed_ = false, urgent_ = false;
  double last_ = -1e9;
  double clock_ = 0;  // the page's clock at the latest tick or flush
  int writeBacks_ = 0;
};

// A store that tells `persist` about every write (write-backs run between frames, when
// every batch of writes has been committed); batches and checkpoints go to `inner`.
class NotifyingStore : public eng::SettingsStore {
 public:
  NotifyingStore(std::shared_ptr<eng::SettingsStore> inner, Persist& persist)
      : inner_(std::move(inner)), persist_(persist) {}

  int GetInt(std::string_view key, int def = 0) override { return inner_->GetInt(key, def); }
  float GetFloat(std::string_view key, float def = 0) override { return inner_->GetFloat(key, def); }
  std::string GetString(std::string_view key, std::string_view def = "") override {
    return inner_->GetString(key, def);
  }
  void SetInt(std::string_view key, int v) override {
    inner_->SetInt(key, v);
    wrote();
  }
  void SetFloat(std::string_view key, float v) override {
    inner_->SetFloat(key, v);
    wrote();
  }
  void SetString(std::string_view key, std::string_view v) override {
    inner_->SetString(key, v);
    wrote();
  }
  bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override {
    inner_->DeleteKey(key);
    wrote();
  }
  std::vector<std::pair<std::string, eng::StoreValue>> Entries() override { return inner_->Entries(); }
  void BeginBatch() override {
    if (depth_++ == 0) batchWrote_ = false;
    inner_->BeginBatch();
  }
  // A batch that wrote anything is written back at once.
  void EndBatch() override {
    inner_->EndBatch();
    if (depth_ > 0 && --depth_ == 0 && batchWrote_) {
      if (held_) heldUrgent_ = true;
      else persist_.markUrgent();
    }
  }
  void Checkpoint() override { inner_->Checkpoint(); }

  // Holds the commits: what is written from now on is one transaction of the store
  // inside, committed by releaseCommits (the page: a frame's writes, right after the
  // frame). The write-back copies the committed file, so it hears of those writes only
  // then, as it would have heard of them one by one (and of a batch's at once).
  void holdCommits() {
    if (held_) return;
    held_ = true;
    heldWrote_ = heldUrgent_ = false;
    inner_->BeginBatch();
  }
  void releaseCommits() {
    if (!held_) return;
    held_ = false;
    inner_->EndBatch();
    if (heldWrote_) persist_.markDirty();
    if (heldUrgent_) persist_.markUrgent();
  }
  // Held writes wait for releaseCommits.
  bool holdsWrites() const { return held_ && heldWrote_; }

 private:
  void wrote() {
    if (held_) heldWrote_ = true;
    else persist_.markDirty();
    batchWrote_ = true;
  }
  std::shared_ptr<eng::SettingsStore> inner_;
  Persist& persist_;
  int depth_ = 0;
  bool batchWrote_ = false;
  bool held_ = false, heldWrote_ = false, heldUrgent_ = false;
};

}  // namespace web
