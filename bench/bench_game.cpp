// The game scene in play, measured: a frame of logic, a board frame drawn in full
// offscreen, frames at rest, during a ten-block drag and during a merge's flight, the
// menu's first frames at a phone's resolution, the heap allocations of a frame at
// rest, one merge, and the board's save at pause.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include <SDL.h>

#include "board/game_controller.h"
#include "board/node_controller.h"
#include "core/game_manager.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/headless/platform.h"
#include "platform/sdl/renderer.h"
#include "platform/store/sqlite_store.h"
#include "scenes/scenes.h"

// Every heap allocation of the program, counted. (new and delete are replaced as a
// pair, on malloc and free; GCC cannot see that they match.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0}, gAllocatedBytes{0};
}
void* operator new(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gAllocatedBytes.fetch_add(static_cast<long>(n), std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// The game scene in play: Play pressed on the menu, the board filled and at rest.
struct Game {
  headless::Platform platform{{"", "none"}};  // outlives the world
  eng::World w{7};
  std::unique_ptr<headless::Driver> driver;
  explicit Game(std::shared_ptr<eng::SettingsStore> store = nullptr) {
    w.setPlatform(&platform);
    if (store) w.setStore(std::move(store));
    scenes::Options opt;
    opt.noTutorial = true;
    scenes::registerAll(w, opt);
    w.loadSceneNow(0);
    driver = std::make_unique<headless::Driver>(w);
    driver->wait(0.5);
    tap("Canvas/menuPanel/PlayButton");
    driver->wait(3.0);  // the board has dropped in and the mascot idles
  }
  void tap(const std::string& path) {
    eng::GameObject* g = w.findPath(path);
    if (!g) std::abort();
    eng::Vec2 c = eng::UiGeometry::screenRect(*g, w.viewport().playArea).center();
    driver->press(c);
    driver->frame();
    driver->release();
    driver->frame();
  }
  NodeController* at(int column, int row) {
    auto& col = GameController::instance->characterSpawners[column]->gameObject();
    return col.child(row)->getComponent<NodeController>();
  }
  // Ten neighbouring blocks, up the first column and down the second, all made equal.
  std::vector<NodeController*> snakeOfTen() {
    std::vector<NodeController*> out;
    for (int row = 0; row < 5; ++row) out.push_back(at(0, row));
    for (int row = 4; row >= 0; --row) out.push_back(at(1, row));
    for (NodeController* n : out) n->UpdateNodeCharacteristics(0, 0);
    return out;
  }
  // Presses on the first block and moves over the rest, a frame each.
  void dragOver(const std::vector<NodeController*>& chain) {
    driver->pressWorld(chain.front()->transform().position());
    driver->frame();
    for (size_t i = 1; i < chain.size(); ++i) {
      driver->moveWorld(chain[i]->transform().position());
      driver->frame();
    }
  }
};

void FrameLogic(benchmark::State& state) {
  Game g;
  for (auto _ : state) g.w.frame(headless::Driver::kFrameTime);
}
BENCHMARK(FrameLogic);

// The board drawn in full every time (software renderer, 540 x 960): what a frame
// costs when something on it moves.
void BoardFrameDrawn(benchmark::State& state) {
  Game g;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(s);
  {
    sdl::Renderer r(sr);
    r.draw(g.w, true);
    for (auto _ : state) {
      r.draw(g.w, true);
      SDL_RenderPresent(sr);
    }
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(s);
}
BENCHMARK(BoardFrameDrawn)->Unit(benchmark::kMicrosecond);

// A frame of the board at rest, as the headless driver runs it: the mascot bobs, and
// frames that show nothing new are not drawn.
void FrameAtRest(benchmark::State& state) {
  Game g;
  const int drawn0 = g.driver->renderer()->drawnFrameCount();
  long frames = 0;
  for (auto _ : state) {
    g.driver->frame();
    ++frames;
  }
  state.counters["drawn_share"] = static_cast<double>(g.driver->renderer()->drawnFrameCount() - drawn0) / frames;
}
BENCHMARK(FrameAtRest)->Unit(benchmark::kMicrosecond);

// The frames of a ten-block drag, a new block every third frame, per frame; the
// release and the merge after it are not counted.
void FrameOfATenBlockDrag(benchmark::State& state) {
  Game g;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g.driver->wait(2.0);
    auto chain = g.snakeOfTen();
    g.driver->frames(2);
    state.ResumeTiming();
    g.driver->pressWorld(chain.front()->transform().position());
    for (size_t i = 1; i < chain.size(); ++i) {
      g.driver->frames(2);
      g.driver->moveWorld(chain[i]->transform().position());
      g.driver->frame();
      frames += 3;
    }
    state.PauseTiming();
    g.driver->release();
    state.ResumeTiming();
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOfATenBlockDrag)->Unit(benchmark::kMillisecond)->Iterations(20);

// The frames of a ten-block merge, from the release until the blocks have flown into
// the head (0.05 s apart), per frame.
void FrameOfAMergeFlight(benchmark::State& state) {
  Game g;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g.driver->wait(2.0);  // the last merge's refill is over
    auto chain = g.snakeOfTen();
    g.driver->frames(2);
    g.dragOver(chain);
    g.driver->release();
    state.ResumeTiming();
    for (int i = 0; i < 40; ++i, ++frames) g.driver->frame();
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOfAMergeFlight)->Unit(benchmark::kMillisecond)->Iterations(20);

// The menu's pictures made from nothing at a phone's resolution (1071 x 2379: a
// 412 x 915 page at pixel ratio 2.6) into a surface of that size: with no budget
// (budget:0) the first frame rasterises them all; on the window's and the page's
// budget (budget:1) they are spread over frames, drawn meanwhile from stand-ins.
// Counters: the first and the worst frame (ms, with the software renderer's own
// drawing), that drawing alone (redraw_ms: the frame again with every picture made),
// the frames until every picture is exact (and those made ahead), their texels.
void FirstFramesOfTheMenu(benchmark::State& state) {
  headless::Platform platform{{"", "none"}};
  eng::World w{7};
  w.setPlatform(&platform);
  scenes::registerAll(w, {});
  w.loadSceneNow(0);
  constexpr int kW = 1071, kH = 2379;
  w.viewport() = eng::Viewport::fit(kW, kH);
  for (int i = 0; i < 180; ++i) w.frame(headless::Driver::kFrameTime);  // the entrance is over
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(s);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  double first = 0, worst = 0, redraw = 0;
  long frames = 0, texels = 0, runs = 0;
  for (auto _ : state) {
    sdl::Renderer r(sr);
    sdl::Renderer::Options o;
    o.rasterBudget = state.range(0) ? sdl::Renderer::kInteractiveRasterBudget : 0;
    o.rasterMs = state.range(0) ? sdl::Renderer::kInteractiveRasterMs : 0;
    r.setOptions(o);
    for (int f = 0; f < 2000; ++f) {
      const uint64_t t0 = SDL_GetPerformanceCounter();
      r.draw(w);
      const double ms = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000 / freq;
      if (f == 0) first += ms;
      worst = std::max(worst, ms);
      ++frames;
      texels += r.lastRasterWork().texels;
      if (r.lastRasterWork().pending == 0 && r.lastRasterWork().texels == 0) break;
    }
    // the same frame drawn again with every picture made: what drawing alone costs
    const uint64_t t0 = SDL_GetPerformanceCounter();
    r.draw(w, true);
    redraw += static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000 / freq;
    ++runs;
  }
  state.counters["first_ms"] = first / runs;
  state.counters["worst_ms"] = worst;
  state.counters["frames_to_exact"] = static_cast<double>(frames) / runs;
  state.counters["texels"] = static_cast<double>(texels) / runs;
  state.counters["redraw_ms"] = redraw / runs;
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(s);
}
BENCHMARK(FirstFramesOfTheMenu)->Arg(0)->Arg(1)->ArgName("budget")->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap allocations of frames at rest: the menu (0), the board before the idle hint
// begins (1: the 90 frames up to 4.5 s without a touch), the board with the idle hint
// pulsing its chain (2: sizes and label sizes change every frame).
void AllocationsAtRest(benchmark::State& state) {
  Game g;
  if (state.range(0) == 0) {  // the menu, as a restart shows it
    g.w.loadScene(0);
    g.driver->wait(3.0);
  } else if (state.range(0) == 2) {
    g.driver->wait(4.0);
  }
  long frames = 0, allocations = 0, bytes = 0;
  for (auto _ : state) {
    long a0 = gAllocations.load(), b0 = gAllocatedBytes.load();
    g.driver->frame();
    allocations += gAllocations.load() - a0;
    bytes += gAllocatedBytes.load() - b0;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
}
BENCHMARK(AllocationsAtRest)->Arg(0)->Arg(1)->Arg(2)->ArgName("scene")->Iterations(90);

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

// The app going to the background with the board on the store in a data folder: the
// 25 column keys (and whatever else is saved then) and the checkpoint after.
void SaveAtPause(benchmark::State& state) {
  std::string dir = "/tmp/cm-bench-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  auto store = store::SqliteStore::open(dir, {});
  auto* sqlite = dynamic_cast<store::SqliteStore*>(store.get());
  Game g(store);
  long commits = 0, pauses = 0;
  for (auto _ : state) {
    long c0 = sqlite ? sqlite->commitCount() : 0;
    g.w.applicationPause(true);
    commits += (sqlite ? sqlite->commitCount() : 0) - c0;
    ++pauses;
    state.PauseTiming();
    g.w.applicationPause(false);
    state.ResumeTiming();
  }
  state.counters["commits_per_pause"] = static_cast<double>(commits) / pauses;
  g.driver.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(SaveAtPause)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
