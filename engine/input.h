// The primary pointer (first finger or the mouse), as seen by one frame.
#pragma once
#include <functional>
#include <string>

#include "engine/math.h"

namespace eng {

struct Pointer {
  bool down = false;      // went down this frame
  bool up = false;        // was released this frame
  bool held = false;      // is down now
  bool cancelled = false; // the release this frame was a cancel: the system took the touch
  Vec2 position;          // window pixels, origin top-left
  int presses = 0;        // totals since start, for tests and dumps
  int releases = 0;
  int moves = 0;
};

// What reaches a world from outside between frames, and the start of each frame with
// its time step: what a recording of a session needs (World::setInputTap).
struct InputEvent {
  enum class Kind { Press, Move, Release, Cancel, Back, Text, Backspace, Pause, Resume, Frame };
  Kind kind = Kind::Frame;
  Vec2 at;           // press, move
  std::string text;  // text
  double dt = 0;     // frame: the time step it was given
};
using InputTap = std::function<void(const InputEvent&)>;

// Collects pointer events between frames; World::step applies them at frame start.
class PointerFeed {
 public:
  void press(Vec2 p);
  void move(Vec2 p);
  void release();
  void release(Vec2 p) { move(p); release(); }
  // The system took the touch away (a gesture, a lost focus): the pointer is let go
  // where it is, and nothing it was doing completes (no click, no merge).
  void cancel();
  // Latches the collected events into `out` for the coming frame.
  void apply(Pointer& out);
  bool held() const { return held_; }
  // Hears every call above as it comes (nothing when empty).
  InputTap tap;

 private:
  bool pressed_ = false, released_ = false, held_ = false, moved_ = false, cancelled_ = false;
  int moveCount_ = 0;
  Vec2 pos_;
};

}  // namespace eng
