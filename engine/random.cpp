/*
 * Draws integers, floats and disc points from one generator, so the order of calls decides what a
 * seed yields.
 */
#include "engine/random.h"

namespace eng {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widening first keeps hi - lo from overflowing int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // 64-bit multiply-shift: every value of the span equally likely within 2^-32.
  uint64_t r = (static_cast<uint64_t>(gen_()) << 32) | gen_();
  // The top half of the 128-bit product is below span: r = 2^63 with span 10 gives lo + 5.
  return static_cast<int>(lo + static_cast<int64_t>((static_cast<unsigned __int128>(r) * span) >> 64));
}

float Random::range(float lo, float hi) {
  double u = static_cast<double>(gen_()) / 4294967295.0;  // [0, 1], both ends
  float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
  // Rounding may step past a bound, hence the clamp; reversed bounds skip it.
  if (lo <= hi) return v < lo ? lo : v > hi ? hi : v;
  return v;
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    float x = range(-1.f, 1.f), y = range(-1.f, 1.f);
    // Rejecting the square's corners keeps the points evenly spread over the disc.
    if (x * x + y * y <= 1.f) return {x, y};
  }
}

}  // namespace eng
