// What the board allows right now: the blocks at rest in their slots, and the legal
// chains among them (the same rules as the chain step: a pair of equal numbers, then
// each block equal to the previous one or twice it, each next to the one before).
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "board/node_controller.h"

namespace moves {

// The blocks of every column when none is moving or refilling; empty otherwise.
std::vector<NodeController*> SettledBlocks();
// The longest legal chain up to `limit` blocks, starting from blocks in an order
// shuffled by `rng`; fewer than two entries when there is none.
std::vector<NodeController*> FindChain(const std::vector<NodeController*>& blocks, int limit, std::mt19937& rng);
// Whether any two neighbouring blocks show the same number.
bool AnyMove(const std::vector<NodeController*>& blocks);

}  // namespace moves
