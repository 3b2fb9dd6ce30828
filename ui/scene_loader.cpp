#include "ui/scene_loader.h"

#include "core/game_manager.h"

void SceneLoader::Awake() {
  // The game-state singleton sits on a direct child of the old persistent root.
  if (GameManager* gm = GameManager::instance.get()) {
    eng::GameObject& carrier = gm->gameObject();
    world().destroy(carrier.parent() ? carrier.parent() : &carrier);
  }
  world().instantiate(dontDestroy, nullptr);
  LoadSceneAfterWait();
}

void SceneLoader::LoadSceneAfterWait() { world().loadScene(1); }
