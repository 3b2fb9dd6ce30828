// The headless back end's platform services: what tests and scripted runs need, with
// nothing that reaches outside the process.
#pragma once
#include <string>
#include <vector>

#include "engine/platform.h"

namespace headless {

class Platform : public eng::Platform {
 public:
  struct Config {
    std::string dataFolder;        // "": everything in memory
    std::string adverts = "house"; // "house" or "none"
    bool vibrates = true;          // false: as a device with nothing to vibrate
  };
  Platform() = default;
  explicit Platform(Config c) : config_(std::move(c)) {}

  std::string dataFolder() const override { return config_.dataFolder; }
  // Links go nowhere without a display; World::openUrl has logged them.
  bool openUrl(const std::string&) override { return true; }
  // A counting stand-in: every pulse is counted, none is felt.
  bool canVibrate() const override { return config_.vibrates; }
  void vibrate(eng::HapticKind) override { ++pulses_; }
  // A device plugged in or gone.
  void setVibrates(bool on) { config_.vibrates = on; }
  std::string adverts() const override { return config_.adverts; }
  // The system's languages, best first (none: English).
  void setLocales(std::vector<std::string> l) { locales_ = std::move(l); }
  std::string locale() const override { return locales_.empty() ? "en" : locales_.front(); }
  std::vector<std::string> locales() const override { return locales_; }
  void setTextEntry(bool on) override { textEntry_ = on; }

  int pulses() const { return pulses_; }
  bool textEntry() const { return textEntry_; }

 private:
  Config config_;
  int pulses_ = 0;
  bool textEntry_ = false;
  std::vector<std::string> locales_;
};

}  // namespace headless
