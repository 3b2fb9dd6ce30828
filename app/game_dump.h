// The game's fields of the state dump: game state, board columns, chain, preview,
// score, gems, panels and texts.
#pragma once
#include <nlohmann/json.hpp>

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace app {

// Writes the game's fields into `d` (registered as the dump's game hook at start-up).
void fillGameDump(eng::World& w, nlohmann::ordered_json& d);
// The dump id of a block object: assigned on first sight, unique for the process.
int blockId(const eng::GameObject* block);

}  // namespace app
