#include "platform/web/persist.h"

namespace web {

void Persist::tick(double now) {
  if (dirty_ && !running_ && now - last_ >= (failed_ ? kRetryInterval : kMinInterval)) begin(now);
}

void Persist::flush(double now) {
  if (!dirty_) return;
  if (running_) again_ = true;  // the copy in flight may predate the change
  else begin(now);
}

void Persist::finished(bool ok) {
  running_ = false;
  failed_ = !ok;
  if (!ok) dirty_ = true;
  if (again_) {
    again_ = false;
    begin(last_);
  }
}

double Persist::dueIn(double now) const {
  if (!dirty_) return -1;
  double wait = last_ + (failed_ ? kRetryInterval : kMinInterval) - now;
  return wait > 0 ? wait : 0;
}

void Persist::begin(double now) {
  dirty_ = false;
  running_ = true;
  last_ = now;
  ++writeBacks_;
  start_();
}

}  // namespace web
