/*
 * Turns script text into a list of steps and plays them against a running world. loadScript reads
 * the file into memory and hands it to parseScript, which checks the form of every step up front
 * and leaves missing objects and failed output to be found while running. ScriptRunner::advance
 * then runs steps in order until one sets a hold or ends the script, and a later call goes on from
 * next_ once the hold is over. Options and store steps do nothing at that point; Script::options
 * and Script::storeEntries collect them.
 */
#include "app/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/screen.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace app {

static_assert(kMaxFrameTime == eng::World::kMaxIdle, "a script's step is at most one frame the world counts");

namespace {

struct StepName {
  const char* name;
  StepKind kind;
  bool input;  // may share a line (and its frame) with other input steps
};
// parseScript looks step names up here, so a kind without a row cannot be written in a script.
// Tap, click, wait and frames hold the script over frames of their own, which is why they cannot
// share a line whose steps belong to one frame.
constexpr StepName kSteps[] = {
    {"wait", StepKind::Wait, false},     {"frames", StepKind::Frames, false},
    {"press", StepKind::Press, true},    {"move", StepKind::Move, true},
    {"release", StepKind::Release, true}, {"cancel", StepKind::Cancel, true},
    {"tap", StepKind::Tap, false},
    {"click", StepKind::Click, false},   {"back", StepKind::Back, true},
    {"text", StepKind::Text, true},      {"backspace", StepKind::Backspace, true},
    {"step", StepKind::Step, true},      {"resize", StepKind::Resize, true},
    {"pause", StepKind::Pause, true},    {"resume", StepKind::Resume, true},
    {"shot", StepKind::Shot, false},     {"dump", StepKind::Dump, false},
    {"quit", StepKind::Quit, false},     {"options", StepKind::Options, false},
    {"store", StepKind::Store, false},
};

// Steps after which their line's frame runs before the next line.
bool endsFrame(StepKind k) {
  // Resize, pause and resume are left out: a line that ends in one of them sets no hold, and the
  // next line's input falls into the same frame.
  switch (k) {
    case StepKind::Press:
    case StepKind::Move:
    case StepKind::Release:
    case StepKind::Cancel:
    case StepKind::Back:
    case StepKind::Text:
    case StepKind::Backspace:
    case StepKind::Step:
      return true;
    default:
      return false;
  }
}

// The casts keep bytes above 0x7F, as in UTF-8 text, from reaching isspace as negative values,
// which it does not accept. The result is a view into the caller's text.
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

// A finite number in [lo, hi].
bool parseNumber(const std::string& s, double lo, double hi, double& out) {
  // strtod sets errno on overflow but does not clear it on success, so a stale ERANGE would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // `end` stops at the first unread character, so "12x" fails on the "x". strtod also reads "nan"
  // and "inf", which isfinite turns away.
  if (s.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

// A coordinate, read as the float it becomes (so a recorded one comes back exactly).
bool parseCoordinate(const std::string& s, float& out) {
  constexpr float kFar = 1e9f;
  errno = 0;
  char* end = nullptr;
  // strtof rounds once from the decimal text; going through a double would round twice and could
  // land on a neighbouring float.
  float v = std::strtof(s.c_str(), &end);
  if (s.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > kFar) return false;
  out = v;
  return true;
}

// Takes bare digits, so a sign, a space or a point fails. At most 18 digits stay below 10^18,
// which fits a long long, so strtoll cannot overflow and errno needs no check.
bool parseCount(const std::string& s, int64_t most, int64_t& out) {
  if (s.empty() || s.size() > 18) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v > most) return false;
  out = v;
  return true;
}

bool parseStore(std::string_view text, Step& step, std::string& why) {
  // With exceptions turned off, broken JSON comes back as a discarded value. That is no object, so
  // it ends in the same error as an array or a bare number.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    why = "'store' takes a JSON object, not '" + shown(text) + "'";
    return false;
  }
  for (auto& [key, v] : j.items()) {
    eng::StoreValue value;
    if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
        v.get<int64_t>() <= std::numeric_limits<int>::max()) {
      value = static_cast<int>(v.get<int64_t>());
    } else if (v.is_number_float() && std::isfinite(static_cast<float>(v.get<double>()))) {
      // Only numbers written with a point or an exponent get here: 3e9 becomes a float, while
      // 3000000000 is an integer too large for int and falls through to the error instead of being
      // rounded.
      value = static_cast<float>(v.get<double>());
    } else if (v.is_string()) {
      value = v.get<std::string>();
    } else {
      why = "'store': the value of '" + shown(key) + "' is not a 32-bit whole number, a number or a text";
      return false;
    }
    step.store.emplace_back(key, std::move(value));
  }
  return true;
}

}  // namespace

// Makes text fit for a one-line message: control bytes become escapes (a tab reads \x09), and
// anything past 200 bytes is replaced by "...".
std::string shown(std::string_view text) {
  constexpr size_t kMost = 200;
  std::string out;
  size_t used = 0;
  for (; used < text.size(); ++used) {
    unsigned char c = static_cast<unsigned char>(text[used]);
    char piece[8] = {static_cast<char>(c), 0};
    if (c < 0x20 || c == 0x7f) std::snprintf(piece, sizeof piece, "\\x%02x", c);
    // An escape goes in whole or not at all: with 198 bytes already out, a tab's four characters
    // would make 202, so the text ends before it.
    if (out.size() + std::strlen(piece) > kMost) break;
    out += piece;
  }
  if (used < text.size()) out += "...";
  return out;
}

// Joins the words of the options lines, in script order, into one argument list. parseScript has
// checked each line's words on their own, not the joined list.
std::vector<std::string> Script::options() const {
  std::vector<std::string> out;
  for (const Step& s : steps)
    if (s.kind == StepKind::Options) out.insert(out.end(), s.words.begin(), s.words.end());
  return out;
}

// A key given on two store lines appears twice here, the later line's value last.
std::vector<std::pair<std::string, eng::StoreValue>> Script::storeEntries() const {
  std::vector<std::pair<std::string, eng::StoreValue>> out;
  for (const Step& s : steps)
    if (s.kind == StepKind::Store) out.insert(out.end(), s.store.begin(), s.store.end());
  return out;
}

// Cuts the text into lines and each line into steps at ';', and stops at the first error with file
// and line in `error`. Steps read before the error stay in `out`, so it holds a whole script only
// when this returns true.
bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
  out.file = file;
  out.steps.clear();
  int lineNo = 0;
  bool started = false;  // a step other than options and store has come
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto bad = [&](const std::string& why) {
      error = shown(file) + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    const bool joined = line.find(';') != std::string_view::npos;
    while (true) {
      size_t semi = line.find(';');
      // Trimming also drops the '\r' that a Windows line ending leaves before the newline.
      std::string_view part = trim(line.substr(0, semi));
      line = semi == std::string_view::npos ? std::string_view{} : line.substr(semi + 1);
      const bool last = semi == std::string_view::npos;
      // A blank or comment-only line has no ';' and is skipped. "press 1 2;" leaves an empty part
      // after its ';' and is an error.
      if (part.empty()) {
        if (joined) return bad("an empty step between ';'");
        break;
      }

      size_t sp = part.find_first_of(" \t");
      std::string name(part.substr(0, sp));
      std::string_view rest = sp == std::string_view::npos ? std::string_view{} : trim(part.substr(sp));
      const StepName* known = nullptr;
      for (const StepName& s : kSteps)
        if (name == s.name) known = &s;
      if (!known) return bad("unknown step '" + shown(name) + "'");
      if (joined && !known->input) return bad("'" + name + "' cannot share its line with other steps");
      const bool header = known->kind == StepKind::Options || known->kind == StepKind::Store;
      if (header && started) return bad("'" + name + "' must come before the other steps");
      // Stays true from the first other step on, so options and store lines may alternate at the
      // top but not come back later.
      started = started || !header;

      Step step;
      step.kind = known->kind;
      step.line = lineNo;
      // In "press 1 2; step 0.02" this is false for the press and true for the step, which lets
      // advance() hold for one frame per line instead of one per step.
      step.lineEnd = last;
      std::vector<std::string> args = words(rest);
      std::string why;
      switch (step.kind) {
        case StepKind::Wait:
          if (args.size() != 1) return bad("'wait' takes SECONDS");
          if (!parseNumber(args[0], 0, kMaxWait, step.seconds))
            return bad("bad number of seconds '" + shown(args[0]) + "' (from 0 to 1000000)");
          break;
        case StepKind::Step:
          if (args.size() != 1) return bad("'step' takes SECONDS");
          if (!parseNumber(args[0], 0, kMaxFrameTime, step.seconds))
            return bad("bad frame time '" + shown(args[0]) + "' (from 0 to 60 seconds)");
          break;
        case StepKind::Frames:
          if (args.size() != 1) return bad("'frames' takes N");
          if (!parseCount(args[0], kMaxFrames, step.count))
            return bad("bad number of frames '" + shown(args[0]) + "' (from 0 to 1000000000)");
          break;
        case StepKind::Press:
        case StepKind::Move:
        case StepKind::Tap:
          if (args.size() != 2) return bad("'" + name + "' takes X Y");
          if (!parseCoordinate(args[0], step.at.x)) return bad("bad coordinate '" + shown(args[0]) + "'");
          if (!parseCoordinate(args[1], step.at.y)) return bad("bad coordinate '" + shown(args[1]) + "'");
          break;
        case StepKind::Resize: {
          int64_t w = 0, h = 0;
          if (args.size() != 2) return bad("'resize' takes W H");
          if (!parseCount(args[0], 16384, w) || !parseCount(args[1], 16384, h) || w < 1 || h < 1)
            return bad("bad size '" + shown(rest) + "' (from 1 to 16384 pixels a side)");
          // parseCount lets 0 through, hence the separate lower bound above. Whole numbers up to
          // 16384 are exact in a float, so run() gets them back with a plain cast.
          step.at = {static_cast<float>(w), static_cast<float>(h)};
          break;
        }
        case StepKind::Text: {
          // Parses the untouched rest of the line, not the split words, so that runs of spaces
          // inside the quotes survive.
          nlohmann::json j = nlohmann::json::parse(rest, nullptr, false);
          if (!j.is_string()) return bad("'text' takes a JSON string in double quotes, not '" + shown(rest) + "'");
          step.text = j.get<std::string>();
          break;
        }
        case StepKind::Click:
        case StepKind::Shot:
        case StepKind::Dump:
          if (rest.empty()) return bad("'" + name + "' takes " + (step.kind == StepKind::Click ? "OBJECT/PATH" : "FILE"));
          // The whole rest of the line is one path, inner spaces included, so it takes no quotes.
          step.text = std::string(rest);
          break;
        case StepKind::Options: {
          // Parsed only so that a bad option is reported at its own line; the values are dropped
          // and the words kept for Script::options.
          Options scratch;
          step.words = args;
          if (!parseShapingOptions(args, scratch, why)) return bad(shown(why));
          break;
        }
        case StepKind::Store:
          if (!parseStore(rest, step, why)) return bad(why);
          break;
        case StepKind::Release:
        case StepKind::Cancel:
        case StepKind::Back:
        case StepKind::Backspace:
        case StepKind::Pause:
        case StepKind::Resume:
        case StepKind::Quit:
          if (!args.empty()) return bad("'" + name + "' takes nothing");
          break;
      }
      out.steps.push_back(std::move(step));
      if (last) break;
    }
  }
  return true;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
  auto cannot = [&](const std::string& why) {
    error = "cannot read the script '" + shown(path) + "': " + why;
    return false;
  };
  // Non-blocking, so that a pipe without a writer does not hang the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cannot(std::strerror(errno));
  struct stat st {};
  std::string text;
  // Stays empty while all goes well. The checks and the read loop record a failure here instead of
  // returning, so that the descriptor is closed in one place below.
  std::string why;
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "it is a folder";
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else if (st.st_size > kMaxScriptBytes) {
    why = "it is larger than 16 MB";
  } else {
    // Read at most one byte past the limit: a file that grows while it is read is caught too.
    text.resize(static_cast<size_t>(kMaxScriptBytes) + 1);
    size_t got = 0;
    while (got < text.size()) {
      ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      // End of file. `got` is now the real length, and the buffer is cut down to it before the
      // text is used.
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (why.empty() && got > static_cast<size_t>(kMaxScriptBytes)) why = "it is larger than 16 MB";
  }
  ::close(fd);
  if (!why.empty()) return cannot(why);
  // A byte-order mark that an editor put at the start is no part of the first step.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return parseScript(text, path, out, error);
}

// Goes on with the script if the current hold is over, and returns the state. Once that is
// anything but Running, further calls change nothing.
ScriptRunner::State ScriptRunner::advance(eng::World& w, ScriptHost& host) {
  if (state_ != State::Running) return state_;
  switch (hold_) {
    case Hold::None:
      break;
    case Hold::Frames:
      if (w.frameCount() < untilFrame_) return state_;
      break;
    case Hold::Time:
      // The slack lets a clock that rounding left just under the target count as there:
      // 0.9999999999 passes for 1 instead of costing another frame.
      if (host.now(w) + 1e-9 < untilTime_) return state_;
      break;
    // A tap spans two holds. Pressed at frame 100, it waits for 101, releases there and waits for
    // 102 as TapSeen, so a frame runs with the pointer down and another after the release before
    // the next step starts.
    case Hold::TapRelease:
      if (w.frameCount() < untilFrame_) return state_;
      w.pointerFeed().release();
      holdFrames(w, 1, Hold::TapSeen);
      return state_;
    case Hold::TapSeen:
      if (w.frameCount() < untilFrame_) return state_;
      break;
  }
  // Must be cleared before the loop, which takes any hold it finds after a step as one that step
  // has set.
  hold_ = Hold::None;
  while (next_ < script_.steps.size()) {
    // next_ moves on before the step runs, so a step that has to be tried again can move it back
    // by one.
    const Step& s = script_.steps[next_++];
    if (!run(s, w, host)) return state_;
    // Earlier steps of a line set no hold: "press 10 20; step 0.02" hands over both the press and
    // the frame time, then waits for the one frame that gets them.
    if (s.lineEnd && endsFrame(s.kind)) holdFrames(w, 1);
    if (state_ != State::Running || hold_ != Hold::None) return state_;
  }
  // Reached only when no hold is left: a script ending in "wait 2" stays Running until the two
  // seconds are over.
  state_ = State::Finished;
  return state_;
}

// Stores the frame to reach rather than a countdown, so calling advance() twice within one frame
// does not shorten the hold.
void ScriptRunner::holdFrames(eng::World& w, int64_t n, Hold kind) {
  untilFrame_ = w.frameCount() + n;
  hold_ = kind;
}

// Returns false so that run() can pass it straight on, which makes advance() stop at once with the
// Failed state.
bool ScriptRunner::fail(const Step& s, const std::string& why) {
  error_ = shown(script_.file) + ":" + std::to_string(s.line) + ": " + why;
  state_ = State::Failed;
  return false;
}

bool ScriptRunner::run(const Step& s, eng::World& w, ScriptHost& host) {
  eng::PointerFeed& feed = w.pointerFeed();
  // Presses and holds for a frame; the release follows in advance().
  auto tapAt = [&](eng::Vec2 p) {
    feed.press(p);
    holdFrames(w, 1, Hold::TapRelease);
  };
  std::string why;
  switch (s.kind) {
    case StepKind::Wait:
      // "wait 0" sets no hold, and neither does "frames 0"; the next step then runs in the same
      // frame.
      if (s.seconds > 0) {
        untilTime_ = host.now(w) + s.seconds;
        hold_ = Hold::Time;
      }
      break;
    case StepKind::Frames:
      if (s.count > 0) holdFrames(w, s.count);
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
    case StepKind::Cancel:
      feed.cancel();
      break;
    case StepKind::Tap:
      tapAt(s.at);
      break;
    case StepKind::Click: {
      // The shortened, escaped form is for messages only; the lookup below needs the text as
      // written.
      const std::string path = shown(s.text);
      eng::GameObject* g = w.findPath(s.text);
      if (!g) return fail(s, "no object at '" + path + "'");
      eng::Button* b = g->getComponent<eng::Button>();
      if (!b) return fail(s, "'" + path + "' is not a button");
      if (!b->isActiveAndEnabled()) return fail(s, "the button '" + path + "' is not active");
      eng::Canvas* canvas = eng::UiGeometry::canvasOf(*g);
      // screenRectOf could place a world-space button too, but a click is limited to screen-space
      // canvases.
      if (!canvas || canvas->worldSpace) return fail(s, "the button '" + path + "' is not on a screen canvas");
      auto rect = screenRectOf(w, *g);
      if (!rect) return fail(s, "the button '" + path + "' has no place on screen");
      // Each retry repeats the whole lookup, so a button that goes away or turns inactive in the
      // meantime fails the step instead of being tapped at an old place.
      if (eng::TapGuard::covers(g)) {
        --next_;  // its panel has just opened and ignores taps: try again next frame
        holdFrames(w, 1);
        break;
      }
      tapAt(rect->center());
      break;
    }
    case StepKind::Back:
      w.pressBack();
      break;
    case StepKind::Text:
      w.typeText(s.text);
      break;
    case StepKind::Backspace:
      w.typeBackspace();
      break;
    case StepKind::Step:
      // Sets no hold itself; when the step ends its line, advance() adds the one-frame hold.
      frameTime_ = s.seconds;
      break;
    case StepKind::Resize:
      host.resize(w, static_cast<int>(s.at.x), static_cast<int>(s.at.y));
      break;
    case StepKind::Pause:
      w.applicationPause(true);
      break;
    case StepKind::Resume:
      w.applicationPause(false);
      break;
    case StepKind::Shot:
    case StepKind::Dump:
      if (!(s.kind == StepKind::Shot ? host.shot(w, s.text, why) : host.dump(w, s.text, why))) {
        // Set beside the Failed state only for a shot or dump that did not succeed, which tells it
        // apart from a step that failed in the game.
        outputFailed_ = true;
        return fail(s, shown(why));
      }
      break;
    case StepKind::Quit:
      // run() still returns true here; advance() sees the changed state and leaves the remaining
      // steps unrun.
      state_ = State::Quit;
      break;
    case StepKind::Options:
    case StepKind::Store:
      break;  // applied before the game starts
  }
  return true;
}

}  // namespace app
