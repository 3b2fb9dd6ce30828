// Keeps its object (a root) across scene loads.
#pragma once
#include "engine/world.h"

class DontReload : public eng::Component {
 public:
  // Marks its own object as surviving scene loads.
  void Awake() override;
};
