// Small builders for scene objects: UI rectangles, images, texts and buttons, and
// world sprites.
#pragma once
#include <functional>
#include <string>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace kit {

// A UI child of `parent` (layer 5) centred at `pos` with `size` in canvas units.
eng::GameObject* uiObject(eng::GameObject* parent, std::string name, eng::Vec2 pos, eng::Vec2 size);
// A UI child stretched over its parent's whole rectangle.
eng::GameObject* uiFill(eng::GameObject* parent, std::string name);
// Anchors `obj` to a point of its parent (0..1 each way: {0.5, 1} is the top edge's
// middle), keeping where it sits on a 1080 x 1920 parent: on a taller or wider one it
// moves with that edge.
void pin(eng::GameObject* obj, eng::Vec2 anchor);
// An image on `obj`.
eng::Image* image(eng::GameObject* obj, eng::Sprite sprite, eng::Color color = {1, 1, 1, 1});
// A text on `obj`, white with a dark outline unless told otherwise.
eng::Text* text(eng::GameObject* obj, std::string value, float fontSize, eng::Color color, float outline = 6,
                eng::TextAlign align = eng::TextAlign::Center);
// A text from the string table (`id`), kept in the language in use.
eng::Text* label(eng::GameObject* obj, std::string id, float fontSize, eng::Color color, float outline = 6,
                 eng::TextAlign align = eng::TextAlign::Center);
// A raised button labelled with the text of a string-table id ("" for none: its Text
// child is then set by hand); `action` runs on click.
eng::Button* button(eng::GameObject* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string label,
                    eng::Color top, eng::Color bottom, eng::Color lip, std::function<void()> action);
// A round icon button (the icon drawn over a raised face).
eng::Button* iconButton(eng::GameObject* parent, std::string name, eng::Vec2 pos, float size, eng::Sprite icon,
                        eng::Color top, eng::Color bottom, eng::Color lip, std::function<void()> action);
// A world child with a sprite renderer.
eng::SpriteRenderer* sprite(eng::GameObject* parent, std::string name, eng::Sprite s, int order, eng::Vec3 pos = {},
                            eng::Color color = {1, 1, 1, 1});

}  // namespace kit
