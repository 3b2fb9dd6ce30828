/*
 * Drives a world frame by frame and draws it into a memory surface that can be read by pixel or
 * saved as PNG. Drivers share one SDL start, counted by sdlUsers. The stale_ flag links stepping
 * and capture: changes set it, drawing clears it, and pixel and savePng draw first when it is set.
 * If the surface or renderer cannot be made, stepping still works and drawing is skipped.
 */
#include "platform/headless/headless.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/world.h"
#include "platform/sdl/renderer.h"

namespace headless {

namespace {

// SDL is started by the first driver and stopped with the last.
int sdlUsers = 0;

// The count rises even when SDL_Init fails, since each Driver's destructor calls stopSdl
// regardless.
bool startSdl() {
  if (sdlUsers++ > 0) return true;
  // Set before SDL_Init, which reads them to choose its drivers; the 1 replaces a value already in
  // the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("Headless: cannot start SDL: %s", SDL_GetError());
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  return true;
}

void stopSdl() {
  if (--sdlUsers > 0) return;
  IMG_Quit();
  SDL_Quit();
}

}  // namespace

struct Driver::Impl {
  bool ttf = false;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<sdl::Renderer> renderer;

  // Replaces whatever was open. On failure the later pointers stay null, which the callers test.
  void open(int w, int h) {
    close();
    surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
      SDL_Log("Headless: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
      return;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
    sdl = SDL_CreateSoftwareRenderer(surface);
    if (sdl) renderer = std::make_unique<sdl::Renderer>(sdl);
  }
  // Goes from user to used: the wrapper draws through the SDL renderer, which draws on the
  // surface. Clearing the pointers lets close run again without freeing twice.
  void close() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    sdl = nullptr;
    surface = nullptr;
  }
};

Driver::Driver(eng::World& w, int width, int height) : world_(w), impl_(std::make_unique<Impl>()) {
  startSdl();
  impl_->ttf = TTF_Init() == 0;
  resize(width, height);
}

Driver::~Driver() {
  // Closed by hand because impl_ itself is destroyed only after this body, when SDL may already
  // have stopped.
  impl_->close();
  if (impl_->ttf) TTF_Quit();
  stopSdl();
}

void Driver::frame(double dt) {
  world_.step(dt);
  // Accumulates, so a change in a frame that is not drawn is not lost: with an interval of 3, a
  // change in frame 1 is drawn in frame 3.
  stale_ = stale_ || world_.visibleChange() || drawAll_;
  // The counter comes first in the condition, so it advances on unchanged frames too.
  bool draw = ++frameCounter_ % drawInterval_ == 0 && stale_;
  if (draw && impl_->renderer) {
    impl_->renderer->draw(world_, drawAll_);
    stale_ = false;
  }
  world_.endFrame();
}

// Draws without stepping, so a capture does not move game time.
void Driver::freshen() const {
  if (!stale_ || !impl_->renderer) return;
  impl_->renderer->draw(world_, drawAll_);
  stale_ = false;
}

void Driver::setFullDrawing(bool on) {
  drawAll_ = on;
  // Sets all three options both ways, so turning full drawing off also overrides earlier choices
  // made for them.
  options_.skipUnchanged = options_.partialRedraw = options_.stillLayer = !on;
  setRenderOptions(options_);
}

void Driver::setRenderOptions(const sdl::Renderer::Options& o) {
  options_ = o;
  if (impl_->renderer) impl_->renderer->setOptions(o);
  stale_ = true;
}

void Driver::wait(double seconds) {
  // Written this way round so that NaN returns as well.
  if (!(seconds > 0)) return;
  // The small margin absorbs rounding in the summed frame times, which could otherwise cost an
  // extra frame. Waiting 0.5 s takes 30 frames at normal speed, and the cap allows at most 32.
  const double end = world_.time() + seconds - 1e-9;
  // bounded, whatever the clock does
  const long most = static_cast<long>(std::min(seconds, 3600.0) / kFrameTime) + 2;
  for (long i = 0; i < most && world_.time() < end; ++i) frame();
}

void Driver::resize(int width, int height) {
  width = std::clamp(width, 1, 16384);
  height = std::clamp(height, 1, 16384);
  impl_->open(width, height);
  world_.viewport() = eng::Viewport::fit(width, height, insets_);
  // open made a new renderer, which knows nothing of the options set earlier.
  if (impl_->renderer) impl_->renderer->setOptions(options_);
  stale_ = true;
}

void Driver::setSafeInsets(eng::Insets insets) {
  // Kept so that a later resize fits the viewport with the same insets.
  insets_ = insets;
  const eng::Viewport& v = world_.viewport();
  world_.viewport() = eng::Viewport::fit(v.windowW, v.windowH, insets_);
  stale_ = true;
}

void Driver::press(eng::Vec2 screen) { world_.pointerFeed().press(screen); }
void Driver::move(eng::Vec2 screen) { world_.pointerFeed().move(screen); }
void Driver::release() { world_.pointerFeed().release(); }
void Driver::pressWorld(eng::Vec3 world) { press(toScreen(world)); }
void Driver::moveWorld(eng::Vec3 world) { move(toScreen(world)); }

eng::Vec2 Driver::toScreen(eng::Vec3 world) const {
  eng::Camera* cam = world_.mainCamera();
  return cam ? cam->WorldToScreenPoint(world) : eng::Vec2{};
}

uint32_t Driver::pixel(int x, int y) const {
  freshen();
  SDL_Surface* s = impl_->surface;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  // The pitch is in bytes and may exceed width * 4, so the offset is worked out on a byte pointer.
  uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  // Red 255, green 128, blue 0, alpha 255 gives 0xFF8000FF. A point outside the surface gives 0.
  return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(b) << 8 | a;
}

const sdl::Renderer* Driver::renderer() const { return impl_->renderer.get(); }

int Driver::width() const { return impl_->surface ? impl_->surface->w : 0; }
int Driver::height() const { return impl_->surface ? impl_->surface->h : 0; }

bool Driver::savePng(const std::string& path) const {
  freshen();
  return impl_->surface && IMG_SavePNG(impl_->surface, path.c_str()) == 0;
}

}  // namespace headless
