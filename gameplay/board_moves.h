// What the board allows right now: the blocks at rest in their slots, read into the
// board model (board/board_model.h), and the legal chains among them.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "board/board_model.h"
#include "board/node_controller.h"
#include "engine/random.h"
#include "engine/world.h"

namespace moves {

// The board is in play: the game runs and no full-screen panel covers it.
bool BoardInPlay(eng::World& w);
// The blocks of every column when none is moving or refilling; empty otherwise.
std::vector<NodeController*> SettledBlocks();
// The blocks as the model sees them: cell i is blocks[i], at its world (x, y).
board::Board ModelOf(const std::vector<NodeController*>& blocks);
// The longest legal chain up to `limit` blocks, starting from blocks in an order
// shuffled by `rng`; fewer than two entries when there is none.
std::vector<NodeController*> FindChain(const std::vector<NodeController*>& blocks, int limit, std::mt19937& rng);
// The legal chain that merges into the biggest block (the shortest such); empty when
// there is none (see board::Board::bestChain).
std::vector<NodeController*> BestChain(const std::vector<NodeController*>& blocks);
// Whether any two neighbouring blocks show the same number.
bool AnyMove(const std::vector<NodeController*>& blocks);
// Deals the blocks' numbers out again over the same places, so that at least one
// legal chain exists afterwards.
void ShuffleForAMove(const std::vector<NodeController*>& blocks, eng::Random& rng);

}  // namespace moves
