// The scene builders and the templates of the scene data.
#pragma once
#include "engine/world.h"
#include "scenes/scenes.h"

namespace scenes {

// Scene 0: the scene loader (which makes the persistent tree and loads scene 1).
void buildBoot(eng::World& w, const Options& opt);
// Scene 1: the camera, the board, the preview, the tutorial and the mascot.
void buildGame(eng::World& w, const Options& opt);
// The persistent tree: managers and the praise pop-up under one root (returned), and
// the UI canvas as a root of its own; building it retires the previous canvas.
eng::Template persistentTemplate(const Options& opt);

// Whether a launch teaches: a first launch (no "tutorialDone" stored) without
// --no-tutorial and without the demo bot.
bool tutorialMode(eng::World& w, const Options& opt);

// One prepared block of a tutorial batch: its grid cell and exponent index.
struct TutorialBlock {
  int column, row, baseId;
};
struct TutorialBatch {
  const char* hint;  // its id in the string table
  std::vector<TutorialBlock> blocks;
  std::vector<std::pair<int, int>> chain;  // the cells of the chain it teaches, in order
};
// The tutorial: a pair, a chain with a doubling step, a long chain.
const std::vector<TutorialBatch>& tutorialBatches();

}  // namespace scenes
