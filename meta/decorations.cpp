#include "meta/decorations.h"

#include <algorithm>

eng::Routine RotateSample::RotateTo(float duration) {
  co_await eng::Wait{world().random().range(0.f, 0.2f)};
  float elapsed = 0;
  eng::Vec3 start = transform().localEulerAngles;
  while (elapsed < duration) {
    float t = std::clamp(elapsed / duration, 0.f, 1.f);
    transform().localEulerAngles = {start.x, start.y + 360 * t, 0};
    elapsed += world().deltaTime();
    co_await eng::NextFrame{};
  }
  transform().localEulerAngles = {start.x, start.y + 360, start.z};
}
