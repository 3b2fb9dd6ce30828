#include "platform/sdl/frame.h"

#include <SDL.h>

#include <algorithm>

#include "engine/world.h"
#include "platform/sdl/renderer.h"

namespace sdl {

bool FrameStep::longSince(uint64_t began) const {
  if (splitPassAfterMs <= 0) return false;
  const double ms = static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  return ms > splitPassAfterMs;
}

FrameStep::Result FrameStep::run(double dt, bool repaint, bool show) {
  Result res;
  // the rest of a pass split after a long part: at once
  auto later = [&](Part part) {
    next_ = part;
    res.idle = 0;
    return res;
  };
  repaintOwed_ = repaintOwed_ || repaint;
  uint64_t began = SDL_GetPerformanceCounter();
  if (next_ == Part::Step) {
    w_.step(dt);
    owed_ = owed_ || w_.visibleChange() || repaintOwed_;
    if (show && owed_ && longSince(began)) return later(Part::Draw);
    next_ = Part::Draw;
  }
  if (next_ == Part::Draw) {
    began = SDL_GetPerformanceCounter();
    if (show && owed_) {
      if (draw_.draw(w_, repaintOwed_)) {
        if (present) present();
        else SDL_RenderPresent(out_);
        res.presented = true;
      }
      owed_ = false;
      repaintOwed_ = false;
      if (w_.sceneLoadPending() && longSince(began)) return later(Part::End);
    }
  }
  next_ = Part::Step;
  // Whatever moves asks for its next frame (a tween or a routine running, an Update's
  // wantFrameIn): a frame that drew does not call for another one by itself.
  res.idle = w_.nextDue();
  w_.endFrame();
  // the host may sleep until then: the next step counts the wait whole
  w_.allowLongStep(res.idle);
  return res;
}

double FramePacer::waitForNextPass() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
  double t = now();
  if (next_ < 0 || t > next_ + period_) next_ = t;  // first pass, or far behind: start afresh
  if (t < next_) {
    // whole milliseconds, rounded up; an early wake-up would cost a spin
    SDL_Delay(static_cast<Uint32>((next_ - t) * 1000 + 0.999));
    t = now();
  }
  next_ += period_;  // a late pass leaves the next one less to wait: 60 a second on average
  return t;
}

}  // namespace sdl
