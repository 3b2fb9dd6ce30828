// SDL's events as the world's input and lifecycle: one translation for the desktop
// window and the web page.
//   mouse and touch      the one primary pointer (PointerRouter)
//   Escape, AC_BACK      the back action
//   Backspace, text      the focused input field
//   focus lost           the pointer is cancelled (nothing it was doing completes)
//   minimised, restored  pause and resume; SDL_APP_* (phones) at once, from SDL's filter
//   exposed, resized     the picture must be drawn again
//   F11, Alt+Enter       fullscreen, where the owner offers it
#pragma once
#include <SDL.h>

#include <functional>

#include "platform/sdl/pointer.h"

namespace eng {
class World;
}

namespace sdl {

class Events {
 public:
  // Installs the lifecycle filter for the world; the destructor removes it.
  explicit Events(eng::World& w);
  ~Events();
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;

  // Handles every waiting event, with window points and touch positions scaled to the
  // renderer's output pixels as they are now.
  void pump(SDL_Window* window, SDL_Renderer* renderer);
  void handle(const SDL_Event& e);

  // The picture was lost or resized since the last call.
  bool takeRepaint();
  // The window was closed (SDL_QUIT).
  bool quitAsked() const { return quit_; }
  // Tells the world it goes to the background or comes back, once each way; a pause
  // also cancels the pointer.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Tells the world it quits, once.
  void sendQuit();
  // The system took a finger away (the page's touchcancel).
  void cancelTouch(SDL_FingerID id) { pointer_.cancelTouch(id); }

  // F11 and Alt+Enter; empty: the keys do nothing.
  std::function<void()> toggleFullscreen;
  // Runs after the world heard a pause (true) or a resume (false).
  std::function<void(bool)> onPause;

 private:
  eng::World& world_;
  PointerRouter pointer_;
  bool repaint_ = true, quit_ = false;
  bool paused_ = false, quitSent_ = false;
};

}  // namespace sdl
