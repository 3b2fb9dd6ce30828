// Out of moves: the score and the best block, a shuffle for a video (once a board) and
// a fresh board.
#include <functional>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "gameplay/out_of_moves.h"
#include "meta/leader_board_manager.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;
using eng::Vec2;

// Builds the failed screen hidden and gives OutOfMovesPanel the parts that change: score, best
// block, shuffle button and note. The panel is not stored in a UiManager field here; it is
// registered with the panel stack and carries the component.
void buildOutOfMoves(GameObject* canvas, UiManager* ui) {
  GameObject* failed = overlayPanel(canvas, "levelFailedPanel");
  auto* panel = failed->addComponent<OutOfMovesPanel>();
  stackPanel(ui, failed, [] {});  // the board is over: only its buttons lead on
  Vec2 size = layout::kOutOfMovesDialog;
  GameObject* f = dialog(failed, "Dialog", size);
  kit::label(kit::uiObject(f, "Title", {0, 390}, {700, 120}), "outOfMoves.title", 80, palette::kText, 8);
  kit::label(kit::uiObject(f, "Subtitle", {0, 300}, {700, 60}), "outOfMoves.subtitle", 44, palette::kTextSoft,
            0);
  const Vec2 card{340, 230};
  // The sign of x chooses the card: -185 is the score, 185 the best block. With cards 340 wide the
  // inner edges are at -15 and 15, which leaves a gap of 30.
  for (float x : {-185.f, 185.f}) {
    bool score = x < 0;
    GameObject* c = kit::uiObject(f, score ? "ScoreCard" : "BestCard", {x, 120}, card);
    kit::image(c, art::panel(card, 40, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::label(kit::uiObject(c, "Caption", {0, 75}, {300, 56}), score ? "game.score" : "menu.bestBlock", 40,
              palette::kTextSoft, 0);
    // The score is a plain number, while the best block needs a badge whose colour can change
    // along with its text.
    if (score) {
      panel->scoreText = kit::text(kit::uiObject(c, "Value", {0, -25}, {300, 110}), "0", 80, palette::kText, 7);
    } else {
      GameObject* badge = kit::uiObject(c, "Badge", {0, -28}, {130, 130});
      // The colour and the text are starting values that belong together, index 3 for 16, the same
      // pair as on the menu's badge.
      panel->bestImg = kit::image(badge, art::badgeDisc(130), palette::kBlocks[3]);
      panel->bestText = kit::text(kit::uiFill(badge, "Text"), "16", 54, palette::kLabel, 5);
    }
  }
  // Placed on the panel and not in the dialog, as it is only a source of colour and text. False
  // makes it an ordinary reference object, not a menu one.
  panel->bestRef = referenceBlock(failed, "bestBlockRef", false);
  eng::Button* shuffle = kit::button(f, "ShuffleButton", {0, -90}, {560, 150}, "outOfMoves.shuffle", palette::kButtonGreen,
                                     palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                                       // The button only passes the request on; whether a shuffle
                                       // takes place is decided behind OfferShuffle.
                                       if (OutOfMoves* o = OutOfMoves::instance.get()) o->OfferShuffle();
                                     });
  // The label moves right to make room for the video icon, which covers -233 to -137 on a button
  // reaching 280 each way. If there is no Text child, only this shift is skipped.
  if (eng::GameObject* label = shuffle->gameObject().find("Text")) label->transform().setAnchoredPosition({55, 8});
  GameObject* video = kit::uiObject(&shuffle->gameObject(), "Video", {-185, 8}, {96, 96});
  kit::image(video, art::videoIcon(96))->raycastTarget = false;
  panel->shuffleButton = &shuffle->gameObject();
  // Empty at first; the panel component holds the text so that it can be filled in.
  panel->note = kit::text(kit::uiObject(f, "Note", {0, -205}, {740, 56}), "", 38, palette::kTextSoft, 0);
  kit::button(f, "TryAgainButton", {0, -350}, {460, layout::kTouchMin}, "outOfMoves.newBoard", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                // Restarts at once, without the question the pause screen asks, since there is no
                // board in play left to lose.
                if (UiManager* u = UiManager::instance.get()) u->RestartScene();
              });
  // Hidden only after all the parts are attached and handed over.
  failed->setActive(false);
}

}  // namespace scenes
