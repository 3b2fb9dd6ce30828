/*
 * Turns command-line words into an Options object and settings text into typed store values.
 * parseOptions walks the words once, checks each value as it is read and stops at the first error
 * with a message for the user. For --set it asks keyKind what type the game expects, and falls
 * back to parseStoreValue's guess from the spelling for other keys. parseShapingOptions and
 * shapingOptions are the two directions of a script's `options` line: one reads the few options
 * allowed there, the other writes them.
 */
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/script.h"
#include "core/keys.h"
#include "core/strings.h"

namespace app {

namespace {

// True only when at least one character stands at or after `from` and all of them are ASCII
// digits. Rejecting an empty rest is what makes the callers refuse "-" and "".
bool isDigits(const std::string& s, size_t from) {
  if (from >= s.size()) return false;
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// A decimal integer in [lo, hi], all of `s` (an optional leading '-').
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
  // strtoll alone would also accept leading spaces and a '+', so the spelling is checked first.
  if (!isDigits(s, s.size() && s[0] == '-' ? 1 : 0)) return false;
  // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "-?digits.digits" with at least one digit, an optional exponent after it.
bool looksLikeDecimal(const std::string& s) {
  // Traced for "-1.5e+3": the sign is skipped, the loop counts two digits and one point and stops
  // at 'e', then the '+' is skipped and "3" passes as digits. "5." and ".5" pass too, but "1e5"
  // fails for want of a point.
  size_t i = s.size() && s[0] == '-' ? 1 : 0;
  size_t digits = 0, points = 0;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') ++points;
    else if (s[i] >= '0' && s[i] <= '9') ++digits;
    else return false;
  }
  if (points != 1 || digits == 0) return false;
  if (i == s.size()) return true;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // An exponent mark needs digits after it, so "1.5e" fails here.
  return isDigits(s, i);
}

bool parseSize(const std::string& s, int& w, int& h) {
  // Splits at the first 'x': "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" isn't
  // a number. The outputs are written only once both halves are good, so a failure leaves the old
  // size.
  size_t x = s.find('x');
  long long a = 0, b = 0;
  if (x == std::string::npos || !parseInt(s.substr(0, x), 1, 16384, a) ||
      !parseInt(s.substr(x + 1), 1, 16384, b) || s[0] == '-' || s[x + 1] == '-')
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// A `--set` value for a key the game reads: text for a text key (`s:` may lead), a
// whole number for an integer key, any number for a float key.
bool parseKnownValue(KeyKind kind, const std::string& text, eng::StoreValue& out) {
  if (kind == KeyKind::String) {
    // Text keys take the words as they are, so "42" stays text here, where parseStoreValue would
    // make it an int.
    out = text.rfind("s:", 0) == 0 ? text.substr(2) : text;
    return true;
  }
  long long v = 0;
  if (kind == KeyKind::Int) {
    if (!parseInt(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) return false;
    out = static_cast<int>(v);
    return true;
  }
  // Up to 2^24 (16777216) a float holds each whole number exactly. Beyond that a bare integer is
  // refused, since it has no point for the test below: "16777217" fails, while "16777217.0" is
  // taken and rounded to 16777216.
  if (parseInt(text, -(1LL << 24), 1LL << 24, v)) {
    out = static_cast<float>(v);
    return true;
  }
  // The spelling check comes first because parseStoreValue turns unrecognised words into text,
  // which a float key must not get.
  return looksLikeDecimal(text) && parseStoreValue(text, out);
}

// Worded to complete the --set message "takes ..., not ...".
const char* kindName(KeyKind k) {
  return k == KeyKind::Int ? "a whole number" : k == KeyKind::Float ? "a number" : "text";
}

// The options a script's `options` line may give: those that shape the game.
constexpr const char* kShaping[] = {"--seed", "--size", "--ads", "--no-tutorial", "--scene"};

}  // namespace

// Gives the type of value the game keeps under a key, or nullopt for a key it doesn't know.
// parseOptions uses the answer to choose strict or free parsing, and applySets in main.cpp to
// decide whether to warn, so a new setting needs its row here.
std::optional<KeyKind> keyKind(const std::string& key) {
  using K = KeyKind;
  static const std::pair<std::string_view, K> known[] = {
      {keys::levelno, K::Int},
      {keys::coins, K::Int},
      {keys::totalGems, K::Int},
      {keys::totalCrowns, K::String},
      {keys::score, K::String},
      {keys::extraBigNumberAddition, K::Float},
      {keys::baseId_Incremental, K::Int},
      {keys::scoreMultipler, K::Int},
      {keys::highestBaseID, K::Int},
      {keys::isFirstInit, K::Int},
      {keys::isUserNameSet, K::Int},
      {keys::currentUserName, K::String},
      {keys::language, K::String},
      {keys::currentAvatar, K::Int},
      {keys::isSound, K::Int},
      {keys::isHaptic, K::Int},
      {keys::tutorialDone, K::Int},
      {keys::privacyPolicyUrl, K::String},
      {keys::storePageUrl, K::String},
      {keys::dailyLastClaimDay, K::Int},
      {keys::dailyStreak, K::Int},
      {keys::dailyLatestDay, K::Int},
      {keys::powerUpPaid, K::Int},
  };
  for (const auto& [name, kind] : known)
    if (key == name) return kind;
  // The board's snapshot: "Column<n>_<child index>" holds a block's baseId.
  size_t us = key.find('_');
  // For "Column3_12" the underscore is at 7, so the digits checked are "3" from index 6 and "12"
  // from index 8. "Column_1" fails for want of a column number, and "Column3_1_2" because a second
  // underscore isn't a digit.
  if (key.rfind("Column", 0) == 0 && us != std::string::npos && isDigits(key.substr(0, us), 6) &&
      isDigits(key, us + 1))
    return K::Int;
  return std::nullopt;
}

// Picks the type from the spelling alone: "42" becomes an int, "4.2" a float, "4e2" text for want
// of a point. A leading "s:" forces text, so "s:42" stores the string "42".
bool parseStoreValue(const std::string& text, eng::StoreValue& out) {
  if (text.rfind("s:", 0) == 0) {
    out = text.substr(2);
    return true;
  }
  if (isDigits(text, text.size() && text[0] == '-' ? 1 : 0)) {
    long long v = 0;
    // A whole number too big for an int is an error; it doesn't fall through to become text or a
    // float.
    if (!parseInt(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (looksLikeDecimal(text)) {
    errno = 0;
    float f = std::strtof(text.c_str(), nullptr);
    // strtof reports ERANGE for underflow as well. Only overflow is refused: "1.0e99" fails, while
    // "1.0e-60" is kept as the tiny or zero result.
    if (errno == ERANGE && std::isinf(f)) return false;
    out = f;
    return true;
  }
  out = text;
  return true;
}

// Writes over `o` without resetting it, so a repeated option takes its last value; main relies on
// this when it puts a script's options before the command line's. After a failure `o` may hold the
// options read so far.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    // "--key=value" is "--key value"; `given` holds the value written after the '='.
    std::string a = args[i];
    std::optional<std::string> given;
    // Only the first '=' splits, so "--set=coins=5" gives the option "--set" and the value
    // "coins=5". With `eq > 2` a nameless "--=x" stays whole and ends up as an unknown option.
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos && eq > 2) {
      given = a.substr(eq + 1);
      a.resize(eq);
    }
    // The value after an option that takes one; sets `error` when there is none.
    bool tookValue = false;
    auto value = [&](std::string& v) {
      // Set before the value is looked for, as a sign that this option takes one; the check at the
      // end of the loop needs it.
      tookValue = true;
      if (given) {
        // The value may be empty, as in "--dump=", so the options that need a name test for that
        // themselves.
        v = *given;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = "option " + shown(a) + " needs a value";
        return false;
      }
      // Steps `i` past the value so that the loop doesn't read it as an option. The word is taken
      // whatever it looks like, even with leading dashes.
      v = args[++i];
      return true;
    };
    // Returns false in each case, so a branch can report and leave in one statement.
    auto bad = [&](const std::string& v, const char* what) {
      error = "option " + shown(a) + ": bad " + what + " '" + shown(v) + "'";
      return false;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--no-tutorial") {
      o.noTutorial = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--check-display") {
      o.checkDisplay = true;
    } else if (a == "--record") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "file name");
      o.record = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "folder");
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // `n` is a long long, so the whole uint32_t range fits before the cast.
      if (!parseInt(v, 0, std::numeric_limits<uint32_t>::max(), n)) return bad(v, "number");
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--scene") {
      if (!value(v)) return false;
      if (!parseInt(v, 0, std::numeric_limits<int>::max(), n)) return bad(v, "number");
      o.scene = static_cast<int>(n);
    } else if (a == "--script") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "file name");
      o.script = v;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!parseInt(v, 0, std::numeric_limits<int>::max(), n)) return bad(v, "number");
      o.frames = static_cast<int>(n);
    } else if (a == "--draw-every") {
      if (!value(v)) return false;
      if (!parseInt(v, 1, 1000000, n)) return bad(v, "number");
      o.drawEvery = static_cast<int>(n);
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "file name");
      o.screenshot = v;
    } else if (a == "--dump") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "file name");
      o.dump = v;
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!parseSize(v, o.width, o.height)) return bad(v, "size (want WxH)");
    } else if (a == "--ads") {
      if (!value(v)) return false;
      if (v != "house" && v != "none") return bad(v, "value (want house or none)");
      o.ads = v;
    } else if (a == "--set") {
      if (!value(v)) return false;
      // The first '=' ends the key, so a value may contain more of them: "a=b=c" stores "b=c"
      // under "a". An empty key is refused, an empty value isn't refused here.
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return bad(v, "setting (want KEY=VALUE)");
      const std::string key = v.substr(0, eq), text = v.substr(eq + 1);
      eng::StoreValue sv;
      // A known key must get a value of its own type; an unknown one takes whatever type the
      // spelling suggests.
      if (auto kind = keyKind(key)) {
        if (!parseKnownValue(*kind, text, sv)) {
          error = "option --set: " + shown(key) + " takes " + kindName(*kind) + ", not '" + shown(text) + "'";
          return false;
        }
        // A language also has to match one in the game's list, so that a typing error is reported
        // here with the possible tags.
        if (key == keys::language && strings::match(text).empty()) {
          std::string tags;
          for (const strings::Language& l : strings::languages()) tags += (tags.empty() ? "" : ", ") + l.tag;
          error = "option --set: language takes one the game speaks (" + tags + "), not '" + text + "'";
          return false;
        }
      } else if (!parseStoreValue(text, sv)) {
        // Other words would have become text, so parseStoreValue fails only on a number out of
        // range, which is why the message says "number".
        return bad(v, "number");
      }
      // Repeated keys are all kept in order; applySets stores them one after another, so the last
      // one wins.
      o.sets.emplace_back(key, std::move(sv));
    } else {
      error = "unknown option '" + shown(a) + "'";
      return false;
    }
    // Catches "--headless=yes". Only the branch above knows whether the option takes a value, so
    // this has to come after it.
    if (given && !tookValue) {
      error = "option " + a + " takes no value";
      return false;
    }
  }
  // A name set by hand is the player's own: the game would otherwise make a guest name over it.
  auto setsKey = [&](std::string_view k) {
    return std::any_of(o.sets.begin(), o.sets.end(), [&](const auto& s) { return s.first == k; });
  };
  // Runs after the loop, so the order of the --set options doesn't matter. An isUserNameSet given
  // by hand is left alone; otherwise 1 is added.
  if (setsKey(keys::currentUserName) && !setsKey(keys::isUserNameSet))
    o.sets.emplace_back(std::string(keys::isUserNameSet), 1);
  return true;
}

// Checks the option names against the allowed list, then leaves the values to parseOptions.
bool parseShapingOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (const std::string& a : args) {
    // Words without a leading dash are taken for values, such as the "540x960" after "--size". The
    // test below compares whole words, so an option must be written apart from its value: "--seed
    // 7", not "--seed=7".
    if (a.empty() || a[0] != '-') continue;
    if (std::find(std::begin(kShaping), std::end(kShaping), a) == std::end(kShaping)) {
      error = "'options' takes only --seed, --size, --ads, --no-tutorial and --scene, not '" + shown(a) + "'";
      return false;
    }
  }
  return parseOptions(args, out, error);
}

// Writes the options in the spaced form that parseShapingOptions reads, for example "--seed 7
// --size 540x960 --ads house". An unset seed is written as 1, the same as the headless default in
// main.cpp.
std::string shapingOptions(const Options& o) {
  std::string s = "--seed " + std::to_string(o.seed.value_or(1)) + " --size " + std::to_string(o.width) + "x" +
                  std::to_string(o.height) + " --ads " + o.ads;
  // --autoplay isn't in kShaping, so its effect on the tutorial is written as an option that is.
  if (o.noTutorial || o.autoplay) s += " --no-tutorial";  // the bot plays without the tutorial
  if (o.scene != 0) s += " --scene " + std::to_string(o.scene);
  return s;
}

// The defaults in this text are typed by hand. The 600 frames, for one, repeat
// kDefaultHeadlessFrames in main.cpp, so a change there needs one here.
std::string usage() {
  return "usage: chainmerge [options]\n"
         "  --headless          run without a window (fixed 1/60 s frames, offscreen drawing)\n"
         "  --data-dir DIR      keep the settings in DIR (default: the player's data folder;\n"
         "                      a headless run without it keeps them in memory only)\n"
         "  --seed N            seed of the random generator (default: 1 headless, the clock in a window)\n"
         "  --script FILE       run the steps in FILE (a regular file of at most 16 MB)\n"
         "  --record FILE       write the session (input, frame times, options) as a script\n"
         "  --frames N          stop after N frames (headless default: 600, or the script's end)\n"
         "  --draw-every N      headless: draw every N-th frame (pictures are always current)\n"
         "  --screenshot FILE   write the last frame as PNG at the end\n"
         "  --dump FILE         write the game state as JSON at the end\n"
         "  --size WxH          window size (default 540x960)\n"
         "  --set KEY=VALUE     store a setting before the game starts (repeatable)\n"
         "  --autoplay          let a bot play\n"
         "  --ads house|none    the advert stand-in (default house)\n"
         "  --no-tutorial       start in normal play\n"
         "  --scene N           start at scene N instead of 0 (9: the drawing showcase)\n"
         "  --verbose           print the whole log, not only warnings and errors\n"
         "  --check-display     only check that a window can be opened (status 0, or 2 and why)\n"
         "  --version           print the version and stop\n"
         "  --help              show this text\n"
         "An option's value may also follow an '=' (--seed=7).\n"
         "Script steps, one a line: wait SECONDS, frames N, press X Y, move X Y, release,\n"
         "tap X Y, click OBJECT/PATH, back, text \"TEXT\", backspace, step SECONDS,\n"
         "resize W H, pause, resume, shot FILE, dump FILE, quit; options ... and store {...}\n"
         "at the top; # starts a comment. Each line of pointer steps is one frame (join steps\n"
         "with ; to put them in the same frame). A headless run stops at the script's end;\n"
         "a window goes on until it is closed.\n"
         "Exit status: 0 done, 1 an output could not be written, 2 bad input or no display.\n";
}

}  // namespace app
