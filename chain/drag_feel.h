// How a drag feels under the finger: the points a fast swipe passed through, the
// small shake of a block the chain refuses, and the line from the chain's head to
// the finger.
#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/sprite.h"
#include "engine/world.h"

class NodeController;

namespace drag {

// World distance between two tested points of a swipe; well under a block's radius,
// so no block the finger crossed is skipped.
inline constexpr float kSampleStep = 0.02f;

// The points from `from` (excluded) to `to` (included), at most `step` apart; just
// `to` when the two are closer than that.
std::vector<eng::Vec2> SegmentSamples(eng::Vec2 from, eng::Vec2 to, float step = kSampleStep);

// The child of a block's picture that flashes when the chain refuses the block.
inline constexpr const char* kRefuseFlash = "refuse";

// A short side-to-side shake of the block's picture (its collider stays in place),
// a flash of `tint` over it (its alpha is the flash's peak) and the soft "refuse" sound.
void Refuse(eng::World& w, NodeController& block, eng::Color tint);

// Points `line` from the head to the finger, or hides it when there is no head.
void FingerLine(eng::LineRenderer* line, const NodeController* head, eng::Vec2 finger);

}  // namespace drag
