// 2D point queries over circle colliders, and rigid-body markers.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class CircleCollider2D : public Component {
 public:
  float radius = 0.05f;  // in the object's local units
  Vec2 offset;
  void OnEnable() override;
  void OnDisable() override;
  // Whether the world point lies inside the circle (scaled by the object's scale).
  bool OverlapPoint(Vec2 world) const;
};

enum class BodyType { Dynamic, Kinematic };

// Marks an object as a physics body; there is no gravity or motion here.
class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
};

}  // namespace eng
