// The screens of the persistent UI canvas, built in drawing order (later ones on top);
// each screen has its builder in its own file, scenes/screen_*.cpp.
#include "scenes/screens.h"

#include <functional>

#include "economy/game_text_updater.h"
#include "gameplay/scene_parts.h"
#include "meta/daily_reward.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/ui_kit.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;

void buildScreens(GameObject* canvas, UiManager* ui, ScriptController* scripts, GameTextUpdater* texts) {
  buildGameplay(canvas, ui, texts);
  buildMenu(canvas, ui);
  buildPause(canvas, ui);
  buildLevelEnd(canvas, ui);
  buildSettings(canvas, ui);
  buildShop(canvas, ui, texts);
  buildDailyReward(canvas, ui);
  buildLeaderBoard(canvas, ui);
  buildProfile(canvas, ui, texts);
  buildNewBlock(canvas, ui, scripts, texts);
  buildConfirm(canvas, ui);
  // The gift button's dot, once the gift screen it asks exists.
  if (GameObject* gift = canvas->find("menuPanel/DailyRewardButton")) {
    GameObject* dot = kit::uiObject(gift, "Dot", {layout::kMenuButtonSize * 0.36f, layout::kMenuButtonSize * 0.36f},
                                    {layout::kGiftDotSize, layout::kGiftDotSize});
    kit::image(dot, art::badgeDisc(layout::kGiftDotSize), palette::kRuby)->raycastTarget = false;
    auto* marker = gift->addComponent<GiftDot>();
    marker->dot = dot;
    if (GameObject* daily = ui->dailyRewardPanel.get()) marker->daily = daily->getComponent<DailyRewardController>();
    dot->setActive(false);
  }
  buildMessage(canvas, ui);
}

}  // namespace scenes
