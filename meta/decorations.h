// A decoration that turns once about its y axis each time it is shown, and two
// components the scenes carry that have no behaviour.
#pragma once
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/world.h"

class RotateSample : public eng::Component {
 public:
  eng::Vec3 dir;  // scene; not read

  void OnEnable() override { StartCoroutine(RotateTo(1)); }
  // One full turn about y over `duration` seconds, after a random wait of up to 0.2 s.
  eng::Routine RotateTo(float duration = 1);
};

class DoubleUiBlockController : public eng::Component {};

struct Tasks {
  std::string taskName;
  eng::Sprite rewardSprite;
};

class TaskManager : public eng::Component {
 public:
  std::vector<Tasks> tasks;  // scene; not read
};
