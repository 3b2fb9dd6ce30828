// The game: a window, or a headless run driven by a script for tests.
#include <signal.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/dump.h"
#include "app/options.h"
#include "app/output_file.h"
#include "app/record.h"
#include "app/script.h"
#include "engine/world.h"
#include "gameplay/autoplay.h"
#include "platform/headless/headless.h"
#include "platform/headless/platform.h"
#include "platform/sdl/locale.h"
#include "platform/sdl/platform.h"
#include "platform/sdl/window.h"
#include "platform/store/folder_lock.h"
#include "platform/store/sqlite_store.h"
#include "scenes/icon.h"
#include "scenes/scenes.h"
#include "scenes/storage_notice.h"

namespace {

constexpr int kDefaultHeadlessFrames = 600;
constexpr float kIconFill = 0.6f;  // the block's share of the window's icon, as on the page's

int usageError(const std::string& line) {
  std::fprintf(stderr, "chainmerge: %s\n", line.c_str());
  return 2;
}

// SIGTERM or SIGINT in a headless run: the run ends after the frame, as at its end.
// (A window hears them from SDL, as a quit event.)
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int sig) { stopSignal = sig; }

// SIGHUP (the terminal closed) ends the game as SIGTERM does, saved: it is passed on
// as SIGTERM to whichever handler has that (ours headless, SDL's in a window).
extern "C" void onHangUp(int) { raise(SIGTERM); }

void catchSignal(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void catchStopSignals(bool headless) {
  if (headless) {
    catchSignal(SIGTERM, onStopSignal);
    catchSignal(SIGINT, onStopSignal);
  }
  catchSignal(SIGHUP, onHangUp);
}

// A warning as a sentence: a capital first letter and a full stop.
std::string sentence(std::string line) {
  if (!line.empty()) line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
  if (!line.empty() && line.back() != '.' && line.back() != '!' && line.back() != '?') line += '.';
  return line;
}

// The terminal shows the log's warnings; with --verbose every line.
void echoLog(eng::World& w, bool verbose) {
  w.logSink = [verbose](bool warning, const std::string& line) {
    if (warning) std::fprintf(stderr, "%s\n", sentence(line).c_str());
    else if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
  };
}

std::string describe(const eng::StoreValue& v) {
  if (const int* i = std::get_if<int>(&v)) return "the whole number " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return "the number " + std::to_string(*f);
  return "the text \"" + app::shown(std::get<std::string>(v)) + "\"";
}

// The data folder: --data-dir or the player's folder. A headless run without --data-dir
// has none and keeps its settings in memory, so that it neither reads nor changes the
// player's game.
std::string dataFolder(const app::Options& opt) {
  return !opt.dataDir.empty() ? opt.dataDir : opt.headless ? "" : store::defaultDataFolder();
}

// The store in the platform's data folder (analytics.jsonl lives beside it). While the
// folder's lock can't be taken (no lock file can be made there) nothing is written, so
// that two copies can't overwrite each other; each commit tries the lock again. The
// notice over the game says when saving fails.
std::shared_ptr<eng::SettingsStore> openStore(store::FolderLock& lock, eng::World& w) {
  auto log = [&w](std::string line) { w.warn(std::move(line)); };
  const std::string folder = w.dataFolder();
  if (folder.empty()) return std::make_shared<eng::MemoryStore>();
  store::Gate gate = [&lock, folder]() -> std::string {
    switch (lock.acquire(folder)) {
      case store::FolderLock::State::Held: return {};
      case store::FolderLock::State::Busy: return "another copy of the game is using the data folder";
      case store::FolderLock::State::Unavailable: break;
    }
    return "the data folder can't be locked";
  };
  std::shared_ptr<eng::SettingsStore> s = store::SqliteStore::open(folder, log, gate);
  if (dynamic_cast<store::SqliteStore*>(s.get())) {
    std::weak_ptr<eng::SettingsStore> weak = s;
    auto live = [weak]() { return std::static_pointer_cast<store::SqliteStore>(weak.lock()); };
    scenes::addStorageNotice(
        w, [live] { auto st = live(); return st ? st->saveProblem() : std::string(); },
        [live] { if (auto st = live()) st->retry(); });
  }
  return s;
}

void setValue(eng::SettingsStore& s, const std::string& key, const eng::StoreValue& value) {
  if (const int* i = std::get_if<int>(&value)) s.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&value)) s.SetFloat(key, *f);
  else s.SetString(key, std::get<std::string>(value));
}

// The script's `store` entries, then --set (which says so for a key the game never reads).
void applySets(const app::Options& opt, const app::Script& script, eng::World& w) {
  for (const auto& [key, value] : script.storeEntries()) setValue(w.store(), key, value);
  for (const auto& [key, value] : opt.sets) {
    if (!app::keyKind(key))
      w.warn("The game reads no setting named '" + app::shown(key) + "'; --set stored " + describe(value) +
             " under it");
    setValue(w.store(), key, value);
  }
}

class HeadlessHost : public app::ScriptHost {
 public:
  explicit HeadlessHost(headless::Driver& d) : driver_(d) {}
  void resize(eng::World&, int width, int height) override { driver_.resize(width, height); }
  double now(eng::World& w) override { return w.time(); }
  bool shot(eng::World&, const std::string& path, std::string& error) override {
    std::string bytes, why;
    if (app::captureBytes([this](const std::string& to) { return driver_.savePng(to); }, bytes, why) &&
        app::writeOutput(path, bytes, why))
      return true;
    error = "cannot write the picture '" + app::shown(path) + "' (" + why + ")";
    return false;
  }
  bool dump(eng::World& w, const std::string& path, std::string& error) override {
    return app::writeDump(w, path, error);
  }

 private:
  headless::Driver& driver_;
};

class WindowHost : public app::ScriptHost {
 public:
  double now(eng::World&) override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  bool shot(eng::World& w, const std::string& path, std::string& error) override {
    return app::captureWorld(w, path, error);
  }
  bool dump(eng::World& w, const std::string& path, std::string& error) override {
    return app::writeDump(w, path, error);
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Loads the first scene and, with --autoplay, adds the bot (kept across scene loads).
bool startGame(const app::Options& opt, eng::World& w, uint32_t seed) {
  if (!w.hasScene(opt.scene)) {
    std::fprintf(stderr, "chainmerge: option --scene: there is no scene %d\n", opt.scene);
    return false;
  }
  w.loadSceneNow(opt.scene);
  if (opt.autoplay) {
    eng::GameObject* bot = w.create("AutoPlayer");
    w.dontDestroyOnLoad(bot);
    bot->addComponent<AutoPlayer>(seed);
  }
  return true;
}

// Writes --screenshot and --dump; false (with a line on stderr) when one failed.
bool writeOutputs(const app::Options& opt, eng::World& w, app::ScriptHost& host) {
  bool ok = true;
  std::string error;
  if (!opt.screenshot.empty() && !host.shot(w, opt.screenshot, error)) {
    std::fprintf(stderr, "chainmerge: %s\n", error.c_str());
    ok = false;
  }
  if (!opt.dump.empty() && !host.dump(w, opt.dump, error)) {
    std::fprintf(stderr, "chainmerge: %s\n", error.c_str());
    ok = false;
  }
  return ok;
}

// Ends a run: the recording, the game's quit, then --screenshot and --dump.
int finishRun(const app::Options& opt, eng::World& w, app::ScriptHost& host, app::Recorder& rec, int status,
              bool quit) {
  std::string error;
  if (!rec.finish(error)) {
    std::fprintf(stderr, "chainmerge: %s\n", error.c_str());
    if (status == 0) status = 1;
  }
  if (quit) w.applicationQuit();
  if (!writeOutputs(opt, w, host) && status == 0) status = 1;
  return status;
}

int runHeadless(const app::Options& opt, eng::World& w, uint32_t seed, app::Script script, app::Recorder& rec) {
  const bool scripted = !opt.script.empty();
  const int64_t limit = opt.frames ? *opt.frames : scripted ? INT64_MAX : kDefaultHeadlessFrames;
  headless::Driver driver(w, opt.width, opt.height);
  driver.setDrawInterval(opt.drawEvery);
  if (!opt.record.empty()) rec.start(w, opt);
  if (!startGame(opt, w, seed)) return 2;
  HeadlessHost host(driver);
  app::ScriptRunner runner(std::move(script));
  int status = 0;
  while (true) {
    auto state = runner.advance(w, host);
    if (state == app::ScriptRunner::State::Failed) {
      std::fprintf(stderr, "%s\n", runner.error().c_str());
      status = runner.outputFailed() ? 1 : 2;
      break;
    }
    if (state == app::ScriptRunner::State::Quit || (scripted && state == app::ScriptRunner::State::Finished)) break;
    if (w.frameCount() >= limit || stopSignal) break;
    if (const std::optional<double> t = runner.takeFrameTime()) {
      w.allowLongStep(*t);  // as the window's wait that it replays
      driver.frame(*t);
    } else {
      driver.frame(headless::Driver::kFrameTime);
    }
  }
  return finishRun(opt, w, host, rec, status, true);
}

int runWindowed(const app::Options& opt, eng::World& w, sdl::DesktopPlatform& platform, uint32_t seed,
                app::Script script, app::Recorder& rec) {
  w.viewport() = eng::Viewport::fit(opt.width, opt.height);
  if (!opt.record.empty()) rec.start(w, opt);
  if (!startGame(opt, w, seed)) return 2;
  WindowHost host;
  app::ScriptRunner runner(std::move(script));
  int status = 0;
  bool scriptRunning = !opt.script.empty();
  // Runs the script's due steps and the frame limit between frames.
  auto between = [&](eng::World& world) {
    if (world.quitRequested()) return;
    auto state = runner.advance(world, host);
    scriptRunning = state == app::ScriptRunner::State::Running;
    runner.takeFrameTime();  // the window keeps its own clock
    if (state == app::ScriptRunner::State::Failed && status == 0) {
      std::fprintf(stderr, "%s\n", runner.error().c_str());
      status = runner.outputFailed() ? 1 : 2;
      world.requestQuit();
    } else if (state == app::ScriptRunner::State::Quit || (opt.frames && world.frameCount() >= *opt.frames)) {
      world.applicationQuit();
    }
  };
  between(w);
  sdl::WindowOptions wo;
  wo.width = opt.width;
  wo.height = opt.height;
  wo.busy = [&] { return scriptRunning; };  // a script counts frames: keep them coming
  wo.icon = [](eng::World& icon, int pixels) { scenes::buildIcon(icon, pixels, kIconFill); };
  int rc = w.quitRequested() ? 0 : sdl::runWindow(w, platform, wo, between);
  if (status == 0) status = rc;
  return finishRun(opt, w, host, rec, status, false);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  app::Options opt;
  std::string error;
  if (!app::parseOptions(args, opt, error)) return usageError(error);
  if (opt.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("chainmerge %s\n", CM_VERSION);
    return 0;
  }
  if (opt.checkDisplay) return sdl::chooseDisplay(error) ? 0 : usageError(error);
  catchStopSignals(opt.headless);
  app::Script script;
  if (!opt.script.empty() && !app::loadScript(opt.script, script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // The script's options come first, so that the command line's own win.
  if (std::vector<std::string> given = script.options(); !given.empty()) {
    given.insert(given.end(), args.begin(), args.end());
    opt = {};
    if (!app::parseOptions(given, opt, error)) return usageError(error);
  }
  // Before anything is read or written: a window needs a display.
  if (!opt.headless && !sdl::chooseDisplay(error)) return usageError(error);
  app::Recorder recorder;
  if (!opt.record.empty() && !recorder.open(opt.record, error)) {
    std::fprintf(stderr, "chainmerge: %s\n", error.c_str());
    return 1;
  }

  // One copy of the game per data folder: two would overwrite each other's progress.
  const std::string folder = dataFolder(opt);
  store::FolderLock lock;
  if (!folder.empty() && lock.acquire(folder) == store::FolderLock::State::Busy) {
    std::fprintf(stderr, "chainmerge: the data folder %s is in use by another copy of the game\n", app::shown(folder).c_str());
    return 2;
  }

  uint32_t seed = opt.seed ? *opt.seed
                  : opt.headless
                      ? 1u
                      : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  opt.seed = seed;
  // The back end's services; both outlive the world.
  headless::Platform offscreen({folder, opt.ads});
  offscreen.setLocales(sdl::preferredLocales());  // a headless run speaks the system's language too
  sdl::DesktopPlatform desktop(folder, opt.ads);
  eng::World w(seed);
  w.setPlatform(opt.headless ? static_cast<eng::Platform*>(&offscreen) : &desktop);
  echoLog(w, opt.verbose);
  w.setStore(openStore(lock, w));
  applySets(opt, script, w);

  scenes::Options so;
  so.noTutorial = opt.noTutorial;
  so.autoplay = opt.autoplay;
  scenes::registerAll(w, so);

  return opt.headless ? runHeadless(opt, w, seed, std::move(script), recorder)
                      : runWindowed(opt, w, desktop, seed, std::move(script), recorder);
}
