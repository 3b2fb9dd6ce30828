// The orthographic camera and the letterboxed play area it draws into.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

// The window and the 9:16 play area inside it, in window pixels.
struct Viewport {
  int windowW = 540, windowH = 960;
  Rect playArea{0, 0, 540, 960};
  // Fits the largest 9:16 rectangle into a window, centred.
  static Viewport fit(int w, int h, float aspect = 9.f / 16.f);
};

class Camera : public Component {
 public:
  float orthographicSize = 1;  // half the visible height in world units
  Color background = Color::rgb(0x1d2340);

  void Awake() override;
  void OnDestroy() override;
  // The world point under a window pixel (z = 0).
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // The window pixel of a world point.
  Vec2 WorldToScreenPoint(Vec3 world) const;
  void addVisibleState(VisibleHash& h) const override { h.add(orthographicSize), h.add(background); }
};

}  // namespace eng
