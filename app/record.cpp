#include "app/record.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "app/output_file.h"
#include "app/script.h"
#include "engine/world.h"

namespace app {

namespace {

// The shortest text that reads back as the same number.
template <typename T>
std::string exact(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// JSON text that stays inside one script step: '#' would start a comment and ';' end
// the step, so both are written as escapes (JSON escapes the control bytes itself).
std::string scriptJson(const nlohmann::ordered_json& j) {
  std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), out;
  for (char c : text) {
    if (c == '#') out += "\\u0023";
    else if (c == ';') out += "\\u003b";
    else out += c;
  }
  return out;
}

}  // namespace

bool Recorder::open(const std::string& path, std::string& error) {
  path_ = path;
  // A pipe nobody reads from is refused here rather than waited on.
  std::string why;
  if (!checkStreamOutput(path, why)) {
    error = "cannot write the recording '" + shown(path) + "' (" + why + ")";
    return false;
  }
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording '" + shown(path) + "'";
    return false;
  }
  return true;
}

void Recorder::start(eng::World& w, const Options& opt) {
  world_ = &w;
  width_ = w.viewport().windowW;
  height_ = w.viewport().windowH;
  Options shaping = opt;
  shaping.width = width_;
  shaping.height = height_;
  nlohmann::ordered_json store = nlohmann::ordered_json::object();
  for (auto& [key, value] : w.store().Entries()) {
    if (const int* i = std::get_if<int>(&value)) store[key] = *i;
    else if (const float* f = std::get_if<float>(&value)) store[key] = static_cast<double>(*f);
    else store[key] = std::get<std::string>(value);
  }
  out_ << "# A Chain Merge session recorded with --record. Replay it with\n"
       << "#   chainmerge --headless --script THIS_FILE --dump state.json\n"
       << "options " << shapingOptions(shaping) << "\n"
       << "store " << scriptJson(store) << "\n";
  w.setInputTap([this](const eng::InputEvent& e) { hear(e); });
}

void Recorder::hear(const eng::InputEvent& e) {
  using K = eng::InputEvent::Kind;
  auto point = [&](const char* step) { return std::string(step) + " " + exact(e.at.x) + " " + exact(e.at.y); };
  switch (e.kind) {
    case K::Press: pending_.push_back(point("press")); break;
    case K::Move: pending_.push_back(point("move")); break;
    case K::Release: pending_.push_back("release"); break;
    case K::Cancel: pending_.push_back("cancel"); break;
    case K::Back: pending_.push_back("back"); break;
    case K::Text: pending_.push_back("text " + scriptJson(e.text)); break;
    case K::Backspace: pending_.push_back("backspace"); break;
    case K::Pause: pending_.push_back("pause"); break;
    case K::Resume: pending_.push_back("resume"); break;
    case K::Frame: {
      const eng::Viewport& v = world_->viewport();
      std::string line;
      if (v.windowW != width_ || v.windowH != height_) {
        width_ = v.windowW;
        height_ = v.windowH;
        line = "resize " + std::to_string(width_) + " " + std::to_string(height_) + "; ";
      }
      for (const std::string& p : pending_) line += p + "; ";
      pending_.clear();
      // Each frame reaches the file as it ends, so a session that crashes or is
      // killed keeps everything up to its last frame.
      out_ << line << "step " << exact(e.dt) << "\n" << std::flush;
      ++frames_;
      break;
    }
  }
}

bool Recorder::finish(std::string& error) {
  if (!world_) return true;
  world_->setInputTap({});
  world_ = nullptr;
  out_ << "# " << frames_ << " frames\n";
  out_.close();
  if (!out_) {
    error = "cannot write the recording '" + path_ + "'";
    return false;
  }
  return true;
}

}  // namespace app
