// The languages the system prefers (the desktop's locale settings, the browser's
// navigator.languages), as SDL reports them.
#pragma once
#include <string>
#include <vector>

namespace sdl {

// Best first, as "ll" or "ll-RR" tags; empty when the system names none.
std::vector<std::string> preferredLocales();

}  // namespace sdl
