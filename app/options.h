// The chainmerge command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store.h"

namespace app {

struct Options {
  bool headless = false;             // no window: fixed frame time, offscreen drawing
  std::string dataDir;               // settings folder; empty: the player's data folder
  std::optional<uint32_t> seed;      // random seed; unset: 1 headless, the clock in a window
  std::string script;                // script file to run
  std::optional<int> frames;         // stop after this many frames (unset: 600 headless without a script)
  int drawEvery = 1;                 // headless: draw every n-th frame (captures always fresh)
  std::string screenshot;            // PNG written at the end
  std::string dump;                  // JSON state written at the end
  int width = 540, height = 960;     // window size (headless: pixels, window: points)
  std::vector<std::pair<std::string, eng::StoreValue>> sets;  // store writes before scene 0
  bool autoplay = false;             // a bot plays
  std::string ads = "house";         // "house" or "none"
  bool noTutorial = false;           // skip the first-launch tutorial
  int scene = 0;                     // build index of the first scene (the showcase, tests)
  bool help = false;                 // print the usage and stop
  bool version = false;              // print the version and stop
  bool verbose = false;              // echo the whole log, not only its warnings
  std::string record;                // script file the session is recorded into
  bool checkDisplay = false;         // only say whether a window can be opened
};

// Parses argv (without the program name). On a bad option returns false and sets
// `error` to one line naming it.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The value a `--set KEY=VALUE` writes: digits an int, a number with a point a float,
// `s:TEXT` or anything else a string. False when an integer or float is out of range.
bool parseStoreValue(const std::string& text, eng::StoreValue& out);

// The kind of value the game reads under a store key; nothing for a key it never reads.
enum class KeyKind { Int, Float, String };
std::optional<KeyKind> keyKind(const std::string& key);

// Parses the options a script's `options` line may give (those that shape the game:
// --seed, --size, --ads, --no-tutorial, --scene) into `out`; false with one line.
bool parseShapingOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// Those options of `o` as a script's `options` line would give them.
std::string shapingOptions(const Options& o);

// The usage text of --help.
std::string usage();

}  // namespace app
