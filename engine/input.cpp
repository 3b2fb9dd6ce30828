/*
 * Gathers pointer calls between frames into flags and a move count, which apply copies into the
 * frame's Pointer and then clears. The held state and position outlast the clearing, so one press
 * can span many frames.
 */
#include "engine/input.h"

namespace eng {

void PointerFeed::press(Vec2 p) {
  if (tap) tap({InputEvent::Kind::Press, p, {}, 0});
  pos_ = p;
  if (held_) return;  // a second press without a release is the same press
  held_ = true;
  pressed_ = true;
}

void PointerFeed::move(Vec2 p) {
  if (tap) tap({InputEvent::Kind::Move, p, {}, 0});
  if (!(p == pos_)) {
    pos_ = p;
    moved_ = true;
    ++moveCount_;
  }
}

void PointerFeed::release() {
  if (tap) tap({InputEvent::Kind::Release, {}, {}, 0});
  if (!held_) return;
  held_ = false;
  released_ = true;
}

void PointerFeed::cancel() {
  if (tap) tap({InputEvent::Kind::Cancel, {}, {}, 0});
  if (!held_) return;
  held_ = false;
  released_ = cancelled_ = true;
}

void PointerFeed::apply(Pointer& out) {
  out.down = pressed_;
  out.up = released_;
  out.cancelled = released_ && cancelled_;
  // A press and release between the same two frames still reads as held for one frame.
  out.held = held_ || (pressed_ && released_);
  out.position = pos_;
  if (pressed_) ++out.presses;
  if (released_) ++out.releases;
  out.moves += moveCount_;
  pressed_ = released_ = moved_ = cancelled_ = false;
  moveCount_ = 0;
}

}  // namespace eng
