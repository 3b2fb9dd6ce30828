// Software rasterisation of sprites: every shape anti-aliased from its signed
// distance, composited in premultiplied floats, delivered as straight-alpha pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sprite.h"

namespace sdl::detail {

class TextCache;

// A rasterised sprite. The pixels cover the sprite's own rectangle plus whatever its
// shapes draw outside it, and a texel of margin for the anti-aliased rim.
struct SpriteImage {
  static constexpr int kMaxSide = 2048;
  int w = 0, h = 0;
  std::vector<uint32_t> argb;  // straight alpha, 0xAARRGGBB, rows top first
  // The area the pixels cover, in sprite pixels (y up): left edge, top edge, extent.
  float left = 0, top = 0, width = 0, height = 0;
};

// Rasterises `s` at sx by sy texels per sprite pixel (reduced to fit kMaxSide).
// Text shapes need `text`; without it they are skipped. False when nothing to draw.
bool rasteriseSprite(const eng::SpriteData& s, float sx, float sy, TextCache* text, SpriteImage& out);

// The same raster made a band of rows at a time, so that a large sprite can be spread
// over several frames; the picture is the one rasteriseSprite makes.
class SpriteRaster {
 public:
  SpriteRaster();
  ~SpriteRaster();
  SpriteRaster(const SpriteRaster&) = delete;
  SpriteRaster& operator=(const SpriteRaster&) = delete;
  // Sets the raster up; false when there is nothing to draw. The sprite (and `text`,
  // for its text shapes) are kept until done.
  bool start(std::shared_ptr<const eng::SpriteData> s, float sx, float sy, TextCache* text);
  // Goes on within about `texels`: first the text shapes' glyphs, a block at a time
  // (counted by their area), then whole rows; at least one step when `atLeastOne`.
  // Returns the texels done. Finishing includes the pass over the rim.
  long run(long texels, bool atLeastOne);
  bool done() const;
  // The finished picture (after done()).
  SpriteImage& image();

 private:
  struct State;
  std::unique_ptr<State> st_;
};

// A rasterised polyline: pixels placed at (x, y) of the output.
struct LineImage {
  static constexpr int kTile = 16;
  struct Part {
    int x, y, w, h;
  };
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint32_t> argb;  // straight alpha, 0xAARRGGBB
  std::vector<Part> parts;     // the areas with anything in them, in image pixels
};

// Rasterises a polyline `width` pixels thick with round joins and ends, its colour
// running from `start` to `end` over its length, cut to `clip`. False when nothing shows.
// `out` may be reused from call to call; its buffer is kept.
bool rasteriseLine(const std::vector<eng::Vec2>& pts, float width, eng::Color start, eng::Color end,
                   const eng::Rect& clip, LineImage& out);

}  // namespace sdl::detail
