// The registry through which play code reaches three UI controllers.
#pragma once
#include "engine/world.h"

class PopUpController;
class GameTextUpdater;
class NewBlockUiController;

class ScriptController : public eng::Component {
 public:
  static inline eng::Service<ScriptController> instance;
  eng::Ref<PopUpController> popUpController;   // scene
  eng::Ref<GameTextUpdater> textUpdater;       // scene
  eng::Ref<NewBlockUiController> newBlockUiController;  // scene

  // Registers the instance.
  void Awake() override;
};
