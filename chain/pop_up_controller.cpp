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
  // The pop-up showing now ends here: its rise stops without the completion that would
  // hide the new one, and switching the object off and on again starts its entrance anew.
  world().tweens().kill(popUp, false);
  popUp->setActive(false);
  if (auto* renderer = popUp->getComponent<eng::SpriteRenderer>()) renderer->sprite = picture;
  popUp->transform().setPosition({spawnPos.x, spawnPos.y + lift, spawnPos.z});
  popUp->setActive(true);
  eng::Ref<eng::GameObject> target(popUp);
  world()
      .tweens()
      .moveLocalY(popUp, popUp->transform().localPosition.y + 0.05f, 0.8f)
      .onComplete([target] {
        if (target) target->setActive(false);
      });
}
