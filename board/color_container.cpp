#include "board/color_container.h"

void ColorContainer::Awake() { instance = this; }

int ColorContainer::Wrap(int index, int n) {
  // The remainder keeps the sign of a negative index; fold it back into [0, n).
  return ((index % n) + n) % n;
}

eng::Color ColorContainer::GetColor(int index) const {
  if (nodeColors.empty()) return eng::Color{};
  return nodeColors[Wrap(index, static_cast<int>(nodeColors.size()))];
}

eng::Sprite ColorContainer::GetSprite(int index) const {
  if (nodeSprites.empty()) return nullptr;
  return nodeSprites[Wrap(index, static_cast<int>(nodeSprites.size()))];
}

eng::Sprite ColorContainer::GetSelectionSprite(int index) const {
  if (selectionSprites.empty()) return nullptr;
  return selectionSprites[Wrap(index, static_cast<int>(selectionSprites.size()))];
}
