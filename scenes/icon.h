// The game's icon as a little scene: a block of the board under the crown of the best
// block, on the game's sky. The page's icons and the desktop window's icon draw it.
#pragma once

namespace eng {
class World;
}

namespace scenes {

// Builds the icon's scene in `w` for a square picture of `pixels` (the viewport is
// set to it) and runs its first frames, so that the next drawing shows it; `fill` is
// the block's width as a share of the icon.
void buildIcon(eng::World& w, int pixels, float fill);

}  // namespace scenes
