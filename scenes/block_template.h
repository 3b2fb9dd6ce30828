// The block template and its variants: board blocks, tutorial blocks, the preview
// block and display blocks of other screens.
#pragma once
#include "engine/world.h"

namespace scenes {

enum class BlockRole {
  Board,     // a column's block: physics, label, chain line
  Tutorial,  // a prepared block with a fixed exponent index
  Preview,   // the reference block above the board; no physics
};

// Builds one block under `parent` (nullptr: a new root) and returns its root.
//   root: NodeController, Rigidbody2D, CircleCollider2D
//     line: LineRenderer (the chain segment), line/rim: its light rim
//     node: the tinted disc
//       hint (lit while chained), pulse (scale 2, punched on selection), ring, select (hidden),
//       Canvas/valueText: the label on a world-space canvas
eng::GameObject* buildBlock(eng::World& w, eng::GameObject* parent, BlockRole role, int baseId = 0);
// The factory that the columns copy.
eng::Template blockTemplate();

}  // namespace scenes
