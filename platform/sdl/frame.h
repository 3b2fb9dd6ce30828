// One pass of the game's main loop, the same for the desktop window and for a
// browser's animation frame: the world steps, the frame is drawn and presented only
// when something visible changed, the frame ends. The caller paces the passes.
#pragma once

#include <cstdint>
#include <functional>

struct SDL_Renderer;

namespace eng {
class World;
}

namespace sdl {

class Renderer;

class FrameStep {
 public:
  // Neither is owned; both outlive the stepper.
  FrameStep(eng::World& w, Renderer& draw, SDL_Renderer* out) : w_(w), draw_(draw), out_(out) {}

  struct Result {
    bool presented = false;  // a new picture went to the screen
    double idle = 0;         // seconds until the world next wants a frame (0: at once)
  };
  // Steps the world by dt seconds, draws and presents if anything visible changed (or
  // when `repaint`: the screen lost its picture), and ends the frame. `show` false (a
  // hidden or minimised window) steps without drawing.
  Result run(double dt, bool repaint, bool show = true);

  // A pass is three parts: the step, the drawing and the frame's end (which loads a
  // scene asked for). When one took longer than this many milliseconds, the rest of the
  // pass waits for the next one, asked for at once, so that no task gets long; the
  // world's clock stands still meanwhile (0: a pass is never split). For a start-up in
  // short tasks, whose first passes build whole scenes.
  double splitPassAfterMs = 0;
  // How a drawn frame reaches the screen; SDL_RenderPresent when empty.
  std::function<void()> present;

 private:
  enum class Part { Step, Draw, End };
  bool longSince(uint64_t began) const;
  eng::World& w_;
  Renderer& draw_;
  SDL_Renderer* out_;
  bool owed_ = true;          // a change happened while nothing was shown
  bool repaintOwed_ = false;  // and the screen had lost its picture
  Part next_ = Part::Step;    // where the pass goes on
};

// Keeps the passes of a loop at most `hz` a second, from the real clock: a present
// that returns at once (no working vsync, whatever the renderer says) still waits.
class FramePacer {
 public:
  explicit FramePacer(double hz = 60) : period_(1.0 / hz) {}
  // Waits until a period has passed since the last pass began; returns the time now.
  double waitForNextPass();
  double period() const { return period_; }

 private:
  double period_;
  double next_ = -1;  // when the next pass may begin, seconds on the performance counter
};

}  // namespace sdl
