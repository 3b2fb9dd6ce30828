// Scripts for the command line: one step a line, run between frames.
//
//   wait SECONDS   frames N   press X Y   move X Y   release   tap X Y   click OBJECT/PATH
//   back   text "TEXT"   backspace   step SECONDS   resize W H   pause   resume
//   shot FILE   dump FILE   quit                                  (# starts a comment)
//   options --seed N ...   store {"KEY": VALUE, ...}              (at the top only)
//
// Coordinates are window pixels. A line of input steps (press, move, release, back,
// text, backspace, step) is one frame: the next line runs after that frame, so a drag
// written one step a line moves the finger frame by frame. Steps joined on one line
// with ";" reach the same frame, as a recording writes them; `step SECONDS` gives that
// frame its time step (headless). `tap` is press, one frame, release, one frame, so the
// tap has been seen when the next step runs; `click` taps the centre of a button (once
// the panel it is on has stopped ignoring taps, a moment after it opened).
// `text` takes a JSON string; `store` a JSON object of whole numbers, numbers and texts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/store.h"

namespace eng {
class World;
}

namespace app {

enum class StepKind {
  Wait, Frames, Press, Move, Release, Cancel, Tap, Click, Back, Text, Backspace, Step, Resize,
  Pause, Resume, Shot, Dump, Quit, Options, Store
};

struct Step {
  StepKind kind = StepKind::Quit;
  int line = 0;           // line number in the file, from 1
  bool lineEnd = true;    // the last step of its line
  double seconds = 0;     // wait, step
  int64_t count = 0;      // frames
  eng::Vec2 at;           // press, move, tap; resize: width and height
  std::string text;       // click: object path; shot, dump: file name; text: the text
  std::vector<std::string> words;                             // options
  std::vector<std::pair<std::string, eng::StoreValue>> store;  // store
};

struct Script {
  std::string file;  // as given, for messages
  std::vector<Step> steps;
  // The words of the `options` lines and the entries of the `store` lines.
  std::vector<std::string> options() const;
  std::vector<std::pair<std::string, eng::StoreValue>> storeEntries() const;
};

// The largest script file, count of frames and wait a script may have.
inline constexpr int64_t kMaxScriptBytes = 16 << 20;
inline constexpr int64_t kMaxFrames = 1'000'000'000;
inline constexpr double kMaxWait = 1'000'000;
// World::kMaxIdle: a frame longer than kMaxDelta is a wait the window made on purpose
// (nothing was due), which the world counts whole
inline constexpr double kMaxFrameTime = 60;

// Text from outside as it can be shown on one line of a message: control bytes
// escaped, cut to 200 characters.
std::string shown(std::string_view text);

// Parses a whole script. On an unknown step or a bad argument returns false with one
// line in `error`, like "play.txt:3: unknown step 'jump'".
bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
// Reads and parses a script file: a regular file of at most kMaxScriptBytes.
bool loadScript(const std::string& path, Script& out, std::string& error);

// What a script needs from the program that runs it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // The clock `wait` counts on, in seconds.
  virtual double now(eng::World& w) = 0;
  // Writes a picture of the last frame; false with a reason when it could not.
  virtual bool shot(eng::World& w, const std::string& path, std::string& error) = 0;
  // Writes the state dump; false with a reason when it could not.
  virtual bool dump(eng::World& w, const std::string& path, std::string& error) = 0;
  // Resizes the picture the world draws into (a window keeps its own size).
  virtual void resize(eng::World&, int /*width*/, int /*height*/) {}
};

// Runs a script, a few steps before each frame.
class ScriptRunner {
 public:
  enum class State { Running, Finished, Quit, Failed };

  explicit ScriptRunner(Script s) : script_(std::move(s)) {}
  // Runs every step that is due before the next frame; call it between frames.
  State advance(eng::World& w, ScriptHost& host);
  State state() const { return state_; }
  // The time step a `step` asked for the coming frame, once; nothing: the host's own.
  std::optional<double> takeFrameTime() { return std::exchange(frameTime_, std::nullopt); }
  // One line saying which step failed and why (state Failed).
  const std::string& error() const { return error_; }
  // The step that failed was a `shot` or `dump` that could not be written.
  bool outputFailed() const { return outputFailed_; }

 private:
  enum class Hold { None, Frames, Time, TapRelease, TapSeen };
  bool run(const Step& s, eng::World& w, ScriptHost& host);
  bool fail(const Step& s, const std::string& why);
  void holdFrames(eng::World& w, int64_t n, Hold kind = Hold::Frames);

  Script script_;
  size_t next_ = 0;
  State state_ = State::Running;
  Hold hold_ = Hold::None;
  int64_t untilFrame_ = 0;
  double untilTime_ = 0;
  std::optional<double> frameTime_;
  std::string error_;
  bool outputFailed_ = false;
};

}  // namespace app
