/*
 * Fits the play area into a window and converts points between window pixels and world units
 * through it. Both conversions read the world's current viewport and the camera's position, and
 * each undoes the other in x and y.
 */
#include "engine/camera.h"

#include <algorithm>

#include "engine/world.h"

namespace eng {

Viewport Viewport::fit(int w, int h, Insets in, float aspect) {
  Viewport v;
  v.windowW = std::max(1, w);
  v.windowH = std::max(1, h);
  const float ww = static_cast<float>(v.windowW), wh = static_cast<float>(v.windowH);
  // insets that are not numbers, negative, or leave less than half the window are dropped
  auto sane = [](float x, float most) { return x >= 0 && x <= most ? x : 0.f; };
  const float left = sane(in.left, ww / 4), right = sane(in.right, ww / 4);
  const float top = sane(in.top, wh / 4), bottom = sane(in.bottom, wh / 4);
  v.safeArea = {left, top, ww - left - right, wh - top - bottom};
  const Rect& s = v.safeArea;
  // Too wide, so the height decides: a 1000 by 960 safe area at 9:16 gives a width of 540,
  // starting 230 in.
  if (s.w / s.h > aspect) {
    float pw = s.h * aspect;
    v.playArea = {s.x + (s.w - pw) / 2, s.y, pw, s.h};
  } else {
    float ph = s.w / aspect;
    v.playArea = {s.x, s.y + (s.h - ph) / 2, s.w, ph};
  }
  return v;
}

void Camera::Awake() { world().registerCamera(this); }
void Camera::OnDestroy() { world().unregisterCamera(this); }

Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
  const Rect& a = world().viewport().playArea;
  float nx = (s.x - a.x) / a.w - 0.5f;
  // Window y grows downwards and world y upwards, so the top edge gives 0.5 and the bottom edge
  // -0.5.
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
