/*
 * Registers circle colliders with their world while they are enabled and tests world points
 * against them.
 */
#include "engine/physics.h"

#include "engine/world.h"

namespace eng {

void CircleCollider2D::OnEnable() { world().registerCollider(this); }
void CircleCollider2D::OnDisable() { world().unregisterCollider(this); }

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
  Affine m = transform().worldMatrix();
  Vec2 c = m.apply(offset);
  // The larger axis scale wins: radius 0.05 at scales 2 and 1 reaches 0.1.
  float r = radius * std::max(m.scaleX(), m.scaleY());
  return (p - c).length() <= r;
}

}  // namespace eng
