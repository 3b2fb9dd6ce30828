// Draws a world with an SDL renderer: world sprites, lines and world-space canvases
// through the main camera by sorting order, then the screen-space UI, letterboxed
// into the play area. Shared by the window and the headless driver.
#pragma once
#include <cstdint>
#include <memory>

struct SDL_Renderer;

namespace eng {
class World;
}

namespace sdl {

class Renderer {
 public:
  // The colour around the play area, 0xRRGGBB.
  static constexpr uint32_t kLetterboxRgb = 0x07080d;

  // Does not own the SDL renderer.
  explicit Renderer(SDL_Renderer* r);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one whole frame of the world into the renderer's output (does not present).
  void draw(eng::World& w);
  // How many strings were rasterised so far (an unchanged label costs none).
  int textRasterCount() const;
  // How many sprite textures were made so far.
  int spriteRasterCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sdl
