#include "chain/pop_up_controller.h"

void PopUpController::EnablePopUp(int value, eng::Vec3 spawnPos) {
  enablePopUp = true;
  eng::Sprite picture;
  switch (value) {
    case 2: picture = great; break;
    case 3: picture = awesome; break;
    case 4: picture = nice; break;
    case 5: picture = wow; break;
    default: enablePopUp = false; return;
  }
  eng::GameObject* popUp = popUpToEnable.get();
  if (!popUp) return;
  if (auto* renderer = popUp->getComponent<eng::SpriteRenderer>()) renderer->sprite = picture;
  popUp->transform().setPosition(spawnPos);
  popUp->setActive(true);
  // An earlier pop-up's tween keeps running; whichever completes first hides the object.
  eng::Ref<eng::GameObject> target(popUp);
  world()
      .tweens()
      .moveLocalY(popUp, popUp->transform().localPosition.y + 0.05f, 0.8f)
      .onComplete([target] {
        if (target) target->setActive(false);
      });
}
