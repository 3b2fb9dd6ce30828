#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "platform/sdl/events.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/platform.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sound.h"

namespace sdl {

namespace {

// Owns SDL from start-up to shut-down, in the order each piece needs.
struct Session {
  bool sdl = false, ttf = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Session() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttf) TTF_Quit();
    if (sdl) SDL_Quit();
  }
};

constexpr int kIconPixels = 64;

// Draws the icon's scene once into a surface and gives it to the window.
void setIcon(SDL_Window* window, const std::function<void(eng::World&, int)>& scene) {
  if (!scene) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kIconPixels, kIconPixels, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  if (SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface)) {
    {
      eng::World icon(1);
      scene(icon, kIconPixels);
      Renderer draw(soft);
      draw.draw(icon, true);
    }
    SDL_DestroyRenderer(soft);
    SDL_SetWindowIcon(window, surface);
  }
  SDL_FreeSurface(surface);
}

// Fills the whole screen, or goes back to the window (F11, Alt+Enter).
void toggleFullscreen(eng::World& w, SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    w.warn(std::string("The window cannot ") + (full ? "leave" : "go to") + " fullscreen: " + SDL_GetError());
  else
    w.log(full ? "Window: fullscreen off" : "Window: fullscreen");
}

}  // namespace

bool chooseDisplay(std::string& why) {
  auto env = [](const char* name) {
    const char* v = SDL_getenv(name);
    return std::string(v ? v : "");
  };
  const std::string asked = env("SDL_VIDEODRIVER");
  std::vector<std::string> drivers;
  if (!asked.empty()) {
    for (size_t at = 0; at <= asked.size();) {
      size_t comma = std::min(asked.find(',', at), asked.size());
      std::string name = asked.substr(at, comma - at);
      if (!name.empty() && name != "offscreen" && name != "dummy") drivers.push_back(name);
      at = comma + 1;
    }
    if (drivers.empty()) {
      why = "SDL_VIDEODRIVER=" + asked + " shows no window; use --headless to run without one";
      return false;
    }
  } else {
    if (!env("DISPLAY").empty()) drivers.push_back("x11");  // first: Wayland desktops mostly run X11 programs too
    if (!env("WAYLAND_DISPLAY").empty()) drivers.push_back("wayland");
    if (drivers.empty()) {
      why = "there is no display to open the window on (DISPLAY is not set); use --headless to run without one";
      return false;
    }
  }
  std::string errors;
  for (const std::string& name : drivers) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return true;  // the hint stays: the window opens on this driver
    }
    const std::string display = env(name == "x11" ? "DISPLAY" : name == "wayland" ? "WAYLAND_DISPLAY" : "");
    std::string where = !display.empty() ? "on " + std::string(name == "x11" ? "DISPLAY=" : "WAYLAND_DISPLAY=") + display
                                         : "with SDL's " + name + " driver";
    errors += (errors.empty() ? "" : ", ") + where + " (" + SDL_GetError() + ")";
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  why = "cannot open a window " + errors + "; use --headless to run without one";
  return false;
}

int runWindow(eng::World& w, DesktopPlatform& platform, const WindowOptions& opt,
              const std::function<void(eng::World&)>& perFrame) {
  Session s;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    SDL_Log("Cannot start the video: %s", SDL_GetError());
    return 1;
  }
  s.sdl = true;
  if (TTF_Init() != 0) {
    SDL_Log("Cannot start the fonts: %s", TTF_GetError());
    return 1;
  }
  s.ttf = true;

  // Hidden until its renderer exists: a renderer that needs another kind of window
  // (OpenGL) makes SDL replace the window, and the first one would flash and vanish.
  s.window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                              opt.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!s.window) {
    SDL_Log("Cannot open the window: %s", SDL_GetError());
    return 1;
  }
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    SDL_Log("Cannot draw into the window: %s", SDL_GetError());
    return 1;
  }
  setIcon(s.window, opt.icon);
  SDL_ShowWindow(s.window);

  Sound sound;
  if (opt.sound) {
    if (sound.open()) w.setAudio(&sound);
    else w.warn("There is no audio device: the game plays without sound");
  }
  platform.openHaptics();
  SDL_StopTextInput();  // off until an input field has the focus

  {
    Renderer draw(s.renderer);
    Renderer::Options ro;
    ro.partialRedraw = false;  // each present leaves the next frame's picture undefined
    ro.rasterBudget = sdl::Renderer::kInteractiveRasterBudget;  // no frame waits long on rasters
    ro.rasterMs = sdl::Renderer::kInteractiveRasterMs;
    draw.setOptions(ro);
    FrameStep frame(w, draw, s.renderer);
    FramePacer pacer;
    Events events(w);
    events.toggleFullscreen = [&w, &s] { toggleFullscreen(w, s.window); };
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [freq](uint64_t counter) { return static_cast<double>(counter) / freq; };
    uint64_t last = SDL_GetPerformanceCounter();
    bool firstFrame = true, repaint = false;
    double dueAt = 0;  // when the world wants its next frame (performance counter, seconds)
    while (true) {
      pacer.waitForNextPass();
      // Sleep until an event comes or the time the world asked for: rounded up, and a
      // millisecond more for SDL's millisecond clock, since a frame a little early would
      // find nothing due and ask for another one.
      const double left = dueAt - seconds(SDL_GetPerformanceCounter());
      if (left > 0 && !(opt.busy && opt.busy()))
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(left * 1000)) + 1);
      events.pump(s.window, s.renderer);
      int outW = 1, outH = 1;
      SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
      w.viewport() = eng::Viewport::fit(outW, outH);
      const uint64_t now = SDL_GetPerformanceCounter();
      const double dt = firstFrame ? 1.0 / 60.0 : static_cast<double>(now - last) / freq;
      last = now;
      firstFrame = false;
      repaint = events.takeRepaint() || repaint;
      const FrameStep::Result done = frame.run(dt, repaint, !events.paused());
      dueAt = seconds(now) + done.idle;  // the step stands for the time it began
      repaint = repaint && events.paused();  // drawn, unless hidden
      if (perFrame) perFrame(w);

      if (events.quitAsked()) events.sendQuit();
      if (events.quitAsked() || w.quitRequested()) break;
    }
  }

  platform.closeHaptics();
  w.setAudio(nullptr);
  return 0;
}

}  // namespace sdl
