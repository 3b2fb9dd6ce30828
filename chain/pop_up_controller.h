// The praise picture shown at a merged block.
#pragma once
#include <vector>

#include "engine/sprite.h"
#include "engine/world.h"

class PopUpController : public eng::Component {
 public:
  eng::Sprite awesome;  // scene: chain of 3
  eng::Sprite great;    // scene: chain of 2
  eng::Sprite nice;     // scene: chain of 4
  eng::Sprite wow;      // scene: chain of 5
  eng::Ref<eng::GameObject> popUpToEnable;  // scene: carries a SpriteRenderer, inactive between pop-ups
  bool enablePopUp = false;
  float lift = 0;  // scene: world units above the merged block, so the picture never covers it

  // Shows the picture for a chain of `value` blocks above `spawnPos`, rising and then
  // hiding; a new pop-up takes the place of the one showing at once.
  void EnablePopUp(int value, eng::Vec3 spawnPos);
  // The four pictures; the pop-up's renderer may be given any of them.
  std::vector<eng::Sprite> pictures() const { return {great, awesome, nice, wow}; }
};
