#include "core/localized_text.h"
#include "scenes/ui_kit.h"

#include <algorithm>

#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"

namespace kit {

eng::GameObject* uiObject(eng::GameObject* parent, std::string name, eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* g = parent->createChild(std::move(name));
  g->layer = eng::kUiLayer;
  g->rect.sizeDelta = size;
  g->transform().setAnchoredPosition(pos);
  return g;
}

eng::GameObject* uiFill(eng::GameObject* parent, std::string name) {
  eng::GameObject* g = parent->createChild(std::move(name));
  g->layer = eng::kUiLayer;
  g->rect.anchorMin = {0, 0};
  g->rect.anchorMax = {1, 1};
  g->rect.sizeDelta = {0, 0};
  return g;
}

void pin(eng::GameObject* obj, eng::Vec2 anchor) {
  const eng::Vec2 pos = obj->transform().anchoredPosition();
  obj->rect.anchorMin = obj->rect.anchorMax = anchor;
  obj->transform().setAnchoredPosition({pos.x - (anchor.x - 0.5f) * eng::kReferenceWidth,
                                        pos.y - (anchor.y - 0.5f) * eng::kReferenceHeight});
}

eng::Image* image(eng::GameObject* obj, eng::Sprite s, eng::Color color) {
  auto* img = obj->addComponent<eng::Image>();
  img->sprite = std::move(s);
  img->color = color;
  return img;
}

eng::Text* text(eng::GameObject* obj, std::string value, float fontSize, eng::Color color, float outline,
                eng::TextAlign align) {
  auto* t = obj->addComponent<eng::Text>();
  t->text = std::move(value);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  if (outline > 0) {
    t->outline = palette::kTextOutline;
    t->outlineWidth = outline;
  }
  return t;
}

eng::Text* label(eng::GameObject* obj, std::string id, float fontSize, eng::Color color, float outline,
                 eng::TextAlign align) {
  return Localize(text(obj, "", fontSize, color, outline, align), std::move(id));
}

eng::Button* button(eng::GameObject* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string label,
                    eng::Color top, eng::Color bottom, eng::Color lip, std::function<void()> action) {
  eng::GameObject* g = uiObject(parent, std::move(name), pos, size);
  image(g, art::button(size, top, bottom, lip));
  auto* b = g->addComponent<eng::Button>();
  if (action) b->addListener(std::move(action));
  eng::GameObject* t = uiFill(g, "Text");
  t->transform().setAnchoredPosition({0, size.y * 0.05f});
  const float font = std::min(layout::kButtonFont, size.y * 0.45f);
  if (label.empty()) text(t, "", font, palette::kText, 6);
  else kit::label(t, std::move(label), font, palette::kText, 6);
  return b;
}

eng::Button* iconButton(eng::GameObject* parent, std::string name, eng::Vec2 pos, float size, eng::Sprite icon,
                        eng::Color top, eng::Color bottom, eng::Color lip, std::function<void()> action) {
  eng::GameObject* g = uiObject(parent, std::move(name), pos, {size, size});
  image(g, art::button({size, size}, top, bottom, lip));
  auto* b = g->addComponent<eng::Button>();
  if (action) b->addListener(std::move(action));
  eng::GameObject* i = uiObject(g, "Icon", {0, size * 0.05f}, {size * 0.62f, size * 0.62f});
  image(i, std::move(icon))->raycastTarget = false;
  return b;
}

eng::SpriteRenderer* sprite(eng::GameObject* parent, std::string name, eng::Sprite s, int order, eng::Vec3 pos,
                            eng::Color color) {
  eng::GameObject* g = parent->createChild(std::move(name));
  g->transform().localPosition = pos;
  auto* r = g->addComponent<eng::SpriteRenderer>();
  r->sprite = std::move(s);
  r->sortingOrder = order;
  r->color = color;
  return r;
}

}  // namespace kit
