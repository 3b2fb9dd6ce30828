#include "platform/sdl/platform.h"

#include <SDL.h>

#include "platform/sdl/locale.h"

namespace sdl {

namespace {
// The light kind: a short, soft tick.
constexpr float kLightStrength = 0.35f;
constexpr Uint32 kLightMs = 25;
}  // namespace

bool Platform::openUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

void Platform::setTextEntry(bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); }

std::string Platform::locale() const {
  const std::vector<std::string> all = preferredLocales();
  return all.empty() ? "en" : all.front();
}

std::vector<std::string> Platform::locales() const { return preferredLocales(); }

DesktopPlatform::~DesktopPlatform() { closeHaptics(); }

void DesktopPlatform::openHaptics() {
  if (haptic_) return;
  if (!hapticInit_) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;  // no haptic support here: no switch
    hapticInit_ = true;
  }
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
    else SDL_HapticClose(h);
  }
}

void DesktopPlatform::closeHaptics() {
  if (haptic_) SDL_HapticClose(haptic_);
  haptic_ = nullptr;
  if (hapticInit_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  hapticInit_ = false;
}

void DesktopPlatform::vibrate(eng::HapticKind kind) {
  if (!haptic_) return;
  switch (kind) {
    case eng::HapticKind::LightImpact: SDL_HapticRumblePlay(haptic_, kLightStrength, kLightMs); break;
  }
}

}  // namespace sdl
