// The game's scenes: registers every scene builder with a world.
#pragma once
#include <string>

namespace eng {
class World;
}

namespace scenes {

struct Options {
  bool noTutorial = false;    // a first launch starts in normal play
  bool autoplay = false;      // a bot plays through the scripted pointer
};

// Build index of the drawing showcase (not part of play).
inline constexpr int kShowcaseScene = 9;

// Registers scene 0 (boot), scene 1 (game) and the showcase; the caller then loads scene 0.
void registerAll(eng::World& w, const Options& opt);

}  // namespace scenes
