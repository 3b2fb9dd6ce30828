// The orthographic camera and the play area its design sizes map onto.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

// The window, the part of it free of notches and system bars (the safe area) and the
// 9:16 play area, in window pixels. The play area is the largest 9:16 rectangle inside
// the safe area, centred in it: it gives the scale of everything (a canvas unit, a
// world unit) and the centre of the world and of the screen canvases, but the game
// draws over the whole window, and screen objects anchored to the edges of the safe
// area move out to them.
// Insets of the safe area from the window's edges, in window pixels.
struct Insets {
  float top = 0, right = 0, bottom = 0, left = 0;
};

struct Viewport {
  int windowW = 540, windowH = 960;
  Rect safeArea{0, 0, 540, 960};
  Rect playArea{0, 0, 540, 960};
  static Viewport fit(int w, int h, Insets insets = {}, float aspect = 9.f / 16.f);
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
