#include "platform/web/persist.h"

namespace web {

double Persist::interval() const { return failed_ ? kRetryInterval : urgent_ ? 0 : kMinInterval; }

void Persist::tick(double now) {
  clock_ = now;
  if (dirty_ && !running_ && now - last_ >= interval()) begin(now);
}

void Persist::markUrgent() {
  dirty_ = urgent_ = true;
  if (!running_ && !failed_) begin(clock_);
}

void Persist::flush(double now) {
  clock_ = now;
  if (!dirty_) return;
  if (running_) again_ = true;  // the copy in flight may predate the change
  else begin(now);
}

void Persist::finished(bool ok) {
  running_ = false;
  failed_ = !ok;
  if (!ok) dirty_ = true;
  // A flush, or a batch committed while the copy was in flight, follows it at once.
  if (again_ || (ok && urgent_ && dirty_)) {
    const double at = again_ ? last_ : clock_;
    again_ = false;
    begin(at);
  }
}

double Persist::dueIn(double now) const {
  if (!dirty_) return -1;
  double wait = last_ + interval() - now;
  return wait > 0 ? wait : 0;
}

void Persist::begin(double now) {
  dirty_ = urgent_ = false;
  running_ = true;
  last_ = now;
  ++writeBacks_;
  start_();
}

}  // namespace web
