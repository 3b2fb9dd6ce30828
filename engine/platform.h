// What a platform supplies to the game, behind one interface. Each platform has a back
// end: the desktop window (platform/sdl), headless runs for tests and the command line
// (platform/headless) and the web page (platform/web). Game code asks the world for
// these services (World::platform, World::dataFolder, World::openUrl) and never names a
// back end.
//
// Besides the services below, a back end drives the world:
//   - the frame loop: World::step, draw when World::visibleChange, World::endFrame;
//   - input: the pointer through World::pointerFeed (PointerFeed::cancel when the system
//     takes the touch away), World::pressBack, World::typeText and typeBackspace;
//   - the window's or page's lifecycle: World::applicationPause(true/false) when it is
//     hidden and shown, World::applicationQuit once before it ends.
// The desktop window and the page share their SDL event translation (platform/sdl/events.h).
//
// A new back end (a phone, say), as a template:
//
//   class PhonePlatform : public eng::Platform {
//    public:
//     std::string dataFolder() const override;             // the app's private files folder
//     bool openUrl(const std::string& url) override;        // the system browser
//     bool canVibrate() const override;                     // the device has a motor
//     void vibrate(eng::HapticKind kind) override;          // the system's light impact
//     std::string adverts() const override;                 // "house" until a mediator exists
//     std::string analyticsFolder() const override;         // where the events file goes
//     int64_t localDay() const override;                    // the device's calendar
//     void setTextEntry(bool on) override;                  // the soft keyboard
//     std::string locale() const override;                  // the system language
//   };
//   // main: make the world and the platform, world.setPlatform(&platform) before the
//   // store opens in platform.dataFolder() and before scene 0 loads; then run the loop
//   // and send the lifecycle events above (SDL's SDL_APP_* events on a phone).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The kinds of haptic pulse the game asks for.
enum class HapticKind { LightImpact };

class Platform {
 public:
  virtual ~Platform() = default;

  // --- files ---
  // The folder where the game keeps its files (the store, analytics); "" keeps
  // everything in memory and writes nothing.
  virtual std::string dataFolder() const { return {}; }

  // --- links ---
  // Opens a web link in the system browser; false when it could not.
  virtual bool openUrl(const std::string& url) = 0;

  // --- haptics ---
  // True when a pulse can be felt here (a motor, a phone's vibration, a counting
  // stand-in); the settings screen offers the vibration switch only then.
  virtual bool canVibrate() const { return false; }
  // One short pulse of the given kind; nothing where nothing can vibrate.
  virtual void vibrate(HapticKind) {}

  // --- adverts ---
  // Which adverts component serves the facade: "house" (the game's own stand-in) or
  // "none" (never any inventory).
  virtual std::string adverts() const { return "house"; }

  // --- analytics ---
  // The folder the analytics sink appends its events to (analytics.jsonl, one JSON
  // object a line); "" drops them. The data folder unless a back end says otherwise.
  virtual std::string analyticsFolder() const { return dataFolder(); }

  // --- clock ---
  // Today's local calendar date as days since 1970-01-01 (the device's clock and time
  // zone): the daily reward's day.
  virtual int64_t localDay() const;

  // --- text entry ---
  // A field of the game took (true) or lost (false) the focus: bring the keyboard (a
  // phone's, or the system's text input) up or down.
  virtual void setTextEntry(bool) {}

  // --- locale ---
  // The player's language as a BCP 47 tag ("en", "de-CH"); "en" when unknown.
  virtual std::string locale() const { return "en"; }
  // The languages the player prefers, best first (BCP 47 tags).
  virtual std::vector<std::string> locales() const { return {locale()}; }
};

// The day number of a calendar date (days since 1970-01-01, proleptic Gregorian).
int64_t dayNumber(int year, unsigned month, unsigned day);

}  // namespace eng
