// Draws a world with an SDL renderer: world sprites, lines and world-space canvases
// through the main camera by sorting order, then the screen-space UI, letterboxed
// into the play area. Shared by the window and the headless driver.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace eng {
class World;
class Text;
}

namespace sdl {

class Renderer {
 public:
  // Does not own the SDL renderer.
  explicit Renderer(SDL_Renderer* r);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // How frames are drawn; the defaults are the fast ways. Skipping, partial redraws and
  // baked tints draw what the plain ways draw (tests compare them); 1:1 copies draw
  // sharper than the stretch they replace.
  struct Options {
    bool skipUnchanged = true;  // a frame that draws exactly what the last one drew is not drawn
    bool bakeTints = true;      // sprite colours are baked into their textures
    bool oneToOne = true;       // textures within a pixel of their target's size go on 1:1
    // Only the area where this frame's calls differ from the last frame's is drawn
    // again: for an output that keeps its picture from frame to frame (a surface; not a
    // window, whose picture is undefined after a present).
    bool partialRedraw = true;
    // The still sprites at the bottom of a frame (eng::SpriteRenderer::still: the
    // backdrop, the board's frame and cells) are drawn once into a layer of their own,
    // which each frame then copies on without blending while they draw the same.
    bool stillLayer = true;
    // Texels of sprites and texts one frame may rasterise; 0: no limit, each picture
    // exact in the first frame that draws it (captures and the tests that compare
    // pictures). Past the budget a picture not made yet is drawn meanwhile from a
    // texture of the same sprite at another size, scaled on the GPU, or from a quick
    // raster at a quarter of the resolution (a text: at a third of its size), and is
    // made over the next frames a band of rows at a time; the renderer asks the world
    // for those frames (World::markChanged) until the picture is exact.
    long rasterBudget = 0;
    // Without stand-ins, a picture past the budget is left out until it is made (a
    // picture behind a loading screen, shown once lastRasterWork().pending is 0).
    bool standIns = true;
    // With a budget: the milliseconds of the real clock a frame may spend rasterising
    // as well (0: texels only, which tests use, as pictures then do not depend on the
    // machine's speed). Checked between steps of a few rows.
    double rasterMs = 0;
  };
  // The budget of a window or a page a player looks at: a few milliseconds.
  static constexpr long kInteractiveRasterBudget = 256 * 1024;
  static constexpr double kInteractiveRasterMs = 2;
  // Frames a made picture waits for the others at most (while more keeps coming).
  static constexpr int kLongestWait = 120;
  void setOptions(const Options& o);

  // Draws one whole frame of the world into the renderer's output (does not present),
  // unless it is call for call the frame drawn last and `force` is false. True when it
  // drew: only then has the output anything new to present.
  bool draw(eng::World& w, bool force = false);
  // Sets a sample text and makes its picture, a step each. Where code is compiled at
  // its first call (a browser page), a host runs them as tasks of their own before the
  // first frame, which then has that much less to do at once.
  std::vector<std::function<void()>> warmUpSteps();
  // The part of the output the last drawn frame changed, in output pixels: all of it
  // unless it was a partial redraw.
  struct Area {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Area lastDrawnArea() const;
  // The same, area by area (apart; one when the whole output was drawn): a host that
  // copies the picture on copies just these.
  const std::vector<Area>& lastDrawnAreas() const;
  // How many strings were rasterised so far (an unchanged label costs none).
  int textRasterCount() const;
  // How each text of the last frame was set, in output pixels: the text shown (maybe
  // on two lines, maybe ending in an ellipsis), its box, the drawn extent, and whether
  // it was still too wide for the box (then cut at the box's sides).
  struct TextSetting {
    const eng::Text* text = nullptr;
    std::string shown;
    float x = 0, y = 0, w = 0, h = 0;  // the box
    float drawnX = 0;  // where the drawn text starts
    int drawnW = 0, drawnH = 0;
    bool ellipsis = false;
    bool clipped = false;
  };
  std::vector<TextSetting> lastTexts() const;
  // How many sprite textures were made so far.
  int spriteRasterCount() const;
  // How many frames were drawn (frames found unchanged are not).
  int drawnFrameCount() const;
  // What the last call of draw rasterised: texels of exact pictures (sprites' rows and
  // their texts' glyphs, labels' blocks; within the budget but for one row of a sprite
  // or one text when nothing else was made), of stand-ins, the pictures still to make
  // (drawn from a stand-in meanwhile), and those made that still wait for them: the
  // pictures drawn from stand-ins turn exact together, in one redraw.
  struct RasterWork {
    long texels = 0;
    long standInTexels = 0;
    int pending = 0;
    int held = 0;
  };
  RasterWork lastRasterWork() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sdl
