// The registry through which play code reaches three UI controllers.
#pragma once
#include "engine/world.h"

class PopUpController;
class GameTextUpdater;

class ScriptController : public eng::Component {
 public:
  static eng::Ref<ScriptController> instance;
  eng::Ref<PopUpController> popUpController;   // scene
  eng::Ref<GameTextUpdater> textUpdater;       // scene
  eng::Ref<eng::Component> newBlockUiController;  // scene (typed with the new-block panel)

  void Awake() override;
};
