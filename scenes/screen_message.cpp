// A short message over every screen (it takes no pointer), hidden between messages.
#include <functional>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "scenes/art.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;
using eng::Vec2;

void buildMessage(GameObject* canvas, UiManager* ui) {
  const Vec2 size{900, 140};
  GameObject* m = kit::uiObject(canvas, "messagePanel", {0, -560}, size);
  kit::image(m, art::panel(size, size.y / 2, palette::kPanel, palette::kPanelBottom, palette::kGold))->raycastTarget =
      false;
  ui->messageText = kit::text(kit::uiFill(m, "Text"), "", 46, palette::kText, 5);
  ui->messagePanel = m;
  m->setActive(false);
}

}  // namespace scenes
