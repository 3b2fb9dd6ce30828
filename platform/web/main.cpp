// The game in a browser page. The same scenes and drawing as the desktop window, with
// the page's ways in and out:
//   - the main loop runs on the browser's animation frames (emscripten_set_main_loop);
//   - the data folder /data is kept in IndexedDB: pre.js loads it before main(), and
//     Persist writes it back after committed store changes and when the page hides;
//   - SDL's canvas events go through the same translation as the desktop window's
//     (sdl::Events); a touchcancel, which SDL would report as a plain lift, comes from
//     the page (shell.js) instead and cancels the touch;
//   - the page (shell.js) calls the exported functions below for the first touch
//     (sound may start only then), hiding and showing (pause and resume) and the
//     browser's back gesture (the game's back action).
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "engine/world.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/events.h"
#include "platform/sdl/platform.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sound.h"
#include "platform/store/sqlite_store.h"
#include "platform/web/persist.h"
#include "scenes/scenes.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr double kFramePeriod = 1.0 / 60;  // an animation frame, near enough
constexpr const char* kAnalyticsFile = "/data/analytics.jsonl";  // written by the analytics client

// Copies /data to IndexedDB; calls cm_persisted when done.
EM_JS(void, startWriteBack, (), {
  FS.syncfs(false, function(err) {
    if (err && !Module.saveFailed) console.warn("Chain Merge: could not save to the browser storage:", err);
    Module.saveFailed = !!err;
    Module._cm_persisted(err ? 0 : 1);
  });
});

// The page's text entry (shell.js): a hidden input field that brings up the phone's
// keyboard while a field of the game has the focus.
EM_JS(void, pageTextEntry, (int on), {
  if (Module.setTextEntry) Module.setTextEntry(on != 0);
});

EM_JS(void, pageReady, (), {
  if (Module.onGameReady) Module.onGameReady();
});

// The player quit the game (its own "Quit the game?"): the page shows it closed.
EM_JS(void, pageQuit, (), {
  if (Module.onGameQuit) Module.onGameQuit();
});

// The game cannot run in this browser: the page says why instead of loading forever.
EM_JS(void, pageFailed, (const char* why), {
  if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(why));
});

EM_JS(int, pageCanVibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });

// A pulse of the phone's vibration (the light kind: a short tick).
EM_JS(void, pageVibrate, (int ms), {
  try {
    navigator.vibrate(ms);
  } catch (e) {
  }
});

// The page's services: its data folder (kept in IndexedDB), the phone's vibration
// where the browser offers it, and the page's own text entry for the keyboard.
class WebPlatform : public sdl::Platform {
 public:
  static constexpr int kLightMs = 15;
  explicit WebPlatform(std::string adverts) : sdl::Platform(std::move(adverts)), vibrates_(pageCanVibrate() != 0) {}
  std::string dataFolder() const override { return kDataFolder; }
  bool canVibrate() const override { return vibrates_; }
  void vibrate(eng::HapticKind kind) override {
    switch (kind) {
      case eng::HapticKind::LightImpact: pageVibrate(kLightMs); break;
    }
  }
  void setTextEntry(bool on) override {
    sdl::Platform::setTextEntry(on);
    pageTextEntry(on);
  }

 private:
  bool vibrates_;
};

struct Game {
  eng::World world;
  web::Persist persist{startWriteBack};
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<sdl::Renderer> draw;
  std::unique_ptr<sdl::Events> events;
  std::unique_ptr<sdl::FrameStep> step;
  bool repaint = true;   // the canvas lost its picture (resized): draw it whole
  double wakeAt = 0;     // nothing changes before this (page clock, seconds), unless input comes
  bool poked = false;    // the page handed the game something (keyboard, back, sound)
  sdl::Sound sound;
  WebPlatform platform;
  bool soundOpen = false;
  bool quit = false;
  double lastFrame = -1;
  bool timerSet = false;
  long long analyticsSize = -1;  // the analytics file's size when last looked at
  std::string dumpText;

  Game(uint32_t seed, std::string adverts) : world(seed), platform(std::move(adverts)) {}
};

Game* game = nullptr;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void persistTimer(void*);

// Asks for a timer when a write-back is pending but not yet due (the loop may be idle).
void schedulePersist() {
  const double due = game->persist.dueIn(nowSeconds());
  if (due < 0 || game->persist.running() || game->timerSet) return;
  game->timerSet = true;
  emscripten_async_call(persistTimer, nullptr, static_cast<int>(due * 1000) + 1);
}

void persistTimer(void*) {
  game->timerSet = false;
  game->persist.tick(nowSeconds());
  schedulePersist();
}

// The analytics client appends to its file directly, not through the store: a longer
// file is a change to write back too.
long long fileSize(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void watchAnalytics(Game& g) {
  const long long size = fileSize(kAnalyticsFile);
  if (size != g.analyticsSize) g.persist.markDirty();
  g.analyticsSize = size;
}

// One animation frame. While nothing changes the game sleeps until its next timed
// event: the frame returns at once unless input is waiting, as the desktop window
// waits for input or its next timer.
void frame() {
  Game& g = *game;
  const double now = nowSeconds();
  if (now < g.wakeAt && !g.poked && !g.repaint && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) return;
  g.poked = false;
  g.events->pump(g.window, g.sdlRenderer);
  int outW = 1, outH = 1;
  SDL_GetRendererOutputSize(g.sdlRenderer, &outW, &outH);
  g.world.viewport() = eng::Viewport::fit(outW, outH);
  const double dt = g.lastFrame < 0 ? 1.0 / 60.0 : now - g.lastFrame;
  g.lastFrame = now;
  const sdl::FrameStep::Result done = g.step->run(dt, g.events->takeRepaint() || g.repaint);
  g.repaint = false;
  g.wakeAt = !done.presented && done.idle > kFramePeriod ? now + done.idle - kFramePeriod : 0;

  watchAnalytics(g);
  g.persist.tick(now);
  if (g.world.quitRequested() && !g.quit) {
    // A page cannot close itself: the game ends, saves what is left, and the page
    // says so (the browser's back leaves it, a touch starts the game again).
    g.quit = true;
    g.events->sendQuit();
    g.persist.flush(now);
    emscripten_pause_main_loop();
    pageQuit();
  }
  schedulePersist();
}

// After the world heard that the page was hidden or shown again.
void afterPause(Game& g, bool paused) {
  if (paused) {
    g.persist.flush(nowSeconds());
    emscripten_pause_main_loop();
  } else {
    g.lastFrame = -1;  // the time away is not a frame
    g.repaint = true;
    emscripten_resume_main_loop();
  }
}

std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

}  // namespace

extern "C" {

// The game's state as JSON, the same object as the command line's --dump.
EMSCRIPTEN_KEEPALIVE const char* cm_dump() {
  if (!game) return "null";
  game->dumpText = app::makeDump(game->world).dump();
  return game->dumpText.c_str();
}

// A write-back of the data folder ended (ok: 1 when it reached IndexedDB).
EMSCRIPTEN_KEEPALIVE void cm_persisted(int ok) {
  if (!game) return;
  game->persist.finished(ok != 0);
  schedulePersist();
}

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void cm_page_hidden(int hidden) {
  if (game && game->events) game->events->setPaused(hidden != 0);
}

// The system took a touch of the canvas away (the page's touchcancel, with the touch's
// identifier): the chain under that finger is dropped, not merged.
EMSCRIPTEN_KEEPALIVE void cm_touch_cancel(int finger) {
  if (!game || !game->events) return;
  game->poked = true;
  game->events->cancelTouch(static_cast<SDL_FingerID>(finger));
}

// The page is going away: write back what is not saved yet.
EMSCRIPTEN_KEEPALIVE void cm_page_closing() {
  if (game) game->persist.flush(nowSeconds());
}

// The player touched the page for the first time: browsers let sound start now.
EMSCRIPTEN_KEEPALIVE void cm_first_touch() {
  if (!game || game->soundOpen) return;
  game->soundOpen = true;
  game->poked = true;
  if (game->sound.open()) game->world.setAudio(&game->sound);
  else game->world.warn("There is no audio device: the game plays without sound");
}

// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void cm_back() {
  if (!game) return;
  game->poked = true;
  game->world.pressBack();
}

// Text typed with the phone's keyboard into the page's text entry.
EMSCRIPTEN_KEEPALIVE void cm_type(const char* utf8) {
  if (!game || !utf8) return;
  game->poked = true;
  game->world.typeText(utf8);
}
EMSCRIPTEN_KEEPALIVE void cm_backspace() {
  if (!game) return;
  game->poked = true;
  game->world.typeBackspace();
}

// How many write-backs of the data folder started (for the browser test).
EMSCRIPTEN_KEEPALIVE int cm_write_backs() { return game ? game->persist.writeBacks() : 0; }

// 1 when every change has reached IndexedDB (nothing pending, nothing in flight).
EMSCRIPTEN_KEEPALIVE int cm_saved() { return game && !game->persist.dirty() && !game->persist.running() ? 1 : 0; }

}  // extern "C"

int main(int argc, char** argv) {
  app::Options opt;
  std::string error;
  if (!app::parseOptions(arguments(argc, argv), opt, error)) {
    std::fprintf(stderr, "chainmerge: %s\n", error.c_str());
    return 2;
  }
  const uint32_t seed = opt.seed ? *opt.seed : static_cast<uint32_t>(emscripten_get_now() * 1000.0);
  game = new Game(seed, opt.ads);  // lives as long as the page
  Game& g = *game;
  // The page's console: warnings as warnings, the rest as plain lines.
  g.world.logSink = [](bool warning, const std::string& line) {
    std::fprintf(warning ? stderr : stdout, "%s\n", line.c_str());
  };
  g.world.setPlatform(&g.platform);  // analytics.jsonl lives beside the settings, in its data folder
  g.world.setStore(std::make_shared<web::NotifyingStore>(
      store::SqliteStore::open(g.world.dataFolder(), [](std::string line) { game->world.warn(std::move(line)); }),
      g.persist));

  scenes::Options so;
  so.noTutorial = opt.noTutorial;
  scenes::registerAll(g.world, so);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "Cannot start the video: %s\n", SDL_GetError());
    pageFailed("This browser cannot draw the game.");
    return 1;
  }
  // The page's style sizes the canvas; SDL then keeps its drawing buffer at that size
  // times the device's pixel ratio (a created size unlike the style's tells it so).
  g.window = SDL_CreateWindow("Chain Merge", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (g.window) g.sdlRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED);
  if (!g.sdlRenderer) {
    // No WebGL: SDL's software renderer, whose picture is in CSS pixels, not device ones.
    if (g.window) SDL_DestroyWindow(g.window);
    g.window = SDL_CreateWindow("Chain Merge", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                SDL_WINDOW_RESIZABLE);
    if (g.window) g.sdlRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!g.sdlRenderer) {
    std::fprintf(stderr, "Cannot draw into the page: %s\n", SDL_GetError());
    pageFailed("This browser cannot draw the game (WebGL is off or missing).");
    return 1;
  }
  g.draw = std::make_unique<sdl::Renderer>(g.sdlRenderer);
  sdl::Renderer::Options ro;
  ro.partialRedraw = false;  // a WebGL canvas keeps no picture from one present to the next
  g.draw->setOptions(ro);
  g.events = std::make_unique<sdl::Events>(g.world);
  g.events->onPause = [](bool paused) { afterPause(*game, paused); };
  g.step = std::make_unique<sdl::FrameStep>(g.world, *g.draw, g.sdlRenderer);
  SDL_StopTextInput();

  g.analyticsSize = fileSize(kAnalyticsFile);  // what was loaded is saved already
  g.world.loadSceneNow(opt.scene);
  pageReady();
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
