// The SDL event translation shared by the desktop window and the web page.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"
#include "platform/sdl/events.h"

namespace {

// Every finger shares touchId 1, so only `id` tells two of them apart. SDL gives x and y as
// fractions of the window, so 0.5, 0.5 is its middle.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

// Only the scancode and modifiers are filled in. The keysym's `sym` and `repeat` stay 0 from
// `e{}`, so this is a first press that has to be recognised by its scancode.
SDL_Event Key(SDL_Scancode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// `events` holds on to `w`, so `w` has to be declared first: members are built in order and
// destroyed in reverse. The two callbacks only record what they are told, for the tests to count.
struct Events : ::testing::Test {
  eng::World w;
  sdl::Events events{w};
  std::vector<bool> pauses;
  int fullscreens = 0;
  void SetUp() override {
    events.onPause = [this](bool p) { pauses.push_back(p); };
    events.toggleFullscreen = [this] { ++fullscreens; };
  }
};

TEST_F(Events, ACancelledTouchIsLetGoAndItsLateLiftIsIgnored) {
  events.handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  w.frame();
  ASSERT_TRUE(w.pointer().down);
  events.handle(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f));  // another finger moves nothing
  events.handle(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f));
  events.cancelTouch(8);  // not the finger that owns the pointer
  w.frame();
  EXPECT_TRUE(w.pointer().held);
  events.cancelTouch(7);
  events.handle(Finger(SDL_FINGERUP, 7, 0.6f, 0.5f));  // SDL reports the touchcancel as a lift
  // The cancel and the late lift both fall before this one frame, so `releases` would be 2 if the
  // lift counted as well.
  w.frame();
  EXPECT_TRUE(w.pointer().up && w.pointer().cancelled);
  EXPECT_EQ(w.pointer().releases, 1);
  // the next touch is an ordinary one again
  events.handle(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  // Down and up arrive with no frame between them, and the release must still be seen.
  events.handle(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
  w.frame();
  EXPECT_TRUE(w.pointer().up);
  EXPECT_FALSE(w.pointer().cancelled);
}

TEST_F(Events, LosingTheFocusOrGoingToTheBackgroundCancelsTheTouch) {
  for (Uint8 gone : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    SCOPED_TRACE(static_cast<int>(gone));
    events.handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    w.frame();
    events.handle(Window(gone));
    events.handle(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    w.frame();
    EXPECT_TRUE(w.pointer().up && w.pointer().cancelled);
    // Sent in both rounds, though losing the focus recorded no pause. That first restore must
    // therefore add nothing: round one leaves `pauses` empty, round two adds true, then false.
    events.handle(Window(SDL_WINDOWEVENT_RESTORED));
  }
  // minimised and restored: one pause and one resume each time, however often SDL says so
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  events.handle(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(pauses.size(), 2u);
  events.sendQuit();
  events.handle(Window(SDL_WINDOWEVENT_MINIMIZED));  // nothing pauses after the quit
  EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(Events, KeysForBackTypingAndFullscreen) {
  int backs = 0;
  w.onBack = [&] { ++backs; };
  struct Case {
    SDL_Scancode key;
    Uint16 mod;
    int fullscreens, backs;
  };
  const Case cases[] = {
      {SDL_SCANCODE_F11, KMOD_NONE, 1, 0},     {SDL_SCANCODE_RETURN, KMOD_LALT, 1, 0},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, 1, 0}, {SDL_SCANCODE_RETURN, KMOD_NONE, 0, 0},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, 0, 1},  {SDL_SCANCODE_AC_BACK, KMOD_NONE, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    // Both counters start each case at zero, so the expected numbers are for one press plus its
    // repeat, not a running total.
    fullscreens = backs = 0;
    events.handle(Key(c.key, c.mod));
    SDL_Event repeat = Key(c.key, c.mod);
    repeat.key.repeat = 1;  // a held key acts once
    events.handle(repeat);
    w.frame();
    EXPECT_EQ(fullscreens, c.fullscreens);
    EXPECT_EQ(backs, c.backs);
  }
  // Calling an empty std::function throws, so the handler has to test it before use. `fullscreens`
  // is still 0 here from the last case, the back key.
  events.toggleFullscreen = nullptr;  // the page offers none: F11 is the browser's
  events.handle(Key(SDL_SCANCODE_F11));
  EXPECT_EQ(fullscreens, 0);
}

TEST_F(Events, APictureLostOrResizedIsDrawnAgainOnce) {
  // The first call returns true with no event sent, and taking the flag clears it, so the second
  // returns false.
  EXPECT_TRUE(events.takeRepaint()) << "the first frame is drawn whole";
  EXPECT_FALSE(events.takeRepaint());
  for (Uint8 e : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SHOWN}) {
    events.handle(Window(e));
    EXPECT_TRUE(events.takeRepaint());
    EXPECT_FALSE(events.takeRepaint());
  }
  // A move leaves the picture intact, so not every window event may ask for a repaint.
  events.handle(Window(SDL_WINDOWEVENT_MOVED));
  EXPECT_FALSE(events.takeRepaint());
}

}  // namespace
