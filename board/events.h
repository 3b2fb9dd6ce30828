// What the board tells the folders above it, as events of the world (the rule is in
// engine/service.h). The screen manager listens.
#pragma once

namespace eng {
class Component;
}

// A merge made a new best block: the listener starts the new-block panel's routine on
// `board`, so that it ends with the board.
struct NewBestBlock {
  eng::Component& board;
};
// The end-of-level sequence has played: the listener starts the level-complete panel's
// routine on `board`.
struct LevelSequenceDone {
  eng::Component& board;
};
// The menu's best block has set its colour and label.
struct MenuBestBlockShown {};
// The bomb blew a block up: the bomb mode's banner closes.
struct BlockBusted {};
