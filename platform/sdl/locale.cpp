#include "platform/sdl/locale.h"

#include <SDL.h>

namespace sdl {

std::vector<std::string> preferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return out;
  for (const SDL_Locale* l = list; l->language; ++l) {
    std::string tag = l->language;
    if (l->country) tag += std::string("-") + l->country;
    out.push_back(tag);
  }
  SDL_free(list);
  return out;
}

}  // namespace sdl
