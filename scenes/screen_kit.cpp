/*
 * Builds the shared pieces from which the screens are assembled, as small functions that create
 * objects under a given parent and return the part a caller still needs. The larger ones are made
 * of the smaller: closableDialog runs dialog, dialogTitle and closeButton with one size, and
 * stackedPanel runs overlayPanel and stackPanel and then hides the result. Positions are offsets
 * from the parent's centre, so a corner or an edge is reached through half the parent's size.
 * Nothing is kept here between calls; the objects belong to the hierarchy they are created in.
 */
#include "scenes/screen_kit.h"

#include <functional>
#include <string>

#include "board/node_controller.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

GameObject* dialog(GameObject* panel, const char* name, Vec2 size, Vec2 pos) {
  GameObject* d = kit::uiObject(panel, name, pos, size);
  kit::image(d, art::panel(size, layout::kDialogRadius, palette::kPanel, palette::kPanelBottom, palette::kPanelEdge));
  return d;
}

eng::Text* dialogTitle(GameObject* d, Vec2 dialogSize, float y, std::string line, float font, Color color,
                       float outline) {
  // The close button's centre lies kCloseInset from the right edge and the button reaches half its
  // size further in. The title is centred, so that strip plus the gap is taken off both sides,
  // hence the factor of two.
  float width = dialogSize.x - 2 * (layout::kCloseInset + layout::kCloseButtonSize / 2 + layout::kTitleGap);
  return kit::label(kit::uiObject(d, "Title", {0, y}, {width, 120}), std::move(line), font, color, outline);
}

GameObject* overlayPanel(GameObject* canvas, const char* name) {
  GameObject* p = kit::uiFill(canvas, name);
  // No sprite is given, so the overlay colour alone makes the backdrop.
  kit::image(p, nullptr, palette::kOverlay);
  return p;
}

void stackPanel(UiManager* ui, GameObject* panel, std::function<void()> back) {
  ui->RegisterPanel(panel, std::move(back));
}

eng::Text* counter(GameObject* parent, const char* name, Vec2 pos, eng::Sprite icon) {
  GameObject* pill = kit::uiObject(parent, name, pos, {layout::kCounterWidth, layout::kCounterHeight});
  kit::image(pill, art::panel({layout::kCounterWidth, layout::kCounterHeight}, layout::kCounterHeight / 2,
                              palette::kCounter, palette::kCounter, palette::kPanelEdge.withAlpha(0.8f)));
  // The pill's left edge is at minus half its width; half an icon more puts the icon's edge on it,
  // and 14 is the margin.
  float iconX = -layout::kCounterWidth / 2 + layout::kIconSize / 2 + 14;
  GameObject* i = kit::uiObject(pill, "Icon", {iconX, 2}, {layout::kIconSize, layout::kIconSize});
  kit::image(i, std::move(icon))->raycastTarget = false;
  // Moving the label right by half an icon centres it in the space that the icon leaves.
  GameObject* t = kit::uiObject(pill, "Text", {layout::kIconSize / 2, 0},
                                {layout::kCounterWidth - layout::kIconSize - 20, layout::kCounterHeight});
  return kit::text(t, "0", layout::kCounterFont, palette::kText, 5);
}

NodeController* referenceBlock(GameObject* parent, const char* name, bool menu) {
  GameObject* g = parent->createChild(name);
  // The object stays inactive until its flags, sprite and label are set, so that the controller
  // does not become active half wired.
  g->setActive(false);
  auto* nc = g->addComponent<NodeController>();
  nc->isRefObject = !menu;
  nc->isMenuObject = menu;
  auto* sr = g->addComponent<eng::SpriteRenderer>();
  // The object ends up active, so the renderer is what has to be switched off to keep the block
  // out of sight.
  sr->rendering = false;
  nc->sprite = sr;
  GameObject* label = g->createChild("valueText");
  label->setActive(false);  // only its text is read
  nc->valueText = label->addComponent<eng::Text>();
  g->setActive(true);
  return nc;
}

// The action is a plain function pointer, so a lambda passed here cannot capture; callers look up
// UiManager::instance inside it.
void closeButton(GameObject* dialogObj, Vec2 dialogSize, void (*action)()) {
  kit::iconButton(dialogObj, "CloseButton",
                  {dialogSize.x / 2 - layout::kCloseInset, dialogSize.y / 2 - layout::kCloseInset},
                  layout::kCloseButtonSize, art::closeIcon(layout::kCloseButtonSize), palette::kRuby,
                  Color::rgb(0xd6284e), Color::rgb(0x99163a), action);
}

// The header's extern declaration gives this const array external linkage and fixes its length at
// four; a change of length has to be made in both places.
const Color kAvatarColors[] = {palette::kMascotBody, Color::rgb(0x8fd3ff), Color::rgb(0xffd46b), Color::rgb(0xa8e6a1)};

GameObject* stackedPanel(GameObject* canvas, UiManager* ui, const char* name, std::function<void()> back) {
  GameObject* p = overlayPanel(canvas, name);
  stackPanel(ui, p, std::move(back));
  p->setActive(false);
  return p;
}

GameObject* closableDialog(GameObject* panel, Vec2 size, float titleY, std::string title, float font, Color color,
                           void (*close)(), Vec2 pos, float outline) {
  GameObject* d = dialog(panel, "Dialog", size, pos);
  dialogTitle(d, size, titleY, std::move(title), font, color, outline);
  closeButton(d, size, close);
  return d;
}

}  // namespace scenes
