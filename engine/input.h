// The primary pointer (first finger or the mouse), as seen by one frame.
#pragma once
#include "engine/math.h"

namespace eng {

struct Pointer {
  bool down = false;      // went down this frame
  bool up = false;        // was released this frame
  bool held = false;      // is down now
  Vec2 position;          // window pixels, origin top-left
  int presses = 0;        // totals since start, for tests and dumps
  int releases = 0;
  int moves = 0;
};

// Collects pointer events between frames; World::step applies them at frame start.
class PointerFeed {
 public:
  void press(Vec2 p);
  void move(Vec2 p);
  void release();
  void release(Vec2 p) { move(p); release(); }
  // Latches the collected events into `out` for the coming frame.
  void apply(Pointer& out);
  bool held() const { return held_; }

 private:
  bool pressed_ = false, released_ = false, held_ = false, moved_ = false;
  int moveCount_ = 0;
  Vec2 pos_;
};

}  // namespace eng
