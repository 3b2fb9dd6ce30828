// The desktop window: SDL2 event pump, drawing what changed at most 60 times a second,
// sound, a haptic device, fullscreen (F11, Alt+Enter) and the window's icon.
#pragma once
#include <functional>
#include <string>

namespace eng {
class World;
}

namespace sdl {

class DesktopPlatform;

struct WindowOptions {
  int width = 540;   // window size in screen points
  int height = 960;
  std::string title = "Chain Merge";
  bool sound = true;
  // While nothing changes the window waits for input or the next timed event instead
  // of passing 60 frames a second, except while this says the caller needs every frame.
  std::function<bool()> busy;
  // Builds the scene the window's icon shows for a square of the given pixels (and
  // lets it settle), drawn once when the window opens; empty: SDL's default icon.
  std::function<void(eng::World&, int pixels)> icon;
};

// Finds a video driver that shows windows on a real display and has SDL use it: the
// drivers SDL_VIDEODRIVER names, or else X11 when DISPLAY is set and Wayland when
// WAYLAND_DISPLAY is. SDL's offscreen and dummy drivers never count: nobody would see the
// window. False, with one line saying why in `why`, when there is no such display.
bool chooseDisplay(std::string& why);

// Runs the world in a window until it quits (window closed or World::requestQuit).
// `platform` is the world's platform (World::setPlatform, before the first scene
// loads); its haptic device is open while the window is. `perFrame` runs after each
// frame's drawing (the command line uses it for dumps). Returns the process exit status.
int runWindow(eng::World& w, DesktopPlatform& platform, const WindowOptions& opt,
              const std::function<void(eng::World&)>& perFrame = {});

}  // namespace sdl
