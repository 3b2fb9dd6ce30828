#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/world.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/pointer.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sound.h"

namespace sdl {

namespace {

// Links open in the system browser.
class SdlPlatform : public eng::Platform {
 public:
  bool openUrl(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

// What the lifecycle handlers share; the event filter may run on another thread on phones.
struct Lifecycle {
  eng::World* world = nullptr;
  bool paused = false;
  bool quitSent = false;
};

void setPaused(Lifecycle& l, bool paused) {
  if (l.paused == paused) return;
  l.paused = paused;
  l.world->applicationPause(paused);
}

void sendQuit(Lifecycle& l) {
  if (l.quitSent) return;
  l.quitSent = true;
  l.world->applicationQuit();
}

// Handles the phone lifecycle events at once, as SDL asks; lets every other event through.
int SDLCALL lifecycleFilter(void* data, SDL_Event* e) {
  auto& l = *static_cast<Lifecycle*>(data);
  switch (e->type) {
    case SDL_APP_WILLENTERBACKGROUND:
      setPaused(l, true);
      return 0;
    case SDL_APP_DIDENTERFOREGROUND:
      setPaused(l, false);
      return 0;
    case SDL_APP_TERMINATING:
      sendQuit(l);
      return 0;
    default:
      return 1;
  }
}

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

int runWindow(eng::World& w, const WindowOptions& opt, const std::function<void(eng::World&)>& perFrame) {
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

  s.window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                              opt.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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

  Sound sound;
  if (opt.sound) {
    if (sound.open()) w.setAudio(&sound);
    else w.warn("There is no audio device: the game plays without sound");
  }
  SdlPlatform platform;
  w.setPlatform(&platform);
  Lifecycle life;
  life.world = &w;
  SDL_SetEventFilter(lifecycleFilter, &life);
  SDL_StopTextInput();  // off until an input field has the focus

  {
    Renderer draw(s.renderer);
    Renderer::Options ro;
    ro.partialRedraw = false;  // each present leaves the next frame's picture undefined
    draw.setOptions(ro);
    FrameStep frame(w, draw, s.renderer);
    FramePacer pacer;
    PointerRouter pointer(w);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    bool firstFrame = true, quitEvent = false, repaint = true;
    FrameStep::Result done;
    while (true) {
      pacer.waitForNextPass();
      // Nothing changed last time: sleep until an event or until the world wants a frame.
      if (!done.presented && done.idle > pacer.period() && !(opt.busy && opt.busy()))
        SDL_WaitEventTimeout(nullptr, static_cast<int>((done.idle - pacer.period()) * 1000));
      int winW = 1, winH = 1, outW = 1, outH = 1;
      SDL_GetWindowSize(s.window, &winW, &winH);
      SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
      pointer.setScale(static_cast<float>(outW) / std::max(1, winW), static_cast<float>(outH) / std::max(1, winH),
                       outW, outH);

      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT:
            quitEvent = true;
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer.cancel();
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(life, true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(life, false);
            // the window's picture is gone or the wrong size: draw it again
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
              repaint = true;
            break;
          case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) w.typeBackspace();
            else if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                       e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
              w.pressBack();
            break;
          case SDL_TEXTINPUT:
            w.typeText(e.text.text);
            break;
          default:
            pointer.handle(e);
            break;
        }
      }

      w.viewport() = eng::Viewport::fit(outW, outH);
      const uint64_t now = SDL_GetPerformanceCounter();
      const double dt = firstFrame ? 1.0 / 60.0 : static_cast<double>(now - last) / freq;
      last = now;
      firstFrame = false;
      done = frame.run(dt, repaint, !life.paused);
      repaint = repaint && life.paused;  // drawn, unless hidden
      if (perFrame) perFrame(w);

      const bool typing = w.ui().focusedField() != nullptr;
      if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) typing ? SDL_StartTextInput() : SDL_StopTextInput();
      if (quitEvent) sendQuit(life);
      if (quitEvent || w.quitRequested()) break;
    }
  }

  SDL_SetEventFilter(nullptr, nullptr);
  w.setPlatform(nullptr);
  w.setAudio(nullptr);
  return 0;
}

}  // namespace sdl
