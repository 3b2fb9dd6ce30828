// Bare SDL2 programs to measure the game against, on the same machine in the same run:
//   bare_sdl window SECONDS   a 540 x 960 window that clears and presents 60 times a second
//   bare_sdl soft-frames N    N clear-and-presents of a software renderer over a 540 x 960
//                             surface; prints microseconds per present
//   bare_sdl startup          SDL's video, SDL_ttf with the game's font and a software
//                             renderer, as a headless start-up needs; prints peak RSS in KB
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long PeakRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

int Window(double seconds) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
  SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!r) return std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError()), 1;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double start = SDL_GetPerformanceCounter() / freq;
  double next = start;
  for (bool quit = false; !quit && SDL_GetPerformanceCounter() / freq - start < seconds;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    SDL_SetRenderDrawColor(r, 29, 35, 64, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    // 60 a second by the clock, as the game keeps to
    next += 1.0 / 60;
    double now = SDL_GetPerformanceCounter() / freq;
    if (now > next + 1.0 / 60) next = now;
    if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 + 0.999));
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}

int SoftFrames(int n) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t t0 = SDL_GetPerformanceCounter();
  for (int i = 0; i < n; ++i) {
    SDL_SetRenderDrawColor(r, 29, 35, 64, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  double us = (SDL_GetPerformanceCounter() - t0) / freq * 1e6 / n;
  std::printf("%.2f\n", us);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  SDL_Quit();
  return 0;
}

int Startup() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  TTF_Font* f = TTF_OpenFont(CM_FONT_PATH, 48);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  std::printf("%ld\n", PeakRssKb());
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  if (f) TTF_CloseFont(f);
  TTF_Quit();
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (!std::strcmp(mode, "window")) return Window(argc > 2 ? std::atof(argv[2]) : 10);
  if (!std::strcmp(mode, "soft-frames")) return SoftFrames(argc > 2 ? std::atoi(argv[2]) : 1000);
  if (!std::strcmp(mode, "startup")) return Startup();
  std::fprintf(stderr, "usage: bare_sdl window SECONDS | soft-frames N | startup\n");
  return 2;
}
