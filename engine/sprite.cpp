/*
 * Builds the single shapes that make up a sprite's list. Each function starts from a default
 * Shape, sets its kind and fills the fields that go with it, so whatever it leaves alone keeps the
 * default from the header. Point lists and strings are taken by value and moved in, which spares a
 * caller with a temporary the copy.
 */
#include "engine/sprite.h"

#include <utility>

namespace eng::shapes {

Shape disc(Vec2 center, float diameter, Color color, Color bottom) {
  Shape s;
  s.kind = ShapeKind::Disc;
  s.center = center;
  s.size = {diameter, diameter};
  s.color = color;
  // An alpha of 0, as in the default kNone, leaves the disc in its plain colour.
  s.gradientBottom = bottom;
  return s;
}

Shape ring(Vec2 center, float diameter, float thickness, Color color) {
  Shape s;
  s.kind = ShapeKind::Ring;
  s.center = center;
  s.size = {diameter, diameter};
  s.thickness = thickness;
  s.color = color;
  return s;
}

Shape rrect(Vec2 center, Vec2 size, float radius, Color color, Color bottom) {
  Shape s;
  s.kind = ShapeKind::RoundRect;
  s.center = center;
  s.size = size;
  s.radius = radius;
  s.color = color;
  s.gradientBottom = bottom;
  return s;
}

Shape poly(std::vector<Vec2> points, Color color, Color bottom) {
  Shape s;
  s.kind = ShapeKind::Polygon;
  s.points = std::move(points);
  s.color = color;
  s.gradientBottom = bottom;
  return s;
}

Shape line(std::vector<Vec2> points, float thickness, Color color) {
  Shape s;
  s.kind = ShapeKind::Line;
  s.points = std::move(points);
  s.thickness = thickness;
  s.color = color;
  return s;
}

Shape text(std::string t, Vec2 center, float fontSize, Color color, Color bottom, Color outline, float outlineWidth) {
  Shape s;
  s.kind = ShapeKind::Text;
  s.text = std::move(t);
  s.center = center;
  s.fontSize = fontSize;
  // Set here because callers get no parameter for the weight.
  s.bold = true;
  s.color = color;
  s.gradientBottom = bottom;
  s.outline = outline;
  s.outlineWidth = outlineWidth;
  return s;
}

}  // namespace eng::shapes
