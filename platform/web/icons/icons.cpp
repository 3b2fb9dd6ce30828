// Draws the web page's icons with the game's own art: a block of the board under the
// crown of the best block, on the game's sky. Usage: web_icons FOLDER
// Writes icon-192.png, icon-512.png and icon-maskable-512.png (the block inside the
// middle 80 %, which launchers may cut to any shape).
#include <cstdio>
#include <string>

#include "board/node_controller.h"
#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "scenes/art.h"
#include "scenes/block_template.h"
#include "scenes/layout.h"
#include "scenes/palette.h"

namespace {

constexpr int kBaseId = 3;  // the block 16, as the menu shows the best block
constexpr float kCameraHalf = 0.5f;   // the icon is one world unit high
constexpr unsigned kBackground = 0x1d2340;

// Draws one icon of `pixels` square; `fill` is the block's width as a share of the icon.
bool drawIcon(const std::string& path, int pixels, float fill) {
  eng::World w(1);
  w.setStore(std::make_shared<eng::MemoryStore>());
  headless::Driver driver(w, pixels, pixels);
  w.viewport() = {pixels, pixels, {0, 0, static_cast<float>(pixels), static_cast<float>(pixels)}};

  eng::GameObject* cam = w.create("Main Camera");
  auto* camera = cam->addComponent<eng::Camera>();
  camera->orthographicSize = kCameraHalf;
  camera->background = eng::Color::rgb(kBackground);

  const float blockWorld = 2 * layout::kBlockRadius;
  const float scale = fill / blockWorld;
  eng::GameObject* block = scenes::buildBlock(w, nullptr, scenes::BlockRole::Preview, kBaseId);
  block->transform().localPosition = {0, -0.07f * fill / 0.6f, 0};
  block->transform().localScale = {scale, scale, 1};

  eng::GameObject* crown = w.create("crown");
  auto* sr = crown->addComponent<eng::SpriteRenderer>();
  sr->sprite = art::crown(200);
  sr->color = {1, 1, 1, 1};
  sr->sortingOrder = layout::kOrderLabel + 1;
  const float crownScale = 0.3f * fill / 0.6f / (200.f / sr->sprite->pixelsPerUnit);
  crown->transform().localPosition = {0, block->transform().localPosition.y + fill * 0.56f, 0};
  crown->transform().localScale = {crownScale, crownScale, 1};

  driver.frames(3);
  if (auto* nc = block->getComponent<NodeController>()) {
    nc->UpdateMenuNodeCharacteristic(kBaseId);
    if (nc->sprite) nc->sprite->color = palette::kBlocks[kBaseId % palette::kBlocks.size()];
  }
  driver.frames(2);
  if (!driver.savePng(path)) {
    std::fprintf(stderr, "web_icons: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_icons FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = drawIcon(dir + "/icon-192.png", 192, 0.6f) && drawIcon(dir + "/icon-512.png", 512, 0.6f) &&
            drawIcon(dir + "/icon-maskable-512.png", 512, 0.48f);
  return ok ? 0 : 1;
}
