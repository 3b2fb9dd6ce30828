#include "platform/sdl/picture_format.h"

#include <SDL.h>

#include <cstring>

namespace sdl::detail {

PictureFormat PictureFormat::of(SDL_Renderer* r) {
  PictureFormat f{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, false};
  SDL_RendererInfo info{};
  if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0) return f;
  // The software renderer of a window draws into the window's surface.
  SDL_Window* window = SDL_RenderGetWindow(r);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  const uint32_t out = surface ? surface->format->format : static_cast<uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
  // The output in byte order red, green, blue (a browser canvas's): pictures to match.
  if (out == SDL_PIXELFORMAT_BGR888 || out == SDL_PIXELFORMAT_ABGR8888) {
    f.texture = SDL_PIXELFORMAT_ABGR8888;
    f.layer = out;
    f.swapRedBlue = true;
  } else if (out == SDL_PIXELFORMAT_RGB888) {
    f.layer = out;
  }
  return f;
}

SDL_Texture* PictureFormat::make(SDL_Renderer* r, int w, int h) const {
  return SDL_CreateTexture(r, texture, SDL_TEXTUREACCESS_STATIC, w, h);
}

void PictureFormat::upload(SDL_Texture* t, const SDL_Rect* at, const uint32_t* argb, int w, int h, int pitch,
                           std::vector<uint32_t>& scratch) const {
  if (!swapRedBlue) {
    SDL_UpdateTexture(t, at, argb, pitch * 4);
    return;
  }
  scratch.resize(static_cast<size_t>(w) * h);
  uint32_t* out = scratch.data();
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = argb + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      *out++ = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
    }
  }
  SDL_UpdateTexture(t, at, scratch.data(), w * 4);
}

}  // namespace sdl::detail
