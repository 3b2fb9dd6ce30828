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
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "core/keys.h"
#include "core/language.h"
#include "engine/world.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/events.h"
#include "platform/sdl/platform.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/text.h"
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

// The player has progress now: the page asks the browser to keep its storage.
EM_JS(void, pageAskToKeepStorage, (), {
  if (Module.askToKeepStorage) Module.askToKeepStorage();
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

// 1 on WebGL drawn by the CPU (pre.js): the game then draws with SDL's software renderer.
EM_JS(int, pageCpuDrawnWebGL, (), { return Module.cpuDrawnWebGL() ? 1 : 0; });

// Puts what the last frame changed of the software renderer's picture (`pixels`, rows
// of `pitch` bytes, one byte each of red, green, blue and an unused fourth) on the
// canvas: the rectangle alone, where SDL's own present copies and puts the whole picture.
EM_JS(void, pagePutPicture, (const void* pixels, int w, int h, int pitch, int x, int y, int rw, int rh), {
  var P = Module.picture || (Module.picture = {});
  var canvas = Module.canvas;
  if (P.canvas !== canvas) {
    P.canvas = canvas;
    P.ctx = canvas.getContext('2d');
    P.image = null;
  }
  if (!P.ctx) return;
  if (!P.image || P.image.width !== w || P.image.height !== h) {
    P.image = P.ctx.createImageData(w, h);
    P.words = new Uint32Array(P.image.data.buffer);
    x = 0, y = 0, rw = w, rh = h;
  }
  x = Math.max(0, x), y = Math.max(0, y);
  rw = Math.min(rw, w - x), rh = Math.min(rh, h - y);
  if (rw <= 0 || rh <= 0) return;
  var stride = pitch >> 2;
  var src = new Uint32Array(HEAPU8.buffer, pixels, stride * h);
  var dst = P.words;
  for (var row = y; row < y + rh; ++row) {
    var from = row * stride + x, to = row * w + x;
    for (var i = 0; i < rw; ++i) dst[to + i] = src[from + i] | 0xff000000;  // opaque
  }
  P.ctx.putImageData(P.image, 0, 0, x, y, rw, rh);
});

EM_JS(int, pageCanVibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });

// A pulse of the phone's vibration (the light kind: a short tick).
EM_JS(void, pageVibrate, (int ms), {
  try {
    navigator.vibrate(ms);
  } catch (e) {
  }
});

// A fallback font the game needs is fetched from the page's fonts/ folder and written
// at its path; the game then sets its texts again (cm_font_arrived). A font that
// cannot be had stays missing, and its script draws with the game's font.
EM_JS(int, fetchFontFile, (const char* cpath), {
  var path = UTF8ToString(cpath);
  var name = path.substring(path.lastIndexOf('/') + 1);
  Module.fontsAsked = Module.fontsAsked || {};
  if (Module.fontsAsked[path]) return 1;  // on its way already (or failed: not asked again)
  Module.fontsAsked[path] = true;
  fetch('fonts/' + encodeURIComponent(name))
    .then(function(r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    })
    .then(function(bytes) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
      Module._cm_font_arrived(1);
    })
    .catch(function(e) {
      console.warn('Chain Merge: the font ' + name + ' could not be loaded:', e.message);
      Module._cm_font_arrived(0);
    });
  return 1;
});

bool fetchFont(const char* path) { return fetchFontFile(path) != 0; }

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
  bool software = false;  // SDL's software renderer: the canvas keeps its picture, a frame draws what changed
  sdl::Renderer::Options drawOptions;
  bool warming = false;  // the first picture is being made behind the loading screen
  double warmingSince = 0;  // page clock
  double dueAt = 0;      // when the world asked for its next frame (page clock, seconds)
  double wakeAt = 0;     // the first animation frame to run for it (half a frame before), unless input comes
  bool sleeping = false;  // the main loop is paused until wakeAt or input (not the page's pause)
  int sleepToken = 0;     // the timer of the current sleep
  bool poked = false;    // the page handed the game something (keyboard, back, sound)
  sdl::Sound sound;
  WebPlatform platform;
  bool soundOpen = false;
  bool quit = false;
  bool endTyping = false;  // the page's text entry let go: so does the game's field, after this step
  double lastFrame = -1;
  bool timerSet = false;
  bool storageAsked = false;  // the page asked to keep the saved game
  int writeBacksSeen = 0;
  web::NotifyingStore* store = nullptr;  // the world's store (owned by the world)
  long long analyticsSize = -1;  // the analytics file's size when last looked at
  double nextAnalyticsLook = 0;  // page clock
  eng::Insets insets;  // the page's safe-area insets, CSS pixels
  std::string dumpText;

  Game(uint32_t seed, std::string adverts) : world(seed), platform(std::move(adverts)) {}
};

Game* game = nullptr;

// The page is hidden (the world heard a pause and no resume yet).
bool paused(const Game& g) { return g.events && g.events->paused(); }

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

// A frame's store writes (a move's board, its score) are one transaction, committed in a
// task of its own right after the frame, so that the frame's picture does not wait for
// the save; the write-back to IndexedDB follows the commit, as before. Whatever must
// see the saved file (a write-back on hiding or quitting) commits first.
void commitFrameWrites(Game& g) {
  if (!g.store) return;
  g.store->releaseCommits();
  schedulePersist();
}

void commitFrameWritesTask(void*) {
  if (game) commitFrameWrites(*game);
}

// The analytics client appends to its file directly, not through the store: a longer
// file is a change to write back too.
long long fileSize(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Looked at once a second (a stat is no frame's business) and before each flush.
constexpr double kAnalyticsLookEvery = 1.0;

void watchAnalytics(Game& g) {
  g.nextAnalyticsLook = nowSeconds() + kAnalyticsLookEvery;
  const long long size = fileSize(kAnalyticsFile);
  if (size != g.analyticsSize) g.persist.markDirty();
  g.analyticsSize = size;
}

// A wait of more than a frame or so is slept with the animation frames stopped: a timer
// or the page's input (shell.js calls cm_wake) starts them again; a shorter one is
// animation frames that return at once.
constexpr double kSleepBeyond = 1.5 * kFramePeriod;

void wake(Game& g) {
  if (!g.sleeping) return;
  g.sleeping = false;
  ++g.sleepToken;
  if (!paused(g) && !g.quit) emscripten_resume_main_loop();
}

void wakeTimer(void* token) {
  if (game && static_cast<int>(reinterpret_cast<intptr_t>(token)) == game->sleepToken) wake(*game);
}

void sleepUntilDue(Game& g, double now) {
  if (g.sleeping || g.quit || paused(g) || g.wakeAt == 0 || g.dueAt - now < kSleepBeyond) return;
  g.sleeping = true;
  emscripten_pause_main_loop();
  // the animation frame after the timer is the one nearest the time asked for
  emscripten_async_call(wakeTimer, reinterpret_cast<void*>(static_cast<intptr_t>(++g.sleepToken)),
                        static_cast<int>(std::ceil((g.wakeAt - now) * 1000)));
}

// The page handed the game something (typing, back, sound, a font): the next frame runs.
void poke(Game& g) {
  g.poked = true;
  wake(g);
}

// Behind the loading screen: once the first picture is whole (or after a while, come
// what may) the screen goes and the pictures not made yet come from stand-ins again.
constexpr double kWarmingLongest = 3;  // seconds

void showWhenWhole(Game& g, bool drew, double now) {
  const bool whole = drew && g.draw->lastRasterWork().pending == 0;
  if (!whole && now - g.warmingSince < kWarmingLongest) return;
  g.warming = false;
  g.step->splitPassAfterMs = 0;
  g.drawOptions.standIns = true;
  g.drawOptions.rasterMs = sdl::Renderer::kInteractiveRasterMs;
  g.draw->setOptions(g.drawOptions);
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  pageReady();
}

// One animation frame. While nothing changes the game sleeps until its next timed
// event: the frame returns at once unless input is waiting, as the desktop window
// waits for input or its next timer.
void frame() {
  Game& g = *game;
  const double now = nowSeconds();
  if (now < g.wakeAt && !g.poked && !g.repaint && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) return;
  // The animation frame nearest the time the world asked for stands for that time: one
  // up to half a frame early steps the world to it, so that what waited for it is due
  // now (else it would ask again for the little left, a step that draws nothing). The
  // world's clock leads the page's by at most that half frame, and the next frame's
  // step is shorter by as much.
  double at = g.dueAt > now && g.dueAt - now <= kFramePeriod / 2 ? g.dueAt : now;
  if (g.lastFrame >= 0) at = std::max(at, g.lastFrame);
  g.poked = false;
  if (g.store) g.store->holdCommits();
  g.events->pump(g.window, g.sdlRenderer);
  int outW = 1, outH = 1, winW = 1, winH = 1;
  SDL_GetRendererOutputSize(g.sdlRenderer, &outW, &outH);
  SDL_GetWindowSize(g.window, &winW, &winH);
  const float px = static_cast<float>(outW) / std::max(1, winW);  // window pixels per CSS pixel
  const eng::Insets& in = g.insets;
  g.world.viewport() = eng::Viewport::fit(outW, outH, {in.top * px, in.right * px, in.bottom * px, in.left * px});
  const double dt = g.lastFrame < 0 ? 1.0 / 60.0 : at - g.lastFrame;
  g.lastFrame = at;
  const sdl::FrameStep::Result done = g.step->run(dt, g.events->takeRepaint() || g.repaint);
  g.repaint = false;
  if (g.warming) showWhenWhole(g, done.presented, now);
  // The next frame the world asked for (a step of the finger, the mascot's bob, a
  // settling size, a tween's next frame), and none between.
  const double idle = g.endTyping ? 0 : done.idle;
  if (g.endTyping) {
    g.endTyping = false;
    g.world.ui().setFocus(nullptr);
  }
  g.dueAt = at + idle;
  g.wakeAt = idle > kFramePeriod / 2 ? g.dueAt - kFramePeriod / 2 : 0;

  if (now >= g.nextAnalyticsLook) watchAnalytics(g);
  // looked at after each write-back: progress is something saved
  if (!g.storageAsked && g.persist.writeBacks() != g.writeBacksSeen) {
    g.writeBacksSeen = g.persist.writeBacks();
    if (g.world.store().HasKey(keys::score) || g.world.store().HasKey(keys::tutorialDone)) {
      g.storageAsked = true;
      pageAskToKeepStorage();
    }
  }
  g.persist.tick(now);
  if (g.world.quitRequested() && !g.quit) {
    // A page cannot close itself: the game ends, saves what is left, and the page
    // says so (the browser's back leaves it, a touch starts the game again).
    g.quit = true;
    g.events->sendQuit();
    commitFrameWrites(g);
    watchAnalytics(g);
    g.persist.flush(now);
    emscripten_pause_main_loop();
    pageQuit();
  }
  // a frame that wrote nothing has nothing to commit: its empty batch ends now
  if (g.store && g.store->holdsWrites()) emscripten_async_call(commitFrameWritesTask, nullptr, 0);
  else commitFrameWrites(g);
  schedulePersist();
  sleepUntilDue(g, now);
}

// After the world heard that the page was hidden or shown again.
void afterPause(Game& g, bool paused) {
  if (paused) {
    commitFrameWrites(g);
    watchAnalytics(g);
    g.persist.flush(nowSeconds());
    emscripten_pause_main_loop();
  } else {
    g.lastFrame = -1;  // the time away is not a frame
    g.repaint = true;
    g.sleeping = false;
    ++g.sleepToken;
    emscripten_resume_main_loop();
  }
}

std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

}  // namespace

extern "C" {

// The game's state as JSON, the same object as the command line's --dump.
EMSCRIPTEN_KEEPALIVE const char* cm_dump() {
  if (!game || !game->events) return "null";  // not started yet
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
  poke(*game);
  game->events->cancelTouch(static_cast<SDL_FingerID>(finger));
}

// The page's safe area changed: its insets from the edges, CSS pixels (shell.js reads
// env(safe-area-inset-*)).
EMSCRIPTEN_KEEPALIVE void cm_safe_area(float top, float right, float bottom, float left) {
  if (!game) return;
  game->insets = {top, right, bottom, left};
  game->repaint = true;
  wake(*game);
}

// Input reached the page (shell.js): a sleeping game takes its next frame.
EMSCRIPTEN_KEEPALIVE void cm_wake() {
  if (game) wake(*game);
}

// A fallback font came (ok 1), or could not be had (0): texts are set again.
EMSCRIPTEN_KEEPALIVE void cm_font_arrived(int ok) {
  if (ok) sdl::detail::fontArrived();
  if (!game) return;
  game->repaint = true;
  wake(*game);
}

// The page is going away: write back what is not saved yet.
EMSCRIPTEN_KEEPALIVE void cm_page_closing() {
  if (!game) return;
  watchAnalytics(*game);
  game->persist.flush(nowSeconds());
}

// The player touched the page for the first time: browsers let sound start now.
EMSCRIPTEN_KEEPALIVE void cm_first_touch() {
  if (!game || game->soundOpen) return;
  game->soundOpen = true;
  poke(*game);
  if (game->sound.open()) game->world.setAudio(&game->sound);
  else game->world.warn("There is no audio device: the game plays without sound");
}

// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void cm_back() {
  if (!game) return;
  poke(*game);
  game->world.pressBack();
}

// Text typed with the phone's keyboard into the page's text entry.
EMSCRIPTEN_KEEPALIVE void cm_type(const char* utf8) {
  if (!game || !utf8) return;
  poke(*game);
  game->world.typeText(utf8);
}
EMSCRIPTEN_KEEPALIVE void cm_backspace() {
  if (!game) return;
  poke(*game);
  game->world.typeBackspace();
}

// The page's text entry let go (Enter, Done, the keyboard put away): so does the
// game's field, and a tap on it brings the keyboard back.
EMSCRIPTEN_KEEPALIVE void cm_end_typing() {
  if (!game) return;
  poke(*game);
  game->endTyping = true;  // after the next step has taken what was typed before
}

// 1 while the menu shows (the page offers a new version only there).
EMSCRIPTEN_KEEPALIVE int cm_on_menu() {
  if (!game) return 0;
  const eng::GameObject* menu = game->world.findPath("Canvas/menuPanel");
  return menu && menu->activeInHierarchy() ? 1 : 0;
}

// How many write-backs of the data folder started (for the browser test).
EMSCRIPTEN_KEEPALIVE int cm_write_backs() { return game ? game->persist.writeBacks() : 0; }

// 1 when every change has reached IndexedDB (nothing pending, nothing in flight).
EMSCRIPTEN_KEEPALIVE int cm_saved() { return game && !game->persist.dirty() && !game->persist.running() ? 1 : 0; }

}  // extern "C"

namespace {

// What the start-up steps hand on: the options of the command line (the address).
app::Options startOptions;

void startStore();
void startScenes();
void startRenderer();
void startGame();
void startScene();

// Start-up goes in steps, each a task of its own, so that the page stays responsive
// and its loading bar moves while the game starts: on a phone each step is tens of
// milliseconds, most of it the browser compiling code run for the first time. So the
// store's statements run first on a scratch database, a few at a time, and the texts'
// languages are read before the scenes are built. The first frames go on in short tasks
// too: a frame's step, drawing and end get a task each while they are long, and the
// drawing sets texts and makes pictures a few milliseconds at a time.
std::deque<std::function<void()>> startSteps;

void nextStartStep(void*) {
  if (startSteps.empty()) return;
  std::function<void()> step = std::move(startSteps.front());
  startSteps.pop_front();
  step();
  if (!startSteps.empty()) emscripten_async_call(nextStartStep, nullptr, 0);
}

constexpr double kWarmingPartMs = 3;
constexpr double kWarmingRasterMs = 2;

// Stops the start-up: the page says why instead of loading forever.
void cannotStart(const char* log, const char* page) {
  std::fprintf(stderr, "%s: %s\n", log, SDL_GetError());
  startSteps.clear();
  pageFailed(page);
}

void startStore() {
  Game& g = *game;
  auto notifying = std::make_shared<web::NotifyingStore>(
      store::SqliteStore::open(g.world.dataFolder(), [](std::string line) { game->world.warn(std::move(line)); }),
      g.persist);
  g.store = notifying.get();
  g.world.setStore(std::move(notifying));
}

void startScenes() {
  Game& g = *game;
  scenes::Options so;
  so.noTutorial = startOptions.noTutorial;
  scenes::registerAll(g.world, so);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0)
    return cannotStart("Cannot start the video", "This browser cannot draw the game.");
}

void startRenderer() {
  Game& g = *game;
  // The page's style sizes the canvas; SDL then keeps its drawing buffer at that size
  // times the device's pixel ratio (a created size unlike the style's tells it so).
  // Where WebGL is drawn by the CPU (no usable GPU), the game draws with SDL's own
  // software renderer instead, at one pixel per CSS pixel, as where there is no WebGL:
  // the same work in the page's own code, without a wait on the browser's GPU process
  // for each context, shader and frame, and a picture that stays between frames.
  g.software = pageCpuDrawnWebGL() != 0;
  if (!g.software) {
    g.window = SDL_CreateWindow("Chain Merge", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (g.window) g.sdlRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED);
  }
  if (!g.sdlRenderer) {
    // SDL's software renderer, whose picture is in CSS pixels, not device ones, and
    // stays on the canvas from one frame to the next.
    if (g.window) SDL_DestroyWindow(g.window);
    g.window = SDL_CreateWindow("Chain Merge", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                SDL_WINDOW_RESIZABLE);
    if (g.window) g.sdlRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    g.software = g.sdlRenderer != nullptr;
  }
  if (!g.sdlRenderer)
    return cannotStart("Cannot draw into the page", "This browser cannot draw the game (WebGL is off or missing).");
}

void startGame() {
  Game& g = *game;
  sdl::detail::setFontSource(fetchFont);
  g.draw = std::make_unique<sdl::Renderer>(g.sdlRenderer);
  sdl::Renderer::Options& ro = g.drawOptions;
  // A WebGL canvas keeps no picture from one present to the next; the software one does.
  ro.partialRedraw = g.software;
  // WebGL tints a texture for nothing, so one picture of a sprite serves all its colours
  // (a block taking a new colour makes none); the software renderer would tint every
  // pixel of every copy, so it keeps tints baked in.
  ro.bakeTints = g.software;
  ro.rasterBudget = sdl::Renderer::kInteractiveRasterBudget;  // no frame waits long on rasters
  // The first frames are made behind the loading screen, a couple of milliseconds of
  // rasters each, with nothing drawn from a stand-in: the menu shows when it is whole.
  ro.rasterMs = kWarmingRasterMs;
  ro.standIns = false;
  g.draw->setOptions(ro);
  g.events = std::make_unique<sdl::Events>(g.world);
  g.events->onPause = [](bool paused) { afterPause(*game, paused); };
  g.step = std::make_unique<sdl::FrameStep>(g.world, *g.draw, g.sdlRenderer);
  SDL_StopTextInput();

  g.step->splitPassAfterMs = kWarmingPartMs;
  if (g.software)
    g.step->present = [] {
      SDL_Surface* out = SDL_GetWindowSurface(game->window);
      if (!out || !out->pixels || out->format->BytesPerPixel != 4) return SDL_RenderPresent(game->sdlRenderer);
      for (const sdl::Renderer::Area& a : game->draw->lastDrawnAreas())
        pagePutPicture(out->pixels, out->w, out->h, out->pitch, a.x, a.y, a.w, a.h);
    };
  g.analyticsSize = fileSize(kAnalyticsFile);  // what was loaded is saved already
  std::vector<std::function<void()>> warm = g.draw->warmUpSteps();
  startSteps.insert(startSteps.begin(), warm.begin(), warm.end());
}

void startScene() {
  Game& g = *game;
  g.world.loadSceneNow(startOptions.scene);
  g.warming = true;
  g.warmingSince = nowSeconds();
  emscripten_set_main_loop(frame, 0, 0);
  // Behind the loading screen nothing is shown, so the frames there need not wait for
  // the display's: each short task follows the last at once (the page still runs its
  // own between them), then the frames go with the display's once the menu shows.
  emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

}  // namespace

int main(int argc, char** argv) {
  app::Options& opt = startOptions;
  std::string error;
  if (!app::parseOptions(arguments(argc, argv), opt, error)) {
    std::fprintf(stderr, "chainmerge: %s\n", error.c_str());
    return 2;
  }
  const uint32_t seed = opt.seed ? *opt.seed : static_cast<uint32_t>(emscripten_get_now() * 1000.0);
  game = new Game(seed, opt.ads);  // lives as long as the page
  Game& g = *game;
  // The page's console hears only the warnings; the whole log is in the dump.
  g.world.logSink = [](bool warning, const std::string& line) {
    if (warning) std::fprintf(stderr, "%s\n", line.c_str());
  };
  g.world.setPlatform(&g.platform);  // analytics.jsonl lives beside the settings, in its data folder
  for (std::function<void()>& warm : store::SqliteStore::warmUpSteps()) startSteps.push_back(std::move(warm));
  startSteps.insert(startSteps.end(), {startStore, [] { ApplyLanguage(game->world); }, startScenes,
                                       startRenderer, startGame, startScene});
  emscripten_async_call(nextStartStep, nullptr, 0);
  return 0;
}
