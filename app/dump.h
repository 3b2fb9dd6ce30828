// The state dump: one JSON object that outside tests read (names are fixed).
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class World;
}

namespace app {

// Fills the game's part of a dump (gameState, powerUps, isToturial, columns, chain,
// preview, score, gems, panels, texts) over the neutral values already there.
using DumpHook = std::function<void(eng::World&, nlohmann::ordered_json&)>;
void setGameDumpHook(DumpHook hook);

// The whole dump of a world as it is now, its keys in a fixed order.
nlohmann::ordered_json makeDump(eng::World& w);
// Writes makeDump to a file; false with a reason when it could not.
bool writeDump(eng::World& w, const std::string& path, std::string& error);

}  // namespace app
