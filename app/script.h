// Scripts for the command line: one step a line, run between frames.
//
//   wait SECONDS   frames N   press X Y   move X Y   release   tap X Y   click OBJECT/PATH
//   pause   resume   back   shot FILE   dump FILE   quit   (# starts a comment)
//
// Coordinates are window pixels. `tap` is press, one frame, release, one frame, so the
// tap has been seen when the next step runs; `click` taps the centre of a button;
// `back` is the back key (Escape), as the window delivers it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {
class World;
}

namespace app {

enum class StepKind { Wait, Frames, Press, Move, Release, Tap, Click, Pause, Resume, Back, Shot, Dump, Quit };

struct Step {
  StepKind kind = StepKind::Quit;
  int line = 0;         // line number in the file, from 1
  double seconds = 0;   // wait
  int64_t count = 0;    // frames
  eng::Vec2 at;         // press, move, tap
  std::string text;     // click: object path; shot, dump: file name
};

struct Script {
  std::string file;  // as given, for messages
  std::vector<Step> steps;
};

// Parses a whole script. On an unknown step or a bad argument returns false with one
// line in `error`, like "play.txt:3: unknown step 'jump'".
bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
// Reads and parses a script file.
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
};

// Runs a script, a few steps before each frame.
class ScriptRunner {
 public:
  enum class State { Running, Finished, Quit, Failed };

  explicit ScriptRunner(Script s) : script_(std::move(s)) {}
  // Runs every step that is due before the next frame; call it between frames.
  State advance(eng::World& w, ScriptHost& host);
  State state() const { return state_; }
  // One line saying which step failed and why (state Failed).
  const std::string& error() const { return error_; }

 private:
  enum class Hold { None, Frames, Time, TapRelease, TapSeen };
  bool run(const Step& s, eng::World& w, ScriptHost& host);
  bool fail(const Step& s, const std::string& why);

  Script script_;
  size_t next_ = 0;
  State state_ = State::Running;
  Hold hold_ = Hold::None;
  int64_t untilFrame_ = 0;
  double untilTime_ = 0;
  std::string error_;
};

}  // namespace app
