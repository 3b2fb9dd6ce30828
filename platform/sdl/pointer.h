// Mouse and touch events as the world's one primary pointer: the first finger down
// (or the left mouse button) owns it until it is lifted; others are ignored.
#pragma once
#include <SDL.h>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/world.h"

namespace sdl {

// Turns mouse and touch events into the world's one primary pointer.
class PointerRouter {
 public:
  explicit PointerRouter(eng::World& w) : feed_(w.pointerFeed()) {}

  // Window points and normalised touch positions become output pixels by these factors.
  void setScale(float pointsToPixelsX, float pointsToPixelsY, int outW, int outH) {
    sx_ = pointsToPixelsX, sy_ = pointsToPixelsY, outW_ = outW, outH_ = outH;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
        mouse_ = true;
        feed_.press(mousePoint(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_) break;
        mouse_ = false;
        feed_.release(mousePoint(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
        feed_.move(mousePoint(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ || mouse_) break;
        finger_ = true;
        fingerId_ = e.tfinger.fingerId;
        feed_.press(touchPoint(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (!ownFinger(e)) break;
        feed_.move(touchPoint(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (!ownFinger(e)) break;
        finger_ = false;
        feed_.release(touchPoint(e.tfinger.x, e.tfinger.y));
        break;
      default:
        break;
    }
  }

  // The window lost the input focus or the page was hidden: whatever is held is let
  // go, and what it was doing is dropped.
  void cancel() {
    mouse_ = finger_ = false;
    feed_.cancel();
  }

  // The system took this finger away (a page's touchcancel, which the page keeps from
  // SDL: SDL would report it as a plain lift; one that comes anyway finds no finger held).
  void cancelTouch(SDL_FingerID id) {
    if (!finger_ || fingerId_ != id) return;
    finger_ = false;
    feed_.cancel();
  }

 private:
  bool ownFinger(const SDL_Event& e) const {
    return finger_ && e.tfinger.touchId != SDL_MOUSE_TOUCHID && e.tfinger.fingerId == fingerId_;
  }
  eng::Vec2 mousePoint(int x, int y) const { return {x * sx_, y * sy_}; }
  eng::Vec2 touchPoint(float x, float y) const { return {x * outW_, y * outH_}; }

  eng::PointerFeed& feed_;
  float sx_ = 1, sy_ = 1;
  int outW_ = 1, outH_ = 1;
  bool mouse_ = false, finger_ = false;
  SDL_FingerID fingerId_ = 0;
};

}  // namespace sdl
