// Pictures drawn by the game itself, and the world-space renderers that show them.
//
// A Sprite is a list of vector shapes in its own pixel space (origin at the centre,
// y up). The back end rasterises each sprite once, anti-aliased, into a texture.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

enum class ShapeKind { Disc, Ring, RoundRect, Polygon, Line, Text };

struct Shape {
  ShapeKind kind = ShapeKind::Disc;
  Color color;
  Vec2 center;            // Disc, Ring, RoundRect, Text
  Vec2 size;              // RoundRect: width/height; Disc, Ring: x = diameter
  float radius = 0;       // RoundRect corner radius
  float thickness = 0;    // Ring and Line width
  std::vector<Vec2> points;  // Polygon (convex or not, filled even-odd), Line (polyline)
  std::string text;       // Text
  float fontSize = 0;     // Text, pixels
  bool bold = true;
  Color outline{0, 0, 0, 0};  // Text outline (alpha 0: none)
  float outlineWidth = 0;
  // Vertical gradient: the bottom colour for filled shapes (alpha 0: none).
  Color gradientBottom{0, 0, 0, 0};
};

// Short ways to write the shapes of a sprite.
namespace shapes {
inline constexpr Color kNone{0, 0, 0, 0};
Shape disc(Vec2 center, float diameter, Color color, Color bottom = kNone);
Shape ring(Vec2 center, float diameter, float thickness, Color color);
Shape rrect(Vec2 center, Vec2 size, float radius, Color color, Color bottom = kNone);
Shape poly(std::vector<Vec2> points, Color color, Color bottom = kNone);
Shape line(std::vector<Vec2> points, float thickness, Color color);
// Bold text centred on `center`, with an optional gradient and outline.
Shape text(std::string t, Vec2 center, float fontSize, Color color, Color bottom = kNone, Color outline = kNone,
           float outlineWidth = 0);
}  // namespace shapes

struct SpriteData {
  std::string name;
  Vec2 size;                  // native size in pixels
  float pixelsPerUnit = 1000; // world units: size / pixelsPerUnit
  std::vector<Shape> shapes;
};
using Sprite = std::shared_ptr<const SpriteData>;

// Draws a sprite at its object's transform, in world space, by sorting order.
class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color;
  int sortingOrder = 0;
  bool rendering = true;  // the renderer's own on/off switch
  // Scenery that seldom changes (a backdrop, a frame): the run of such sprites at the
  // bottom of a frame may be drawn once into a layer of its own and reused while it
  // draws the same (see sdl::Renderer::Options::stillLayer). Changes nothing drawn.
  bool still = false;
  // Pictures it may be given next (a pop-up's others): where pictures are made ahead of
  // time for what is switched off, theirs are made too, as they would be drawn here.
  // Changes nothing drawn.
  std::vector<Sprite> upcoming;
  void addVisibleState(VisibleHash& h) const override {
    h.add(sprite.get()), h.add(color), h.add(sortingOrder), h.add(rendering);
  }
};

// A polyline in world space with colours blended from start to end.
class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;
  Color startColor, endColor;
  float width = 0.02f;
  int sortingOrder = 0;
  bool rendering = true;
  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
  void setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[i] = p;
  }
  void addVisibleState(VisibleHash& h) const override {
    h.bytes(positions.data(), positions.size() * sizeof(Vec3));
    h.add(startColor), h.add(endColor), h.add(width), h.add(sortingOrder), h.add(rendering);
  }
};

// Clips the world drawing of this object's sub-tree to a rectangle, in world units
// around this object's position: what lies under it shows only inside.
class ClipRect2D : public Component {
 public:
  Vec2 min, max;  // corners, relative to the object's world position
};

}  // namespace eng
