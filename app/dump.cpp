/*
 * Builds the state dump as one ordered JSON object and writes it out as indented text. makeDump
 * lays down the engine's own values and neutral ones for the game, then lets the registered hook
 * write over them. The hook lives in a function-level static that the setter and makeDump share.
 */
#include "app/dump.h"

#include <cmath>
#include <variant>

#include "app/output_file.h"
#include "app/script.h"
#include "app/screen.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace app {

namespace {

// Built on first call, so a static initialiser in another file can register its hook whatever the
// order of start-up.
DumpHook& gameHook() {
  static DumpHook hook;
  return hook;
}

constexpr size_t kLogLines = 500;  // the most recent log lines in a dump

nlohmann::ordered_json storeValue(const eng::StoreValue& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  // Widening is exact, so a stored 0.1f shows as 0.10000000149011612.
  if (const float* f = std::get_if<float>(&v)) return static_cast<double>(*f);
  return std::get<std::string>(v);
}

}  // namespace

void setGameDumpHook(DumpHook hook) { gameHook() = std::move(hook); }

nlohmann::ordered_json makeDump(eng::World& w) {
  using json = nlohmann::ordered_json;
  json d = json::object();
  d["frame"] = w.frameCount();
  d["time"] = w.time();
  d["scene"] = w.activeScene();
  d["window"] = {w.viewport().windowW, w.viewport().windowH};

  // ordered_json keeps insertion order and a later assignment leaves a key in its place, so these
  // lines fix where the game's fields appear.
  d["gameState"] = "";
  d["powerUps"] = "";
  d["isToturial"] = false;
  d["columns"] = json::array();
  d["chain"] = json::array();
  d["preview"] = nullptr;
  d["score"] = 0;
  d["gems"] = 0;
  d["panels"] = json::object();
  d["texts"] = json::object();

  json buttons = json::array();
  w.visit([&](eng::GameObject& g) {
    const eng::Button* b = g.getComponent<eng::Button>();
    if (!b) return;
    json screen = {0, 0, 0, 0};
    if (auto r = screenRectOf(w, g))
      screen = {std::lround(r->x), std::lround(r->y), std::lround(r->w), std::lround(r->h)};
    buttons.push_back({{"path", g.path()},
                       {"active", b->isActiveAndEnabled()},
                       {"interactable", b->interactable},
                       {"guarded", eng::TapGuard::covers(&g)},
                       {"screen", screen}});
  });
  d["buttons"] = std::move(buttons);

  json store = json::object();
  for (auto& [key, value] : w.store().Entries()) store[key] = storeValue(value);
  d["store"] = std::move(store);

  const eng::Pointer& p = w.pointer();
  d["pointer"] = {{"presses", p.presses},
                  {"releases", p.releases},
                  {"moves", p.moves},
                  {"held", p.held},
                  {"position", {p.position.x, p.position.y}}};

  json log = json::array();
  const auto& lines = w.logLines();
  // With 620 lines the copy starts at index 120; with 500 or fewer the test keeps the unsigned
  // subtraction from wrapping.
  size_t from = lines.size() > kLogLines ? lines.size() - kLogLines : 0;
  for (size_t i = from; i < lines.size(); ++i) log.push_back(lines[i]);
  d["log"] = std::move(log);

  if (gameHook()) gameHook()(w, d);
  return d;
}

bool writeDump(eng::World& w, const std::string& path, std::string& error) {
  // With `replace`, invalid UTF-8 in a name or log line becomes U+FFFD; the default handler would
  // throw.
  std::string text = makeDump(w).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  std::string why;
  if (!writeOutput(path, text, why)) {
    error = "cannot write the dump '" + shown(path) + "' (" + why + ")";
    return false;
  }
  return true;
}

}  // namespace app
