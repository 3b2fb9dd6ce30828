/*
 * Composes a single block wearing a crown in a square view of the given pixel size. Every size and
 * offset follows from `fill`, the share of the picture that the block's diameter takes. The world
 * is then run for a few frames, with the number and tint set in between, and is left ready to
 * draw.
 */
#include "scenes/icon.h"

#include "board/node_controller.h"
#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "scenes/art.h"
#include "scenes/block_template.h"
#include "scenes/layout.h"
#include "scenes/palette.h"

namespace scenes {

namespace {
constexpr int kBaseId = 3;           // the block 16, as the menu shows the best block
constexpr float kCameraHalf = 0.5f;  // the icon is one world unit high
constexpr unsigned kBackground = 0x1d2340;
}  // namespace

void buildIcon(eng::World& w, int pixels, float fill) {
  const float side = static_cast<float>(pixels);
  w.viewport() = {pixels, pixels, {0, 0, side, side}};

  eng::GameObject* cam = w.create("Main Camera");
  auto* camera = cam->addComponent<eng::Camera>();
  camera->orthographicSize = kCameraHalf;
  camera->background = eng::Color::rgb(kBackground);

  const float blockWorld = 2 * layout::kBlockRadius;
  // The view is one unit high, so fill 0.6 makes the block 0.6 units wide whatever its radius in
  // the game.
  const float scale = fill / blockWorld;
  eng::GameObject* block = buildBlock(w, nullptr, BlockRole::Preview, kBaseId);
  // Lowered to make room for the crown: at fill 0.6 the centre is at -0.07 and the block's top at
  // 0.23.
  block->transform().localPosition = {0, -0.07f * fill / 0.6f, 0};
  block->transform().localScale = {scale, scale, 1};

  eng::GameObject* crown = w.create("crown");
  auto* sr = crown->addComponent<eng::SpriteRenderer>();
  sr->sprite = art::crown(200);
  sr->color = {1, 1, 1, 1};
  sr->sortingOrder = layout::kOrderLabel + 1;
  // Dividing by the art's world size (200 pixels over its pixels per unit) cancels its resolution:
  // at fill 0.6 the crown is 0.3 units, half the block.
  const float crownScale = 0.3f * fill / 0.6f / (200.f / sr->sprite->pixelsPerUnit);
  crown->transform().localPosition = {0, block->transform().localPosition.y + fill * 0.56f, 0};
  crown->transform().localScale = {crownScale, crownScale, 1};

  // The new objects get three frames to start up before the number and tint are set; the two
  // frames at the end let those changes take effect.
  for (int i = 0; i < 3; ++i) w.frame();
  if (auto* nc = block->getComponent<NodeController>()) {
    nc->UpdateMenuNodeCharacteristic(kBaseId);
    // Set after the call above so that this tint is the one that stays. The modulo keeps the index
    // inside a shorter palette.
    if (nc->sprite) nc->sprite->color = palette::kBlocks[kBaseId % palette::kBlocks.size()];
  }
  for (int i = 0; i < 2; ++i) w.frame();
}

}  // namespace scenes
