// The platform services SDL gives both the desktop window and the web page (links,
// the system's text input, the preferred language), and the desktop's own: its data
// folder and a haptic device when one is attached.
#pragma once
#include <string>

#include "engine/platform.h"

struct _SDL_Haptic;

namespace sdl {

class Platform : public eng::Platform {
 public:
  explicit Platform(std::string adverts = "house") : adverts_(std::move(adverts)) {}
  bool openUrl(const std::string& url) override;
  std::string adverts() const override { return adverts_; }
  void setTextEntry(bool on) override;
  // The first of SDL's preferred locales ("de-CH"), "en" when SDL knows none.
  std::string locale() const override;
  std::vector<std::string> locales() const override;

 private:
  std::string adverts_;
};

// The desktop: the data folder it was given and a rumble device if one is attached
// (a game controller's motor, a laptop's haptic pad) when the window opens.
class DesktopPlatform : public Platform {
 public:
  DesktopPlatform(std::string dataFolder, std::string adverts)
      : Platform(std::move(adverts)), folder_(std::move(dataFolder)) {}
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  std::string dataFolder() const override { return folder_; }
  bool canVibrate() const override { return haptic_ != nullptr; }
  void vibrate(eng::HapticKind kind) override;

  // Opens the first haptic device that can rumble (SDL must be running); closes it
  // again with closeHaptics or on destruction.
  void openHaptics();
  void closeHaptics();

 private:
  std::string folder_;
  _SDL_Haptic* haptic_ = nullptr;
  bool hapticInit_ = false;
};

}  // namespace sdl
