// Gives its object a fixed life time from its first frame.
#pragma once
#include "engine/routine.h"
#include "engine/world.h"

class ObjectDie : public eng::Component {
 public:
  float life = 1;  // scene, seconds

  // Starts Death.
  void Start() override;
  // Destroys the object after `life` seconds.
  eng::Routine Death();
};
