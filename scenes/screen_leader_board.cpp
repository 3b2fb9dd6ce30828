// The leader board screen.
#include <functional>
#include <string>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "meta/leader_board_manager.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// Builds the screen hidden, with two tabs above two lists of seven blank rows, and hands each part
// to LeaderBoardManager. The two lists share one place in the dialog. Tab presses go to the
// manager, which holds the contents, the rows and the tab marks needed to switch between them.
void buildLeaderBoard(GameObject* canvas, UiManager* ui) {
  GameObject* p = stackedPanel(canvas, ui, "leaderBoardPanel");
  ui->leaderBoardPanel = p;
  auto* lb = p->addComponent<LeaderBoardManager>();
  // Drawn at 64 to match the row's Avatar image, which is created further down without a sprite.
  lb->avatarImg = art::avatarFace(64, kAvatarColors[1]);
  // The rows and the highlighted sprite share this size and the corner radius of 40, so one
  // background can replace the other without a change of shape.
  const Vec2 rowSize{820, 104};
  lb->selectedSprite = art::panel(rowSize, 40, Color::rgb(0x3b4aa8), Color::rgb(0x2f3c8f), palette::kGold);
  // Seven names in each list, the same number as the rows built below.
  lb->leaguePlayerNames = {"Mira", "Tobias", "Aiko", "Lena", "Omar", "Sofia", "Jun"};
  lb->countryPlayerNames = {"Ravi", "Priya", "Arjun", "Meera", "Kabir", "Anaya", "Dev"};
  lb->leaderBoardNodeController = referenceBlock(p, "displayBlock", false);
  Vec2 size = layout::kLeaderBoardDialog;
  GameObject* d = closableDialog(p, size, 600, "leaderboard.title", 88, palette::kGold, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleLeaderBoard(false);
  }, {0, -10});

  // The listeners outlive this function, so they hold a Ref that can be tested rather than the raw
  // pointer.
  eng::Ref<LeaderBoardManager> ref(lb);
  struct Tab {
    const char* name;
    const char* label;
    float x;
    bool league;
  };
  // The league flag is copied into the listener because t refers to a temporary table that is gone
  // once the loop ends.
  for (const Tab& t : {Tab{"LeagueTab", "leaderboard.league", -200, true}, Tab{"CountryTab", "leaderboard.country", 200, false}}) {
    eng::Button* b = kit::button(d, t.name, {t.x, 460}, {360, layout::kTouchMin}, t.label, palette::kButtonBlue,
                                 palette::kButtonBlueBottom, palette::kButtonBlueLip, [ref, league = t.league] {
                                   if (!ref) return;
                                   if (league)
                                     ref->OnLeagueBtn();
                                   else
                                     ref->OnCountryBtn();
                                 });
    // The mark is a child of its tab button and takes no pointer. League is marked at the start;
    // btnSelectionImgs gets the league mark at index 0 and the country mark at index 1, in the
    // order of the table.
    GameObject* mark = kit::uiObject(&b->gameObject(), "SelectionImage", {0, -79}, {220, 14});
    kit::image(mark, art::panel({220, 14}, 7, palette::kGold, palette::kGold, palette::kGold))->raycastTarget = false;
    mark->setActive(t.league);
    lb->btnSelectionImgs.push_back(mark);
  }
  for (bool league : {true, false}) {
    GameObject* content = kit::uiObject(d, league ? "LeagueContent" : "CountryContent", {0, -40}, {840, 840});
    (league ? lb->leagueContent : lb->countryContent) = content;
    // This has to be a reference, so that push_back below fills the manager's own list and not a
    // copy.
    auto& rows = league ? lb->leagueItems : lb->countryItems;
    for (int i = 0; i < 7; ++i) {
      // A step of 116 with rows 104 high leaves gaps of 12. Row 0 is at 350 and row 6 at 350 - 696
      // = -346, so the rows cover 402 down to -398 and fit the 840 high content, which reaches 420
      // each way.
      GameObject* row = kit::uiObject(content, "Row" + std::to_string(i), {0, 350 - i * 116.f}, rowSize);
      kit::image(row, art::panel(rowSize, 40, palette::kCounter, palette::kCounter, palette::kPanelEdge));
      GameObject* bg = kit::uiObject(row, "AvatarBG", {-340, 0}, {84, 84});
      kit::image(bg, art::badgeDisc(84), palette::kPanelEdge)->raycastTarget = false;
      // The picture is left empty, and the child names used in a row are the same for all the rows
      // of both lists.
      kit::image(kit::uiObject(bg, "Avatar", {0, 0}, {64, 64}), nullptr)->raycastTarget = false;
      kit::text(kit::uiObject(row, "Name", {-100, 0}, {340, 80}), "", 46, palette::kText, 4, eng::TextAlign::Left);
      GameObject* badge = kit::uiObject(row, "Highest Block", {180, 0}, {86, 86});
      kit::image(badge, art::badgeDisc(86))->raycastTarget = false;
      kit::text(kit::uiFill(badge, "Text"), "", 34, palette::kLabel, 4);
      GameObject* crowns = kit::uiObject(row, "Crown", {290, 0}, {60, 60});
      kit::image(crowns, art::crown(60))->raycastTarget = false;
      kit::text(kit::uiObject(row, "TotalBlock No", {360, 0}, {80, 70}), "", 42, palette::kText, 4);
      rows.push_back(row);
    }
    // The content ends at -420 and this line starts at -470 + 35 = -435, so it hangs below the
    // rows. As a child of the content it is shown and hidden along with its list.
    GameObject* rank = kit::uiObject(content, "Rank", {0, -470}, {760, 70});
    kit::label(kit::uiObject(rank, "Caption", {-120, 0}, {400, 70}), "leaderboard.yourRank", 44, palette::kTextSoft, 0);
    (league ? lb->leagueRankText : lb->countryRankText) =
        kit::text(kit::uiObject(rank, "Text", {160, 0}, {300, 70}), "", 52, palette::kGold, 5);
  }
}

}  // namespace scenes
