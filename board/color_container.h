// The palette: block colours (and unused sprites) by exponent index, repeating.
#pragma once
#include <vector>

#include "engine/sprite.h"
#include "engine/world.h"

class ColorContainer : public eng::Component {
 public:
  static inline eng::Service<ColorContainer> instance;
  std::vector<eng::Color> nodeColors;         // scene
  std::vector<eng::Sprite> nodeSprites;       // scene
  std::vector<eng::Sprite> selectionSprites;  // scene

  void Awake() override;
  // The colour of an index, the palette repeating (white when the palette is empty).
  eng::Color GetColor(int index) const;
  // The sprite of an index, repeating (null when there are none).
  eng::Sprite GetSprite(int index) const;
  // The selection sprite of an index, repeating (null when there are none).
  eng::Sprite GetSelectionSprite(int index) const;

  // An index folded into [0, n): never negative, also for negative indices.
  static int Wrap(int index, int n);
};
