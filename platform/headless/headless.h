// Runs a world without a display: SDL's dummy video and audio drivers, a software
// renderer over a memory surface, a fixed frame time of 1/60 s, a scripted pointer
// and PNG capture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/math.h"
#include "platform/sdl/renderer.h"

namespace eng {
class World;
}

namespace headless {

class Driver {
 public:
  static constexpr double kFrameTime = 1.0 / 60.0;

  Driver(eng::World& w, int width = 540, int height = 960);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // One frame: step the world by `dt` (1/60 s), draw it, end the frame.
  void frame(double dt = kFrameTime);
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs frames until `seconds` of game time have passed.
  void wait(double seconds);
  // Draws only every n-th frame (1: every frame); a capture always shows the latest
  // state. Long soak runs use it, since drawing is most of a headless frame's cost.
  // Frames where nothing visible changed are never drawn (the surface still shows them).
  void setDrawInterval(int n) { drawInterval_ = n < 1 ? 1 : n; }
  // Draws every frame in full: none skipped, nothing kept from the frame before. Tests
  // compare it with the usual way.
  void setFullDrawing(bool on);
  // How the renderer draws (tests compare the fast ways with the plain ones).
  void setRenderOptions(const sdl::Renderer::Options& o);
  bool fullDrawing() const { return drawAll_; }
  // Resizes the memory surface (and the world's viewport).
  void resize(int width, int height);
  // The safe area's insets from the edges, window pixels (a phone's notch and bars).
  void setSafeInsets(eng::Insets insets);

  // The scripted pointer, in window pixels or at world points (through the camera).
  void press(eng::Vec2 screen);
  void move(eng::Vec2 screen);
  void release();
  void pressWorld(eng::Vec3 world);
  void moveWorld(eng::Vec3 world);
  eng::Vec2 toScreen(eng::Vec3 world) const;

  // The colour of a pixel of the last drawn frame, 0xRRGGBBAA.
  uint32_t pixel(int x, int y) const;
  int width() const;
  int height() const;
  bool savePng(const std::string& path) const;
  eng::World& world() { return world_; }
  // The drawing code, for its counters (nullptr when the surface could not be made).
  const sdl::Renderer* renderer() const;

 private:
  struct Impl;
  // Draws the world now if the last frame was not drawn.
  void freshen() const;
  eng::World& world_;
  std::unique_ptr<Impl> impl_;
  int drawInterval_ = 1;
  long frameCounter_ = 0;
  bool drawAll_ = false;
  sdl::Renderer::Options options_;
  eng::Insets insets_;
  mutable bool stale_ = true;  // the surface does not show the world's present state
};

}  // namespace headless
