// Pictures of a world drawn offscreen, for the window mode's `shot` and --screenshot.
#pragma once
#include <string>

namespace eng {
class World;
}

namespace app {

// Draws the world at its viewport's size with a software renderer and saves a PNG;
// false with a reason when it could not.
bool captureWorld(eng::World& w, const std::string& path, std::string& error);

}  // namespace app
