// The builders of the screens, one file each (scenes/screen_*.cpp); buildScreens
// in screens.cpp calls them in drawing order.
#pragma once
#include "engine/world.h"

class GameTextUpdater;
class ScriptController;
class UiManager;

namespace scenes {

void buildMenu(eng::GameObject* canvas, UiManager* ui);
void buildGameplay(eng::GameObject* canvas, UiManager* ui, GameTextUpdater* texts);
void buildPause(eng::GameObject* canvas, UiManager* ui);
// Out of moves: the score and the best block, a shuffle for a video (once a board) and
// a fresh board.
void buildOutOfMoves(eng::GameObject* canvas, UiManager* ui);
// A yes-or-no question over every other screen.
void buildConfirm(eng::GameObject* canvas, UiManager* ui);
// The end-of-level screens: complete (next level, or a bonus through a video) and failed.
void buildLevelEnd(eng::GameObject* canvas, UiManager* ui);
void buildSettings(eng::GameObject* canvas, UiManager* ui);
void buildShop(eng::GameObject* canvas, UiManager* ui, GameTextUpdater* texts);
void buildDailyReward(eng::GameObject* canvas, UiManager* ui);
void buildLeaderBoard(eng::GameObject* canvas, UiManager* ui);
void buildProfile(eng::GameObject* canvas, UiManager* ui, GameTextUpdater* texts);
void buildNewBlock(eng::GameObject* canvas, UiManager* ui, ScriptController* scripts, GameTextUpdater* texts);
// A short message over every screen (it takes no pointer), hidden between messages.
void buildMessage(eng::GameObject* canvas, UiManager* ui);

}  // namespace scenes
