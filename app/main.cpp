// The game: a window, or a headless run driven by a script for tests.
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "scenes/autoplay.h"
#include "app/capture.h"
#include "app/dump.h"
#include "app/options.h"
#include "app/script.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/sdl/window.h"
#include "platform/store/folder_lock.h"
#include "platform/store/sqlite_store.h"
#include "scenes/scenes.h"

namespace {

constexpr int kDefaultHeadlessFrames = 600;

int usageError(const std::string& line) {
  std::fprintf(stderr, "chainmerge: %s\n", line.c_str());
  return 2;
}

// The data folder: --data-dir or the player's folder. A headless run without --data-dir
// has none and keeps its settings in memory, so that it neither reads nor changes the
// player's game.
std::string dataFolder(const app::Options& opt) {
  return !opt.dataDir.empty() ? opt.dataDir : opt.headless ? "" : store::defaultDataFolder();
}

std::shared_ptr<eng::SettingsStore> openStore(const std::string& folder, eng::World& w) {
  auto log = [&w](std::string line) { w.log(std::move(line)); };
  if (folder.empty()) return std::make_shared<eng::MemoryStore>();
  w.setDataFolder(folder);  // analytics.jsonl lives beside the settings
  return store::SqliteStore::open(folder, log);
}

void applySets(const app::Options& opt, eng::SettingsStore& s) {
  for (const auto& [key, value] : opt.sets) {
    if (const int* i = std::get_if<int>(&value)) s.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) s.SetFloat(key, *f);
    else s.SetString(key, std::get<std::string>(value));
  }
}

// Links go nowhere without a display; World::openUrl has logged them.
class HeadlessPlatform : public eng::Platform {
 public:
  bool openUrl(const std::string&) override { return true; }
};

class HeadlessHost : public app::ScriptHost {
 public:
  explicit HeadlessHost(headless::Driver& d) : driver_(d) {}
  double now(eng::World& w) override { return w.time(); }
  bool shot(eng::World&, const std::string& path, std::string& error) override {
    if (driver_.savePng(path)) return true;
    error = "cannot write the picture '" + path + "'";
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
  w.loadSceneNow(opt.scene);
  if (w.activeScene() != opt.scene) {
    std::fprintf(stderr, "chainmerge: option --scene: there is no scene %d\n", opt.scene);
    return false;
  }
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

int runHeadless(const app::Options& opt, eng::World& w, uint32_t seed, app::Script script) {
  const bool scripted = !opt.script.empty();
  const int64_t limit = opt.frames ? *opt.frames : scripted ? INT64_MAX : kDefaultHeadlessFrames;
  headless::Driver driver(w, opt.width, opt.height);
  driver.setDrawInterval(opt.drawEvery);
  if (!startGame(opt, w, seed)) return 2;
  HeadlessPlatform platform;
  w.setPlatform(&platform);
  HeadlessHost host(driver);
  app::ScriptRunner runner(std::move(script));
  int status = 0;
  while (true) {
    auto state = runner.advance(w, host);
    if (state == app::ScriptRunner::State::Failed) {
      std::fprintf(stderr, "%s\n", runner.error().c_str());
      status = 2;
      break;
    }
    if (state == app::ScriptRunner::State::Quit || (scripted && state == app::ScriptRunner::State::Finished)) break;
    if (w.frameCount() >= limit) break;
    driver.frame();
  }
  w.applicationQuit();
  if (!writeOutputs(opt, w, host) && status == 0) status = 1;
  w.setPlatform(nullptr);
  return status;
}

int runWindowed(const app::Options& opt, eng::World& w, uint32_t seed, app::Script script) {
  w.viewport() = eng::Viewport::fit(opt.width, opt.height);
  if (!startGame(opt, w, seed)) return 2;
  WindowHost host;
  app::ScriptRunner runner(std::move(script));
  int status = 0;
  // Runs the script's due steps and the frame limit between frames.
  auto between = [&](eng::World& world) {
    if (world.quitRequested()) return;
    auto state = runner.advance(world, host);
    if (state == app::ScriptRunner::State::Failed && status == 0) {
      std::fprintf(stderr, "%s\n", runner.error().c_str());
      status = 2;
      world.requestQuit();
    } else if (state == app::ScriptRunner::State::Quit || (opt.frames && world.frameCount() >= *opt.frames)) {
      world.applicationQuit();
    }
  };
  between(w);
  sdl::WindowOptions wo;
  wo.width = opt.width;
  wo.height = opt.height;
  int rc = w.quitRequested() ? 0 : sdl::runWindow(w, wo, between);
  if (status == 0) status = rc;
  if (!writeOutputs(opt, w, host) && status == 0) status = 1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options opt;
  std::string error;
  if (!app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) return usageError(error);
  if (opt.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  app::Script script;
  if (!opt.script.empty() && !app::loadScript(opt.script, script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  // One copy of the game per data folder: two would overwrite each other's progress.
  const std::string folder = dataFolder(opt);
  store::FolderLock lock;
  if (!folder.empty() && lock.acquire(folder) == store::FolderLock::State::Busy) {
    std::fprintf(stderr, "chainmerge: the data folder %s is in use by another copy of the game\n", folder.c_str());
    return 2;
  }

  uint32_t seed = opt.seed ? *opt.seed
                  : opt.headless
                      ? 1u
                      : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  eng::World w(seed);
  w.echoLog = !opt.headless;
  w.setStore(openStore(folder, w));
  applySets(opt, w.store());

  scenes::Options so;
  so.noTutorial = opt.noTutorial;
  so.ads = opt.ads;
  so.autoplay = opt.autoplay;
  scenes::registerAll(w, so);

  return opt.headless ? runHeadless(opt, w, seed, std::move(script)) : runWindowed(opt, w, seed, std::move(script));
}
