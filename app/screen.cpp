/*
 * Turns a UI object's rectangle into window coordinates: a screen-space canvas is worked out from
 * the play area, while on a world-space one the four corners are carried through the canvas
 * transform and the main camera and boxed again.
 */
#include "app/screen.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace app {

std::optional<eng::Rect> screenRectOf(const eng::World& w, const eng::GameObject& obj) {
  eng::Canvas* canvas = eng::UiGeometry::canvasOf(obj);
  if (!canvas) return std::nullopt;
  if (!canvas->worldSpace) return eng::UiGeometry::screenRect(obj, w.viewport().playArea);
  eng::Camera* cam = w.mainCamera();
  if (!cam) return std::nullopt;
  // A world-space canvas: the corners go through the canvas object's transform and the camera.
  eng::Rect r = eng::UiGeometry::rectInCanvas(obj);
  eng::Affine m = canvas->gameObject().transform().worldMatrix();
  const eng::Vec2 corners[] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  // The bounds start inside out so that the first corner sets all four; a turned canvas yields the
  // upright box around it.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (eng::Vec2 c : corners) {
    eng::Vec2 p = m.apply(c);
    eng::Vec2 s = cam->WorldToScreenPoint({p.x, p.y, 0});
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return eng::Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace app
