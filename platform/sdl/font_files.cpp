#include "platform/sdl/font_files.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace sdl {

namespace {

// The program's folder (with its trailing '/'), asked of SDL once; "" when unknown.
const std::string& programFolder() {
  static const std::string folder = [] {
    std::string s;
    if (char* base = SDL_GetBasePath()) {
      s = base;
      SDL_free(base);
    }
    return s;
  }();
  return folder;
}

}  // namespace

std::string fontFile(const std::string& built) {
  if (built.empty() || programFolder().empty()) return built;
  std::filesystem::path installed = std::filesystem::path(programFolder()) / kInstalledFontDir /
                                    std::filesystem::path(built).filename();
  std::error_code ec;
  return std::filesystem::is_regular_file(installed, ec) ? installed.string() : built;
}

}  // namespace sdl
