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

// A short side-to-side shake of the block's picture (its collider stays in place)
// and the soft "refuse" sound.
void Refuse(eng::World& w, NodeController& block);

// Points `line` from the head to the finger, or hides it when there is no head.
void FingerLine(eng::LineRenderer* line, const NodeController* head, eng::Vec2 finger);

}  // namespace drag
