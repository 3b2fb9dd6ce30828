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

Picture Capture(Game& g, const std::string& name) {
  Picture p{name, g.driver->width(), g.driver->height(), {}};
  p.rgba.reserve(static_cast<size_t>(p.w) * p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) p.rgba.push_back(g.driver->pixel(x, y));
  g.save("pictures_" + name + ".png");
  return p;
}

// Plays the same short game and captures it at four moments.
std::vector<Picture> PlayAndCapture(int drawEvery) {
  Game g(std::make_shared<eng::MemoryStore>(), true);
  g.driver->setDrawInterval(drawEvery);
  std::vector<Picture> out;
  g.driver->wait(0.5);
  out.push_back(Capture(g, "menu"));
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  out.push_back(Capture(g, "board"));

  auto cols = g.columns();
  NodeController *a = nullptr, *b = nullptr;
  for (int c = 0; c < 5 && !a; ++c)
    for (int i = 0; i + 1 < 5 && !a; ++i)
      if (cols[c][i]->baseId == cols[c][i + 1]->baseId) a = cols[c][i], b = cols[c][i + 1];
  EXPECT_NE(a, nullptr);
  if (!a) return out;
  g.drag({a->transform().position(), b->transform().position()}, /*release=*/false);
  out.push_back(Capture(g, "drag"));
  g.driver->release();
  g.driver->wait(1.5);

  g.world.store().SetInt(keys::highestBaseID, 5);
  GameController::instance->StartCoroutine(UiManager::instance->ToggleNewBlockUnlocked(true, 1.0f));
  g.driver->wait(3.1);
  out.push_back(Capture(g, "newblock"));
  return out;
}

// The largest difference of any channel of any pixel.
int MaxChannelDifference(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h) return 256;
  int most = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    for (int s = 0; s < 32; s += 8) {
      int d = std::abs(static_cast<int>(a.rgba[i] >> s & 0xff) - static_cast<int>(b.rgba[i] >> s & 0xff));
      most = std::max(most, d);
    }
  return most;
}

TEST(Pictures, CapturesAreTheSameWhicheverFramesAreDrawn) {
  std::vector<Picture> every = PlayAndCapture(1);
  std::vector<Picture> seventh = PlayAndCapture(7);
  ASSERT_EQ(every.size(), 4u);
  ASSERT_EQ(seventh.size(), 4u);
  for (size_t i = 0; i < every.size(); ++i) {
    SCOPED_TRACE(every[i].name);
    EXPECT_EQ(MaxChannelDifference(every[i], seventh[i]), 0);
  }
}

}  // namespace
