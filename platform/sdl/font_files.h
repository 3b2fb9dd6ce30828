// Where the font files are: an installed game carries its own copies beside the
// program, a build from the source tree reads them where the build found them.
#pragma once
#include <string>

namespace sdl {

// The folder, relative to the program's own folder, where an installed game keeps its
// fonts (see the install rules in CMakeLists.txt).
inline constexpr const char* kInstalledFontDir = "../share/chainmerge/fonts/";

// The file to read for the font that the build found at `built`: the copy of the same
// name in the installed tree beside the program when there is one, else `built`
// itself ("" stays "").
std::string fontFile(const std::string& built);

}  // namespace sdl
