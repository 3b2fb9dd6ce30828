#include "app/script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/screen.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace app {

namespace {

struct StepName {
  const char* name;
  StepKind kind;
};
constexpr StepName kSteps[] = {
    {"wait", StepKind::Wait},     {"frames", StepKind::Frames}, {"press", StepKind::Press},
    {"move", StepKind::Move},     {"release", StepKind::Release}, {"tap", StepKind::Tap},
    {"click", StepKind::Click},   {"pause", StepKind::Pause},   {"resume", StepKind::Resume},
    {"shot", StepKind::Shot},     {"dump", StepKind::Dump},     {"quit", StepKind::Quit},
    {"back", StepKind::Back},
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool parseNumber(const std::string& s, double& out) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseCount(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

}  // namespace

bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
  out.file = file;
  out.steps.clear();
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;

    size_t sp = line.find_first_of(" \t");
    std::string name(line.substr(0, sp));
    std::string_view rest = sp == std::string_view::npos ? std::string_view{} : trim(line.substr(sp));
    auto bad = [&](const std::string& why) {
      error = file + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    const StepName* known = nullptr;
    for (const StepName& s : kSteps)
      if (name == s.name) known = &s;
    if (!known) return bad("unknown step '" + name + "'");

    Step step;
    step.kind = known->kind;
    step.line = lineNo;
    std::vector<std::string> args = words(rest);
    switch (step.kind) {
      case StepKind::Wait:
        if (args.size() != 1) return bad("'wait' takes SECONDS");
        if (!parseNumber(args[0], step.seconds) || step.seconds < 0)
          return bad("bad number of seconds '" + args[0] + "'");
        break;
      case StepKind::Frames:
        if (args.size() != 1) return bad("'frames' takes N");
        if (!parseCount(args[0], step.count)) return bad("bad number of frames '" + args[0] + "'");
        break;
      case StepKind::Press:
      case StepKind::Move:
      case StepKind::Tap: {
        if (args.size() != 2) return bad("'" + name + "' takes X Y");
        double x = 0, y = 0;
        if (!parseNumber(args[0], x)) return bad("bad coordinate '" + args[0] + "'");
        if (!parseNumber(args[1], y)) return bad("bad coordinate '" + args[1] + "'");
        step.at = {static_cast<float>(x), static_cast<float>(y)};
        break;
      }
      case StepKind::Click:
      case StepKind::Shot:
      case StepKind::Dump:
        if (rest.empty()) return bad("'" + name + "' takes " + (step.kind == StepKind::Click ? "OBJECT/PATH" : "FILE"));
        step.text = std::string(rest);
        break;
      case StepKind::Release:
      case StepKind::Pause:
      case StepKind::Resume:
      case StepKind::Back:
      case StepKind::Quit:
        if (!args.empty()) return bad("'" + name + "' takes nothing");
        break;
    }
    out.steps.push_back(std::move(step));
  }
  return true;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script '" + path + "'";
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return parseScript(buf.str(), path, out, error);
}

ScriptRunner::State ScriptRunner::advance(eng::World& w, ScriptHost& host) {
  if (state_ != State::Running) return state_;
  switch (hold_) {
    case Hold::None:
      break;
    case Hold::Frames:
      if (w.frameCount() < untilFrame_) return state_;
      break;
    case Hold::Time:
      if (host.now(w) + 1e-9 < untilTime_) return state_;
      break;
    case Hold::TapRelease:
      if (w.frameCount() < untilFrame_) return state_;
      w.pointerFeed().release();
      untilFrame_ = w.frameCount() + 1;
      hold_ = Hold::TapSeen;
      return state_;
    case Hold::TapSeen:
      if (w.frameCount() < untilFrame_) return state_;
      break;
  }
  hold_ = Hold::None;
  while (next_ < script_.steps.size()) {
    const Step& s = script_.steps[next_++];
    if (!run(s, w, host)) return state_;
    if (state_ != State::Running || hold_ != Hold::None) return state_;
  }
  state_ = State::Finished;
  return state_;
}

bool ScriptRunner::fail(const Step& s, const std::string& why) {
  error_ = script_.file + ":" + std::to_string(s.line) + ": " + why;
  state_ = State::Failed;
  return false;
}

bool ScriptRunner::run(const Step& s, eng::World& w, ScriptHost& host) {
  eng::PointerFeed& feed = w.pointerFeed();
  // Presses and holds for a frame; the release follows in advance().
  auto tapAt = [&](eng::Vec2 p) {
    feed.press(p);
    untilFrame_ = w.frameCount() + 1;
    hold_ = Hold::TapRelease;
  };
  std::string why;
  switch (s.kind) {
    case StepKind::Wait:
      if (s.seconds > 0) {
        untilTime_ = host.now(w) + s.seconds;
        hold_ = Hold::Time;
      }
      break;
    case StepKind::Frames:
      if (s.count > 0) {
        untilFrame_ = w.frameCount() + s.count;
        hold_ = Hold::Frames;
      }
      break;
    case StepKind::Press:
      feed.press(s.at);
      break;
    case StepKind::Move:
      feed.move(s.at);
      break;
    case StepKind::Release:
      feed.release();
      break;
    case StepKind::Tap:
      tapAt(s.at);
      break;
    case StepKind::Click: {
      eng::GameObject* g = w.findPath(s.text);
      if (!g) return fail(s, "no object at '" + s.text + "'");
      eng::Button* b = g->getComponent<eng::Button>();
      if (!b) return fail(s, "'" + s.text + "' is not a button");
      if (!b->isActiveAndEnabled()) return fail(s, "the button '" + s.text + "' is not active");
      eng::Canvas* canvas = eng::UiGeometry::canvasOf(*g);
      if (!canvas || canvas->worldSpace) return fail(s, "the button '" + s.text + "' is not on a screen canvas");
      auto rect = screenRectOf(w, *g);
      if (!rect) return fail(s, "the button '" + s.text + "' has no place on screen");
      tapAt(rect->center());
      break;
    }
    case StepKind::Pause:
      w.applicationPause(true);
      break;
    case StepKind::Resume:
      w.applicationPause(false);
      break;
    case StepKind::Back:
      w.pressBack();
      break;
    case StepKind::Shot:
      if (!host.shot(w, s.text, why)) return fail(s, why);
      break;
    case StepKind::Dump:
      if (!host.dump(w, s.text, why)) return fail(s, why);
      break;
    case StepKind::Quit:
      state_ = State::Quit;
      break;
  }
  return true;
}

}  // namespace app
