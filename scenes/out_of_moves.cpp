#include "scenes/out_of_moves.h"

#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "scenes/board_moves.h"
#include "ui/level_controller.h"
#include "ui/ui_manager.h"

namespace {
constexpr int kPowerUpPrice = 100;
}

void OutOfMoves::Update() {
  if (world().time() < nextCheck_) return;
  nextCheck_ = world().time() + checkEvery;
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->gameState != GameStates::Running || gm->isToturial) return;
  // Only this scene's own board, and only in play: not a board that a scene load is
  // about to replace (the menu's, in the frame Play is pressed), nor one whose new
  // best is about to open its panel.
  if (world().sceneLoadPending()) return;
  if (UiManager* ui = UiManager::instance.get(); ui && ui->NewBlockPending()) return;
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  if (sel && (sel->merging() || !sel->allSelectedNodes.empty())) return;
  std::vector<NodeController*> blocks = moves::SettledBlocks();
  if (blocks.empty() || moves::AnyMove(blocks)) return;
  if (world().store().GetInt(keys::totalGems, 0) >= kPowerUpPrice) return;  // a swap or a bomb can still help
  gm->LevelFailed(0);
  if (LevelController* lc = LevelController::instance.get()) lc->LevelFailed();
}
