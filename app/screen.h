// Where UI objects are on screen, for the script's clicks and the dump.
#pragma once
#include <optional>

#include "engine/math.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace app {

// The object's rectangle in window pixels (y down), on a screen-space canvas or, through
// the main camera, on a world-space one; nothing when it is on no canvas.
std::optional<eng::Rect> screenRectOf(const eng::World& w, const eng::GameObject& obj);

}  // namespace app
