// A yes-or-no question over every other screen.
#include <functional>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/confirm_panel.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;
using eng::Vec2;

// The ConfirmPanel component sits on an object of its own beside the panel, so switching the panel
// off leaves the component's object active.
void buildConfirm(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "confirmPanel");
  auto* confirm = kit::uiObject(canvas, "ConfirmPanel", {0, 0}, {0, 0})->addComponent<ConfirmPanel>();
  confirm->panel = p;
  eng::Ref<ConfirmPanel> asking(confirm);
  // Closing the question through the panel stack counts as No, the same answer as the green button
  // gives.
  stackPanel(ui, p, [asking] {
    if (asking) asking->Answer(false);
  });
  Vec2 size = layout::kConfirmDialog;
  GameObject* d = dialog(p, "Dialog", size);
  confirm->question = kit::text(kit::uiObject(d, "Title", {0, 110}, {700, 220}), "", 64, palette::kText, 6);
  eng::Ref<ConfirmPanel> ref(confirm);
  // Two 320-wide buttons centred 185 either side of the middle leave 50 units between them (from
  // -25 to 25) and 55 to each edge of the 800-wide card.
  kit::button(d, "NoButton", {-185, -150}, {320, layout::kTouchMin}, "confirm.no", palette::kButtonGreen, palette::kButtonGreenBottom,
              palette::kButtonGreenLip, [ref] {
                if (ref) ref->Answer(false);
              });
  kit::button(d, "YesButton", {185, -150}, {320, layout::kTouchMin}, "confirm.yes", palette::kButtonOrange, palette::kButtonOrangeBottom,
              palette::kButtonOrangeLip, [ref] {
                if (ref) ref->Answer(true);
              });
  p->setActive(false);
}

}  // namespace scenes
