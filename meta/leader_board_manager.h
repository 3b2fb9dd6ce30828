// The league and country boards, generated on the device around the player's best
// block each time the panel is shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/node_controller.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

class LeaderBoardManager : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> btnSelectionImgs;  // scene: tab highlights, the league tab's first
  eng::Sprite avatarImg;                                    // scene
  eng::Sprite selectedSprite;                               // scene: the player's row
  eng::Ref<NodeController> leaderBoardNodeController;       // scene: the display block
  eng::Color mainBgColor;                                   // scene; not read
  std::vector<eng::Ref<eng::GameObject>> leagueItems;       // scene: rows, top first
  eng::Ref<eng::GameObject> leagueContent;                  // scene
  std::vector<std::string> leaguePlayerNames;               // scene
  eng::Ref<eng::Text> leagueRankText;                       // scene
  int leagueCount = 0;
  std::vector<eng::Ref<eng::GameObject>> countryItems;      // scene
  eng::Ref<eng::GameObject> countryContent;                 // scene
  std::vector<std::string> countryPlayerNames;              // scene
  eng::Ref<eng::Text> countryRankText;                      // scene
  int countryCount = 0;

  // Generates both boards and shows the league board under its highlighted tab.
  void OnEnable() override;
  void InitialiseLeagueContent();
  void InitialiseLeaguePlayerContent();
  void InitialiseCountryContent();
  void InitialisePlayerCountryContent();
  // Tab buttons: show one board and highlight the pressed tab.
  void OnLeagueBtn();
  void OnCountryBtn();
  // Hides every tab highlight.
  void DisableAllSelectedButtons();

 private:
  int Highest();
  void FillRows(std::vector<eng::Ref<eng::GameObject>>& rows, const std::vector<std::string>& names, int& count);
  void FillPlayer(std::vector<eng::Ref<eng::GameObject>>& rows, eng::Text* rank, int lo, int hi);
  // Sets the display block to index k and gives a row's badge its look.
  void Badge(eng::GameObject* row, int64_t k);
  void ShowSelected();
};
