// One frame of the full game scene (logic only, and drawn offscreen), and one merge.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/game_controller.h"
#include "board/node_controller.h"
#include "core/game_manager.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "scenes/scenes.h"

namespace {

// The game scene in play, with the menu passed.
struct Game {
  eng::World w{7};
  std::unique_ptr<headless::Driver> driver;
  Game() {
    scenes::Options opt;
    opt.noTutorial = true;
    opt.ads = "none";
    scenes::registerAll(w, opt);
    w.loadSceneNow(0);
    driver = std::make_unique<headless::Driver>(w);
    driver->frames(30);
    if (GameManager::instance) GameManager::instance->GameStart();
    driver->frames(60);
  }
  NodeController* at(int column, int row) {
    auto& col = GameController::instance->characterSpawners[column]->gameObject();
    return col.child(row)->getComponent<NodeController>();
  }
};

void FrameLogic(benchmark::State& state) {
  Game g;
  for (auto _ : state) g.w.frame(headless::Driver::kFrameTime);
}
BENCHMARK(FrameLogic);

void FrameDrawnOffscreen(benchmark::State& state) {
  Game g;
  for (auto _ : state) g.driver->frame();
}
BENCHMARK(FrameDrawnOffscreen);

// A pair dragged and released, through to the refilled board (about 40 frames).
void MergeOfAPair(benchmark::State& state) {
  Game g;
  g.driver->setDrawInterval(1000000);
  for (auto _ : state) {
    NodeController* a = g.at(0, 0);
    NodeController* b = g.at(0, 1);
    a->UpdateNodeCharacteristics(0, 0);
    b->UpdateNodeCharacteristics(0, 0);
    g.driver->pressWorld(a->transform().position());
    g.driver->frame();
    g.driver->moveWorld(b->transform().position());
    g.driver->frame();
    g.driver->release();
    g.driver->frames(40);
  }
}
BENCHMARK(MergeOfAPair);

}  // namespace

BENCHMARK_MAIN();
