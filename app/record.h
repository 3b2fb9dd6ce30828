// --record: writes a session as a script that `chainmerge --headless --script FILE`
// replays to the same state. The file starts with the options that shape the game and
// the store as it was at the start; then each frame is one line, the input that reached
// it (pointer, back, typing, pause, resume, a new window size) joined with ";" before
// `step` and the frame's time step.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace eng {
class World;
struct InputEvent;
}  // namespace eng

namespace app {

class Recorder {
 public:
  // Opens the file; false with a reason when it cannot be written.
  bool open(const std::string& path, std::string& error);
  // Writes the header and listens to the world's input from now on.
  void start(eng::World& w, const Options& opt);
  // Stops listening and closes the file; false with a reason when writing failed.
  bool finish(std::string& error);
  bool active() const { return world_ != nullptr; }

 private:
  void hear(const eng::InputEvent& e);

  std::string path_;
  std::ofstream out_;
  eng::World* world_ = nullptr;
  std::vector<std::string> pending_;  // the coming frame's input
  int width_ = 0, height_ = 0;        // the window size last written
  int64_t frames_ = 0;
};

}  // namespace app
