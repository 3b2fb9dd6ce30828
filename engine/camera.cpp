#include "engine/camera.h"

#include <algorithm>

#include "engine/world.h"

namespace eng {

Viewport Viewport::fit(int w, int h, float aspect) {
  Viewport v;
  v.windowW = std::max(1, w);
  v.windowH = std::max(1, h);
  float aw = static_cast<float>(v.windowW), ah = static_cast<float>(v.windowH);
  if (aw / ah > aspect) {
    float pw = ah * aspect;
    v.playArea = {(aw - pw) / 2, 0, pw, ah};
  } else {
    float ph = aw / aspect;
    v.playArea = {0, (ah - ph) / 2, aw, ph};
  }
  return v;
}

void Camera::Awake() { world().registerCamera(this); }
void Camera::OnDestroy() { world().unregisterCamera(this); }

Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
  const Rect& a = world().viewport().playArea;
  float nx = (s.x - a.x) / a.w - 0.5f;
  float ny = 0.5f - (s.y - a.y) / a.h;
  float halfH = orthographicSize, halfW = orthographicSize * a.w / a.h;
  Vec3 c = transform().position();
  return {c.x + nx * 2 * halfW, c.y + ny * 2 * halfH, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 p) const {
  const Rect& a = world().viewport().playArea;
  float halfH = orthographicSize, halfW = orthographicSize * a.w / a.h;
  Vec3 c = transform().position();
  float nx = (p.x - c.x) / (2 * halfW), ny = (p.y - c.y) / (2 * halfH);
  return {a.x + (nx + 0.5f) * a.w, a.y + (0.5f - ny) * a.h};
}

}  // namespace eng
