/*
 * Turns SDL events into calls on the world and the pointer router. The owner calls pump, which
 * refreshes the pointer scale and then hands each queued event to handle; phone lifecycle events
 * skip the queue through the filter. Both routes meet in setPaused and sendQuit, whose flags stop
 * repeated notices. Closing the window only raises a flag for the owner to read.
 */
#include "platform/sdl/events.h"

#include <algorithm>

#include "engine/world.h"

namespace sdl {

namespace {

// Handles the phone lifecycle events at once, as SDL asks; lets every other event through.
int SDLCALL lifecycleFilter(void* data, SDL_Event* e) {
  // Returning 0 drops the event, so handle does not see it a second time; waiting for the next
  // pump could be too late once the system suspends the app.
  auto* events = static_cast<Events*>(data);
  switch (e->type) {
    case SDL_APP_WILLENTERBACKGROUND:
      events->setPaused(true);
      return 0;
    case SDL_APP_DIDENTERFOREGROUND:
      events->setPaused(false);
      return 0;
    case SDL_APP_TERMINATING:
      events->sendQuit();
      return 0;
    default:
      return 1;
  }
}

bool isEnter(SDL_Scancode s) { return s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER; }

}  // namespace

// SDL keeps this raw pointer and holds one filter at a time, so the object must stay in place
// until the destructor clears it.
Events::Events(eng::World& w) : world_(w), pointer_(w) { SDL_SetEventFilter(lifecycleFilter, this); }

Events::~Events() { SDL_SetEventFilter(nullptr, nullptr); }

void Events::setPaused(bool paused) {
  // Once the quit is sent, neither a pause nor a resume is passed on.
  if (paused_ == paused || quitSent_) return;
  paused_ = paused;
  if (paused) pointer_.cancel();
  world_.applicationPause(paused);
  if (onPause) onPause(paused);
}

void Events::sendQuit() {
  if (quitSent_) return;
  // Set before the call, so a quit arriving during it is ignored.
  quitSent_ = true;
  world_.applicationQuit();
}

// Reading clears the request. It starts out true, so the first call asks for a drawing.
bool Events::takeRepaint() {
  const bool r = repaint_;
  repaint_ = false;
  return r;
}

void Events::pump(SDL_Window* window, SDL_Renderer* renderer) {
  int winW = 1, winH = 1, outW = 1, outH = 1;
  SDL_GetWindowSize(window, &winW, &winH);
  SDL_GetRendererOutputSize(renderer, &outW, &outH);
  // A window 400 wide with 800 output pixels gives a scale of 2. The max avoids dividing by zero
  // for a window of no size.
  pointer_.setScale(static_cast<float>(outW) / std::max(1, winW), static_cast<float>(outH) / std::max(1, winH),
                    outW, outH);
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void Events::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: pointer_.cancel(); break;
        case SDL_WINDOWEVENT_MINIMIZED: setPaused(true); break;
        // A restore counts twice: it resumes here and asks for a repaint in the switch below.
        case SDL_WINDOWEVENT_RESTORED: setPaused(false); break;
        default: break;
      }
      // the window's picture is gone or the wrong size: draw it again
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: repaint_ = true; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Scancode key = e.key.keysym.scancode;
      // Tested before the repeat check so that holding Backspace keeps deleting; the other keys
      // act once per press.
      if (key == SDL_SCANCODE_BACKSPACE) world_.typeBackspace();
      else if (e.key.repeat) break;
      else if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) world_.pressBack();
      else if ((key == SDL_SCANCODE_F11 || (isEnter(key) && (e.key.keysym.mod & KMOD_ALT))) && toggleFullscreen)
        toggleFullscreen();
      break;
    }
    case SDL_TEXTINPUT:
      world_.typeText(e.text.text);
      break;
    default:
      pointer_.handle(e);
      break;
  }
}

}  // namespace sdl
