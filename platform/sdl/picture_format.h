// The pixel layout the renderer's pictures are made in. The pictures are rasterised as
// straight-alpha 0xAARRGGBB words; a GPU renderer takes them as they are. SDL's software
// renderer blends each picture into its output every frame, and a picture whose
// channels lie in another order than the output's is swapped pixel by pixel each time
// (and a still layer copied on is converted rather than copied): there the pictures
// are kept in the output's own order, swapped once when they are made.
#pragma once
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace sdl::detail {

struct PictureFormat {
  uint32_t texture = 0;  // of the pictures (SDL_PixelFormatEnum, with alpha)
  uint32_t layer = 0;    // of a render target copied on without blending
  bool swapRedBlue = false;  // the pictures hold red and blue the other way round

  // The layout for pictures drawn by `r`.
  static PictureFormat of(SDL_Renderer* r);
  // A static texture of this layout, `w` by `h`; null when SDL cannot make it.
  SDL_Texture* make(SDL_Renderer* r, int w, int h) const;
  // Puts rows of 0xAARRGGBB words (`pitch` words apart) into `at` of `t` (all of it when
  // null, then `w` by `h`), swapped into this layout through `scratch` if need be.
  void upload(SDL_Texture* t, const SDL_Rect* at, const uint32_t* argb, int w, int h, int pitch,
              std::vector<uint32_t>& scratch) const;
};

}  // namespace sdl::detail
