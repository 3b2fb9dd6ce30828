// The pictures of a short game: the menu, the board, a drag held over two blocks and
// the new-block panel. Drawing only what changed, on whichever frames, must show the
// same pictures as drawing every frame in full.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/sdl/renderer.h"
#include "tests/game/scene_fixture.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

struct Picture {
  std::string name;
  int w = 0, h = 0;
  std::vector<uint32_t> rgba;
};

Picture Capture(Game& g, const std::string& name, int drawEvery) {
  Picture p{name, g.driver->width(), g.driver->height(), {}};
  p.rgba.reserve(static_cast<size_t>(p.w) * p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) p.rgba.push_back(g.driver->pixel(x, y));
  g.save("pictures_" + name + (g.driver->fullDrawing() ? "_full" : drawEvery > 1 ? "_every" + std::to_string(drawEvery) : "") +
         ".png");
  return p;
}

// Plays the same short game and captures it at four moments.
std::vector<Picture> PlayAndCapture(int drawEvery, bool fullDrawing = false) {
  Game g(std::make_shared<eng::MemoryStore>(), true);
  g.driver->setDrawInterval(drawEvery);
  g.driver->setFullDrawing(fullDrawing);
  std::vector<Picture> out;
  g.driver->wait(0.5);
  out.push_back(Capture(g, "menu", drawEvery));
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  out.push_back(Capture(g, "board", drawEvery));

  auto cols = g.columns();
  NodeController *a = nullptr, *b = nullptr;
  for (int c = 0; c < 5 && !a; ++c)
    for (int i = 0; i + 1 < 5 && !a; ++i)
      if (cols[c][i]->baseId == cols[c][i + 1]->baseId) a = cols[c][i], b = cols[c][i + 1];
  EXPECT_NE(a, nullptr);
  if (!a) return out;
  g.drag({a->transform().position(), b->transform().position()}, /*release=*/false);
  out.push_back(Capture(g, "drag", drawEvery));
  g.driver->release();
  g.driver->wait(1.5);

  g.world.store().SetInt(keys::highestBaseID, 5);
  GameController::instance->StartCoroutine(UiManager::instance->ToggleNewBlockUnlocked(true, 1.0f));
  g.driver->wait(3.1);
  out.push_back(Capture(g, "newblock", drawEvery));
  return out;
}

int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int s = 0; s < 32; s += 8)
    most = std::max(most, std::abs(static_cast<int>(a >> s & 0xff) - static_cast<int>(b >> s & 0xff)));
  return most;
}

// The largest difference of any channel of any pixel; with `slack` 1 each pixel is
// matched with the closest of its neighbours in the other picture, so that an edge a
// pixel to one side counts as the same edge.
int MaxChannelDifference(const Picture& a, const Picture& b, int slack = 0) {
  if (a.w != b.w || a.h != b.h) return 256;
  int most = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      int best = 256;
      for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
          int u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= a.w || v >= a.h) continue;
          best = std::min(best, ChannelDifference(a.rgba[y * a.w + x], b.rgba[v * a.w + u]));
        }
      most = std::max(most, best);
    }
  return most;
}

TEST(Pictures, TheFastWaysDrawWhatTheFullDrawingDraws) {
  // Drawn in full every frame; against that, only the frames and the areas that
  // changed, and then only every seventh frame on top.
  std::vector<Picture> full = PlayAndCapture(1, /*fullDrawing=*/true);
  std::vector<Picture> fast = PlayAndCapture(1);
  std::vector<Picture> seventh = PlayAndCapture(7);
  ASSERT_EQ(full.size(), 4u);
  ASSERT_EQ(fast.size(), 4u);
  ASSERT_EQ(seventh.size(), 4u);
  for (size_t i = 0; i < full.size(); ++i) {
    SCOPED_TRACE(full[i].name);
    EXPECT_EQ(MaxChannelDifference(full[i], fast[i]), 0);
    EXPECT_EQ(MaxChannelDifference(fast[i], seventh[i]), 0);
  }
}

}  // namespace
