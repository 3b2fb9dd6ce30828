// The world's one seedable random generator.
#pragma once
#include <cstdint>
#include <random>

#include "engine/math.h"

namespace eng {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // An integer in [lo, hi); lo itself when the range is empty.
  int range(int lo, int hi);
  // A float in [lo, hi], both ends included.
  float range(float lo, float hi);
  // A point inside the unit disc.
  Vec2 insideUnitCircle();
  // A float in [0, 1].
  float value() { return range(0.f, 1.f); }

 private:
  std::mt19937 gen_;
};

}  // namespace eng
