/*
 * Renders a world offscreen into a 32-bit surface through SDL's software renderer, turns that
 * surface into PNG bytes and hands them to writeOutput, stopping at the first step that fails.
 */
#include "app/capture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "app/output_file.h"
#include "app/script.h"
#include "engine/world.h"
#include "platform/sdl/renderer.h"

namespace app {

bool captureWorld(eng::World& w, const std::string& path, std::string& error) {
  const int width = w.viewport().windowW, height = w.viewport().windowH;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  const bool fonts = TTF_Init() == 0;
  bool ok = r && fonts;
  if (ok) {
    {
      // The inner scope destroys `draw` while the renderer it was built on still exists.
      sdl::Renderer draw(r);
      draw.draw(w);
    }
    SDL_RenderPresent(r);
  }
  // The SDL error is read before the clean-up calls below, which could replace it.
  std::string bytes, why = ok ? "" : SDL_GetError();
  if (ok) ok = captureBytes([surface](const std::string& to) { return IMG_SavePNG(surface, to.c_str()) == 0; }, bytes, why);
  if (ok) ok = writeOutput(path, bytes, why);
  if (!ok) error = "cannot write the picture '" + shown(path) + "' (" + why + ")";
  if (fonts) TTF_Quit();
  if (r) SDL_DestroyRenderer(r);
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

}  // namespace app
