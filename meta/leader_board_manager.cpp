/*
 * Fills two ranking boards with generated rows each time the component is enabled, working from
 * the player's own highest id and names set in the scene. OnEnable draws a top index for each
 * board, FillRows walks that index down through the rows, and FillPlayer then rewrites row 3 as
 * the player's. FillPlayer has to come second, because both write that row's name and badge.
 * Badges go through one shared node controller, set and read for one row at a time. FillRows uses
 * up the count it is given, so both counts must be drawn again before another fill.
 */
#include "meta/leader_board_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/strings.h"
#include "core/game_manager.h"
#include "core/keys.h"

namespace {

// FillPlayer addresses rows 3, 4 and 5 by number, so moving the player's row means changing both
// places.
constexpr size_t kPlayerRow = 3;

// An exponent index brought into what a block can show: none below the smallest
// block, and room for frontId = index + 1.
int BlockIndex(int64_t k) { return static_cast<int>(std::clamp<int64_t>(k, 0, std::numeric_limits<int>::max() - 1)); }

// A null row, a missing child and a missing component all come back as null, so callers need one
// test.
template <class T>
T* Part(eng::GameObject* row, const char* path) {
  eng::GameObject* g = row ? row->find(path) : nullptr;
  return g ? g->getComponent<T>() : nullptr;
}

}  // namespace

int LeaderBoardManager::Highest() {
  return GameManager::instance ? GameManager::instance->GetHighestID() : world().store().GetInt(keys::highestBaseID, 4);
}

void LeaderBoardManager::OnEnable() {
  int64_t h = Highest();
  // Highest() counts from 1 and block indices from 0, hence the -1: with h 20 and a draw of 7 the
  // top row gets index 26.
  leagueCount = BlockIndex(h + world().random().range(6, 10) - 1);
  // Even a draw of 3 puts row 2 at index h, one above the player's h - 1.
  countryCount = BlockIndex(h + world().random().range(3, 6) - 1);
  // Every opening shows the league board with its own tab highlighted.
  if (countryContent) countryContent->setActive(false);
  if (leagueContent) leagueContent->setActive(true);
  DisableAllSelectedButtons();
  if (!btnSelectionImgs.empty() && btnSelectionImgs[0]) btnSelectionImgs[0]->setActive(true);
  InitialiseLeagueContent();
  InitialiseLeaguePlayerContent();
  InitialiseCountryContent();
  InitialisePlayerCountryContent();
}

// The controller is only a scratch display: it takes index k, and its colour and text are copied
// to the row before the next call changes them.
void LeaderBoardManager::Badge(eng::GameObject* row, int64_t k) {
  NodeController* n = leaderBoardNodeController.get();
  if (!n) return;
  n->UpdateMenuNodeCharacteristic(BlockIndex(k));
  if (auto* img = Part<eng::Image>(row, "Highest Block")) img->color = n->color;
  if (auto* txt = Part<eng::Text>(row, "Highest Block/Text")) txt->text = n->valueText ? n->valueText->text : "";
}

void LeaderBoardManager::FillRows(std::vector<eng::Ref<eng::GameObject>>& rows, const std::vector<std::string>& names,
                                  int& count) {
  const int64_t h = Highest();
  // Rows above the player count down from the board's offset; rows below continue
  // down from the player's block, so the whole board reads in order from the top.
  const int64_t offset = count - h + 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    // With h 20 and count 26, rows 0 to 3 get 26, 25, 24, 23 and rows 4 and 5 get 18 and 17. Row
    // 3's 23 lasts only until FillPlayer sets 19. For a low h the result can be negative, which
    // Badge raises to 0.
    const int64_t k = i <= kPlayerRow ? count : h - 1 - static_cast<int64_t>(i - kPlayerRow);
    eng::GameObject* row = rows[i].get();
    if (auto* avatar = Part<eng::Image>(row, "AvatarBG/Avatar")) {
      avatar->sprite = avatarImg;
      avatar->SetNativeSize();
    }
    if (auto* name = Part<eng::Text>(row, "Name")) name->text = i < names.size() ? names[i] : "";
    if (auto* total = Part<eng::Text>(row, "TotalBlock No"))
      total->text = std::to_string(std::max<int64_t>(0, offset - static_cast<int64_t>(i)));
    Badge(row, k);
    count = BlockIndex(static_cast<int64_t>(count) - 1);
  }
}

void LeaderBoardManager::FillPlayer(std::vector<eng::Ref<eng::GameObject>>& rows, eng::Text* rank, int lo, int hi) {
  if (rows.size() < 6) return;  // the scene gives every board at least six rows
  const int64_t h = Highest();
  eng::GameObject* you = rows[3].get();
  // Without a player row the rank text and the rows below also stay as they are.
  if (!you) return;
  if (auto* avatar = Part<eng::Image>(you, "AvatarBG/Avatar")) avatar->sprite = avatarImg;
  if (auto* bg = you->getComponent<eng::Image>()) bg->sprite = selectedSprite;
  Badge(you, h - 1);
  if (auto* name = Part<eng::Text>(you, "Name")) name->text = tr("leaderboard.you");
  you->transform().localScale = {1.03f, 1.03f, 1.03f};
  int r = world().random().range(lo, hi);
  if (rank) rank->text = std::to_string(r);
  Badge(rows[4].get(), h - 2);
  Badge(rows[5].get(), h - 3);
}

void LeaderBoardManager::InitialiseLeagueContent() { FillRows(leagueItems, leaguePlayerNames, leagueCount); }
void LeaderBoardManager::InitialiseLeaguePlayerContent() { FillPlayer(leagueItems, leagueRankText.get(), 8200, 13000); }
void LeaderBoardManager::InitialiseCountryContent() { FillRows(countryItems, countryPlayerNames, countryCount); }
void LeaderBoardManager::InitialisePlayerCountryContent() {
  FillPlayer(countryItems, countryRankText.get(), 29200, 33000);
}

void LeaderBoardManager::DisableAllSelectedButtons() {
  for (auto& g : btnSelectionImgs)
    if (g) g->setActive(false);
}

// Relies on the pressed tab being the UI's selected object. With nothing selected, the highlights
// just switched off stay off.
void LeaderBoardManager::ShowSelected() {
  if (eng::GameObject* sel = world().ui().selected())
    if (eng::GameObject* mark = sel->find("SelectionImage")) mark->setActive(true);
}

void LeaderBoardManager::OnLeagueBtn() {
  DisableAllSelectedButtons();
  if (countryContent) countryContent->setActive(false);
  if (leagueContent) leagueContent->setActive(true);
  ShowSelected();
}

void LeaderBoardManager::OnCountryBtn() {
  DisableAllSelectedButtons();
  if (leagueContent) leagueContent->setActive(false);
  if (countryContent) countryContent->setActive(true);
  ShowSelected();
}
