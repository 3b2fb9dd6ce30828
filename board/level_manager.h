// Holds the block template the columns copy and a copy of the stored level number.
#pragma once
#include "engine/world.h"

class LevelManager : public eng::Component {
 public:
  static inline eng::Service<LevelManager> instance;
  eng::Template characterTemplate;  // scene: the block template
  int levelno = 0;

  // Registers the instance.
  void Awake() override;
  // Copies the stored level number into levelno.
  void Init();
};
