// The boot scene's loader: replaces the persistent tree and brings up the game scene.
#pragma once
#include "engine/world.h"

class SceneLoader : public eng::Component {
 public:
  eng::Template dontDestroy;  // scene: the persistent object tree

  // Destroys the old persistent tree, builds a new one, then loads the game scene.
  void Awake() override;
  // Loads the game scene (build index 1).
  void LoadSceneAfterWait();
};
