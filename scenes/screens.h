// The screens of the persistent UI canvas, wired to the managers that switch them.
#pragma once
#include "engine/world.h"

class UiManager;
class ScriptController;
class GameTextUpdater;

namespace scenes {

// Builds every screen under `canvas` (later ones draw on top) and sets the panel,
// text and controller fields of the managers.
void buildScreens(eng::GameObject* canvas, UiManager* ui, ScriptController* scripts, GameTextUpdater* texts);

}  // namespace scenes
