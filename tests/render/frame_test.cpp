// One pass of the main loop (sdl::FrameStep), split into its parts on a start-up made
// of short tasks.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/sprite.h"
#include "engine/world.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/renderer.h"

using namespace eng;

namespace {

void buildDisc(World& w) {
  w.create("Main Camera")->addComponent<Camera>()->orthographicSize = 1;
  auto data = std::make_shared<SpriteData>();
  data->size = {100, 100};
  data->pixelsPerUnit = 100;
  Shape d;
  d.kind = ShapeKind::Disc;
  d.size = {100, 100};
  data->shapes = {d};
  w.create("disc")->addComponent<SpriteRenderer>()->sprite = data;
}

struct Output {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Output() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

}  // namespace

TEST(FrameStep, APassSplitAfterALongPartGoesOnWhereItStoppedWithTheClockStill) {
  World w(1);
  int loads = 0;
  w.registerScene(0, [&loads](World& world) {
    ++loads;
    buildDisc(world);
  });
  Output out;
  ASSERT_NE(out.renderer, nullptr);
  sdl::Renderer draw(out.renderer);
  sdl::FrameStep pass(w, draw, out.renderer);
  pass.splitPassAfterMs = 1e-9;  // every part takes longer than that
  w.loadSceneNow(0);
  w.loadScene(0);  // asked again: it runs at the end of the first frame

  struct Part {
    bool presented;
    int loads;
    double time;
  };
  // the step; the drawing (a scene load is waiting, so the end waits as well); the end
  const Part parts[] = {{false, 1, 0.05}, {true, 1, 0.05}, {false, 2, 0.05}};
  for (const Part& want : parts) {
    const sdl::FrameStep::Result r = pass.run(0.05, false);
    EXPECT_EQ(r.presented, want.presented);
    EXPECT_EQ(loads, want.loads);
    EXPECT_DOUBLE_EQ(w.time(), want.time);
    EXPECT_EQ(r.idle, 0.0);  // the rest of the pass comes at once
  }

  // Not split, a pass is the three parts at once, and the clock goes on.
  pass.splitPassAfterMs = 0;
  w.loadScene(0);
  const sdl::FrameStep::Result r = pass.run(0.025, true);
  EXPECT_TRUE(r.presented);
  EXPECT_EQ(loads, 3);
  EXPECT_DOUBLE_EQ(w.time(), 0.075);
}
