// Leaderboards, profile, shop, the daily reward and the spin decoration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/color_container.h"
#include "core/keys.h"
#include "economy/economy_manager.h"
#include "meta/daily_reward.h"
#include "meta/decorations.h"
#include "meta/leader_board_manager.h"
#include "meta/profile_manager.h"
#include "meta/shop_controller.h"
#include "services/adverts.h"
#include "tests/support/ref_block.h"
#include "tests/support/scripted_adverts.h"

namespace {

// Gives "?" when the path or its Text is absent, so a text comparison fails with a readable value
// instead of a null access. Where the result goes to std::stoi, the "?" throws and ends the test.
std::string TextAt(eng::GameObject* row, const char* path) {
  eng::GameObject* g = row->find(path);
  return g && g->getComponent<eng::Text>() ? g->getComponent<eng::Text>()->text : "?";
}

struct Boards : ::testing::Test {
  eng::World w{21};
  LeaderBoardManager* lb = nullptr;
  eng::GameObject* panel = nullptr;
  void SetUp() override {
    // Two colours are enough here although the best blocks go up to 75: the tests read labels and
    // counts, not colours.
    w.create("Palette")->addComponent<ColorContainer>()->nodeColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    panel = w.create("leaderBoardPanel");
    // Activation is what opens the boards and draws them, so the panel stays inactive until its
    // references are wired.
    panel->setActive(false);
    lb = panel->addComponent<LeaderBoardManager>();
    // The tests borrow this display block too, to turn a base id into the label expected for it.
    lb->leaderBoardNodeController = MakeRefBlock(panel, "display");
    for (auto* content : {&lb->leagueContent, &lb->countryContent}) *content = panel->createChild("content");
    // Builds the same seven rows for either board. The child names matter, since the rows' parts
    // are looked up by path, and items and names are filled in step so that index i means the same
    // row in both.
    auto rows = [&](eng::GameObject* content, std::vector<eng::Ref<eng::GameObject>>& out, std::vector<std::string>& names) {
      for (int i = 0; i < 7; ++i) {
        eng::GameObject* row = content->createChild("row");
        row->addComponent<eng::Image>();
        row->createChild("AvatarBG")->createChild("Avatar")->addComponent<eng::Image>();
        row->createChild("Name")->addComponent<eng::Text>();
        row->createChild("TotalBlock No")->addComponent<eng::Text>();
        eng::GameObject* badge = row->createChild("Highest Block");
        badge->addComponent<eng::Image>();
        badge->createChild("Text")->addComponent<eng::Text>();
        out.emplace_back(row);
        names.push_back("Player" + std::to_string(i));
      }
    };
    rows(lb->leagueContent.get(), lb->leagueItems, lb->leaguePlayerNames);
    rows(lb->countryContent.get(), lb->countryItems, lb->countryPlayerNames);
    lb->leagueRankText = panel->createChild("leagueRank")->addComponent<eng::Text>();
    lb->countryRankText = panel->createChild("countryRank")->addComponent<eng::Text>();
  }
};

// A block label ("16", "131K", "2aa") as a number that orders like the block's value.
double LabelOrder(const std::string& label) {
  // The position in this list is the size rank: "" is 0, K is 1, S is 7. The two-letter suffixes
  // carry on from there, so "aa" is 8 and "ab" is 9.
  static const std::vector<std::string> suffixes{"", "K", "M", "B", "T", "Q", "Qu", "S"};
  size_t digits = 0;
  while (digits < label.size() && std::isdigit(static_cast<unsigned char>(label[digits]))) ++digits;
  std::string suffix = label.substr(digits);
  double rank = -1;
  for (size_t i = 0; i < suffixes.size(); ++i)
    if (suffixes[i] == suffix) rank = static_cast<double>(i);
  // "Qu" also has two letters but was already found in the list, so its rank is not below zero and
  // it does not get here.
  if (rank < 0 && suffix.size() == 2)
    rank = static_cast<double>(suffixes.size()) + (suffix[0] - 'a') * 26 + (suffix[1] - 'a');
  // An unknown suffix or a label without digits is reported with its text, so it cannot pass as
  // merely a small value.
  EXPECT_TRUE(digits > 0 && rank >= 0) << label;
  // The suffix outweighs the digits as long as these stay below 1000: "16" gives 16, "131K" gives
  // 1131 and "2aa" gives 8002.
  return rank * 1000 + std::stod(label.substr(0, digits));
}

TEST_F(Boards, EveryRowReadsInOrderFromTheTopForAnyBestBlock) {
  // best counts from 1, so it stands for 2^best: 4 is 16, with 8 and 4 below it. 2^75 is about
  // 37.8 with suffix S and reads "37S", so labels are cut, not rounded. A best of 0 still shows
  // the smallest block, 2.
  struct Case { int best; const char* you; const char* below1; const char* below2; } cases[] = {
      {0, "2", "2", "2"},  // nothing below the smallest block
      {4, "16", "8", "4"},
      {75, "37S", "18S", "9S"},
  };
  for (const Case& c : cases) {
    w.store().SetInt(keys::highestBaseID, c.best);
    std::set<std::string> ranks;
    // The boards are drawn at random, so many openings are checked for each best block; a single
    // one could satisfy the ranges by luck.
    for (int opening = 0; opening < 40; ++opening) {
      panel->setActive(true);
      for (auto* items : {&lb->leagueItems, &lb->countryItems}) {
        auto& rows = *items;
        bool league = items == &lb->leagueItems;
        EXPECT_EQ(TextAt(rows[3].get(), "Name"), "YOU");
        EXPECT_EQ(TextAt(rows[3].get(), "Highest Block/Text"), c.you);
        EXPECT_EQ(TextAt(rows[4].get(), "Highest Block/Text"), c.below1);
        EXPECT_EQ(TextAt(rows[5].get(), "Highest Block/Text"), c.below2);
        // Still 1.03 after forty openings, so the highlight has to set the scale and not multiply
        // the one left from last time.
        EXPECT_FLOAT_EQ(rows[3]->transform().localScale.x, 1.03f);
        // the rows above hold higher blocks: 2^(H+4) and up on the league board, 2^(H+1) on the country board
        lb->leaderBoardNodeController->UpdateMenuNodeCharacteristic(c.best + (league ? 3 : 0));
        // The display block has just been set to the lowest value allowed above the player. For a
        // best of 4 that is base id 7, or 256, on the league board and base id 4, or 32, on the
        // country board. Row 2 is the nearest row above, so it has the smallest of the higher
        // blocks.
        EXPECT_GE(LabelOrder(TextAt(rows[2].get(), "Highest Block/Text")),
                  LabelOrder(lb->leaderBoardNodeController->valueText->text));
        int top = std::stoi(TextAt(rows[0].get(), "TotalBlock No"));
        EXPECT_TRUE(league ? top >= 6 && top <= 9 : top >= 3 && top <= 5) << top;
        for (size_t i = 0; i < rows.size(); ++i) {
          int count = std::stoi(TextAt(rows[i].get(), "TotalBlock No"));
          // The counts fall by one per row and stop at zero: a top of 3 reads 3, 2, 1, 0, 0, 0, 0.
          EXPECT_EQ(count, std::max(0, top - static_cast<int>(i))) << c.best << " row " << i;
          if (i == 0) continue;
          double above = LabelOrder(TextAt(rows[i - 1].get(), "Highest Block/Text"));
          double here = LabelOrder(TextAt(rows[i].get(), "Highest Block/Text"));
          // With a best of 0 the player's row and those under it all show 2, so equal neighbours
          // are allowed from row 3 down. In the other cases each row must be strictly smaller than
          // the one above.
          if (c.best > 0 || i < 3) EXPECT_LT(here, above) << c.best << " row " << i;
          else EXPECT_LE(here, above) << c.best << " row " << i;
        }
      }
      int league = std::stoi(lb->leagueRankText->text), country = std::stoi(lb->countryRankText->text);
      // The two ranges do not overlap, so ranks written to the wrong board's text would fail as
      // well.
      EXPECT_GE(league, 8200);
      EXPECT_LE(league, 12999);
      EXPECT_GE(country, 29200);
      EXPECT_LE(country, 32999);
      ranks.insert(lb->leagueRankText->text);
      // Closing is part of the loop: without it the next setActive(true) would change nothing and
      // no new board would be drawn.
      panel->setActive(false);
    }
    EXPECT_GT(ranks.size(), 1u);  // each opening draws anew
  }
}

TEST_F(Boards, EachOpeningShowsTheLeagueBoardUnderItsHighlightedTab) {
  eng::GameObject* leagueTab = panel->createChild("LeagueTab");
  eng::GameObject* countryTab = panel->createChild("CountryTab");
  // The order follows the boards, league at 0 and country at 1, and shown() relies on it.
  lb->btnSelectionImgs = {leagueTab->createChild("SelectionImage"), countryTab->createChild("SelectionImage")};
  // Checks that exactly one board is visible and that its highlight agrees, then names it. The
  // callers compare the text with EXPECT_STREQ, because comparing the pointers would not compare
  // the words.
  auto shown = [&] {
    bool league = lb->leagueContent->activeSelf(), country = lb->countryContent->activeSelf();
    bool lm = lb->btnSelectionImgs[0]->activeSelf(), cm = lb->btnSelectionImgs[1]->activeSelf();
    EXPECT_NE(league, country);
    EXPECT_EQ(league, lm);  // the highlight always names the board shown
    EXPECT_EQ(country, cm);
    return league ? "league" : "country";
  };
  for (int opening = 0; opening < 3; ++opening) {
    panel->setActive(true);
    EXPECT_STREQ(shown(), "league");
    // The handler is called directly, with no pointer event to select the tab, so the selection is
    // set by hand first.
    w.ui().setSelected(countryTab);
    lb->OnCountryBtn();
    EXPECT_STREQ(shown(), "country");
    // The first opening ends on the country board and the second ends back on the league board.
    // The openings that follow must start on the league board after either ending.
    if (opening == 1) {
      w.ui().setSelected(leagueTab);
      lb->OnLeagueBtn();
      EXPECT_STREQ(shown(), "league");
    }
    panel->setActive(false);
  }
}

// A profile with its texts, a name field of 12 characters and three avatars.
struct ProfileFixture {
  // Held by reference, so the world must outlive the fixture. This also lets several fixtures in
  // turn use one world and its store, as successive loads of the profile do.
  eng::World& w;
  ProfileManager* pm = nullptr;
  explicit ProfileFixture(eng::World& world) : w(world) {
    eng::GameObject* p = w.create("profile");
    // Inactive while it is being wired, so start-up code does not run on missing references. The
    // activation and the single frame at the end then let the profile load from the store.
    p->setActive(false);
    pm = p->addComponent<ProfileManager>();
    pm->currentUserName = p->createChild("name")->addComponent<eng::Text>();
    pm->namePlaceHolder = p->createChild("placeholder")->addComponent<eng::Text>();
    pm->nameField = p->createChild("typed")->addComponent<eng::Text>();
    pm->nameInput = p->createChild("field")->addComponent<eng::InputField>();
    // Shorter than some stored names on purpose, so that a save of an untouched field can be told
    // apart from a save of what the field was able to hold.
    pm->nameInput->characterLimit = 12;
    pm->nameNotice = p->createChild("notice")->addComponent<eng::Text>();
    pm->currentAvatar = p->createChild("shownAvatar");
    pm->currentAvatar->addComponent<eng::Image>();
    pm->countryRank = p->createChild("cr")->addComponent<eng::Text>();
    pm->globalRank = p->createChild("gr")->addComponent<eng::Text>();
    // Avatars, background colours and sprites are parallel lists: entry i of each belongs to the
    // same avatar, and i is also the number stored for it.
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* a = p->createChild("avatar");
      a->addComponent<eng::Image>();
      a->createChild("MainAvatar Image")->addComponent<eng::Image>();
      a->createChild("MainAvatar Selection")->setActive(false);
      pm->allAvatars.emplace_back(a);
      pm->avatarBgColors.push_back({0.1f * i, 0, 0, 1});
      auto sprite = std::make_shared<eng::SpriteData>();
      sprite->name = "face" + std::to_string(i);
      pm->avatarSprites.push_back(sprite);
    }
    p->setActive(true);
    w.frame();
  }
  // OnAvatarClick takes no argument, so the clicked avatar has to be the selected object before
  // the call.
  void pick(int i) {
    w.ui().setSelected(pm->allAvatars[static_cast<size_t>(i)].get());
    pm->OnAvatarClick();
  }
  // Gives -1 when no avatar is marked. If several were marked it would give the highest, so a mark
  // left behind on a later avatar shows up.
  int marked() const {
    int m = -1;
    for (size_t i = 0; i < pm->allAvatars.size(); ++i)
      if (pm->allAvatars[i]->find("MainAvatar Selection")->activeSelf()) m = static_cast<int>(i);
    return m;
  }
  std::string shownAvatar() const { return pm->currentAvatar->getComponent<eng::Image>()->sprite->name; }
};

TEST(Profile, NamesRanksAndAvatars) {
  eng::World w(4);
  ProfileFixture f(w);
  ProfileManager* pm = f.pm;
  // With nothing stored, both texts fall back to the default "ooo".
  EXPECT_EQ(pm->currentUserName->text, "ooo");
  EXPECT_EQ(pm->namePlaceHolder->text, "ooo");
  int cr = std::stoi(pm->countryRank->text);
  EXPECT_TRUE(cr >= 29200 && cr <= 32999);
  EXPECT_EQ(pm->allAvatars[2]->getComponent<eng::Image>()->color, pm->avatarBgColors[2]);
  EXPECT_EQ(f.marked(), 0);  // nothing stored: the first avatar
  EXPECT_EQ(f.shownAvatar(), "face0");
  // Avatar 1 is picked twice before 2, so a repeated pick must not upset the scale. Afterwards 1
  // is back at normal size and the enlargement to 1.3 has moved to 2.
  for (int pick : {1, 1, 2}) f.pick(pick);
  EXPECT_FLOAT_EQ(pm->allAvatars[1]->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(pm->allAvatars[2]->transform().localScale.x, 1.3f);
  EXPECT_EQ(f.marked(), 2);
}

// An emoji typed into the name changes nothing and says why for a moment.
TEST(Profile, AnEmojiInTheNameIsRefusedWithANotice) {
  eng::World w(4);
  ProfileFixture f(w);
  ProfileManager* pm = f.pm;
  pm->OpenNameEdit();
  eng::GameObject* notice = &pm->nameNotice->gameObject();
  EXPECT_FALSE(notice->activeSelf());
  const std::string before = pm->nameInput->text;
  // The text is two plain letters followed by the four UTF-8 bytes of one emoji. The insert is
  // refused as a whole, so not even "Bo" gets in.
  pm->nameInput->insert("Bo\xf0\x9f\x98\x80");
  EXPECT_EQ(pm->nameInput->text, before);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(pm->nameNotice->text, "Emoji can't go in a name");
  // 100 frames are about 1.67 s and the notice is still up. The 60 after them bring it to about
  // 2.67 s, by which time it must be gone.
  for (int i = 0; i < 100; ++i) w.frame(1.0 / 60);
  EXPECT_TRUE(notice->activeSelf());
  for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
  EXPECT_FALSE(notice->activeSelf());  // gone after a moment
  // The refusal leaves the field usable: ordinary text is accepted afterwards.
  pm->nameInput->insert("x");
  EXPECT_EQ(pm->nameInput->text, before + "x");
}

TEST(Profile, SaveKeepsWhatThePlayerMeant) {
  const std::string longName(5000, 'n');
  // nullptr and "" are different cases: the first leaves the field alone, the second empties it.
  // Empty and blank entries keep the stored name, while spaces around a real name are saved as
  // typed.
  struct Case {
    const char* stored;  // nullptr: none yet
    const char* typed;   // nullptr: the field left as it opened
    std::string saved;
  } cases[] = {
      {"Guest123", nullptr, "Guest123"},
      {"Guest123", "", "Guest123"},
      {"Guest123", "   ", "Guest123"},
      {"Guest123", "\xe3\x80\x80\xe2\x80\x8b", "Guest123"},  // an ideographic space and a zero-width space
      {"Guest123", "Zo\xc3\xab", "Zo\xc3\xab"},
      {"Guest123", " Ana ", " Ana "},
      {nullptr, nullptr, "ooo"},  // the shown default is not stored as a name
      {longName.c_str(), nullptr, longName},  // the field holds only 12 characters of it
  };
  for (const Case& c : cases) {
    // A fresh world for each case gives an empty store, so no name is carried over from the case
    // before.
    eng::World w(4);
    if (c.stored) w.store().SetString(keys::currentUserName, c.stored);
    ProfileFixture f(w);
    f.pm->OpenNameEdit();
    // The field opens with at most 12 characters: "Guest123" has 8 and is whole, while the 5000
    // letters are cut to 12.
    EXPECT_EQ(f.pm->nameInput->text, std::string(c.stored ? c.stored : "ooo").substr(0, 12));
    EXPECT_EQ(f.pm->nameField->text, f.pm->nameInput->text);
    if (c.typed) f.pm->nameInput->setText(c.typed);
    // Saving the untouched field must not write its 12 characters over the longer stored name.
    f.pm->SaveSettings();
    EXPECT_EQ(w.store().GetString(keys::currentUserName, "ooo"), c.saved) << (c.typed ? c.typed : "(untouched)");
    EXPECT_EQ(f.pm->currentUserName->text, c.saved);
    EXPECT_EQ(f.pm->namePlaceHolder->text, c.saved);
    // GetString with a default cannot tell a stored "ooo" from a missing key, so the key itself is
    // checked as well.
    EXPECT_EQ(w.store().HasKey(keys::currentUserName), c.stored != nullptr);
  }
}

TEST(Profile, ThePickedAvatarIsStoredAndShownNextTime) {
  eng::World w(4);
  {
    ProfileFixture f(w);
    f.pm->OpenNameEdit();
    f.pick(2);
    f.pm->SaveSettings();
    // The default of -1 is no avatar's index, so a save that wrote nothing would fail.
    EXPECT_EQ(w.store().GetInt(keys::currentAvatar, -1), 2);
    EXPECT_EQ(f.shownAvatar(), "face2");
    f.pm->OpenNameEdit();
    f.pick(1);  // picked, then the edit is left without saving
  }
  {
    ProfileFixture f(w);  // the next load of the profile
    EXPECT_EQ(f.marked(), 2);
    EXPECT_EQ(f.shownAvatar(), "face2");
    f.pm->OpenNameEdit();
    // The unsaved pick of avatar 1 left no trace: opening the edit again still marks the stored
    // one.
    EXPECT_EQ(f.marked(), 2);
  }
  // With three avatars the valid numbers are 0 to 2, so 3 is the first one past the end. The
  // out-of-range values must all fall back to avatar 0, for the mark as well as for the shown
  // picture.
  for (int stored : {0, -1, 3, std::numeric_limits<int>::min()}) {  // 0 as stored files hold it; others out of range
    w.store().SetInt(keys::currentAvatar, stored);
    ProfileFixture f(w);
    EXPECT_EQ(f.marked(), 0) << stored;
    EXPECT_EQ(f.shownAvatar(), "face0") << stored;
  }
}

// A shop with three price labels over scripted adverts that have a rewarded advert.
struct Shop : ::testing::Test {
  eng::World w;
  ScriptedAdverts* net = nullptr;
  ShopController* shop = nullptr;
  eng::GameObject* s = nullptr;
  void SetUp() override {
    // The instance is static and outlives a test, so it is cleared before the set-up and again in
    // TearDown. Otherwise one test could see the adverts object of another.
    _Ads::instance.reset();
    w.create("economy")->addComponent<EconomyManager>();
    eng::GameObject* adsObj = w.create("ads");
    // The object is switched on after adverts has been assigned, so that _Ads starts with the
    // scripted network already in place.
    adsObj->setActive(false);
    net = adsObj->addComponent<ScriptedAdverts>();
    net->rewarded = true;
    adsObj->addComponent<_Ads>()->adverts = net;
    adsObj->setActive(true);
    s = w.create("shop");
    shop = s->addComponent<ShopController>();
    shop->gemsText = s->createChild("gems")->addComponent<eng::Text>();
    for (int i = 0; i < 3; ++i) shop->itemPricesTxts.emplace_back(s->createChild("price")->addComponent<eng::Text>());
  }
  void TearDown() override { _Ads::instance.reset(); }
};

TEST_F(Shop, GemsOnlyForAWatchedAdvertAndPricesInRupees) {
  // The prices are set before the first frame because the labels are written then. videosToWatch
  // stays empty, so all three items show a price.
  shop->itemPrices = {100, 1500, 0};
  w.frame();
  EXPECT_EQ(shop->itemPricesTxts[0]->text, "Rs. 100.00");
  EXPECT_EQ(shop->itemPricesTxts[1]->text, "Rs. 1,500.00");
  EXPECT_EQ(shop->itemPricesTxts[2]->text, "Rs. 0.00");
  EXPECT_EQ(shop->gemsText->text, "0");

  // The call itself pays nothing. The gems depend on how the advert is closed, which the test
  // decides through closeRewarded.
  shop->AddGemsThroughReward(50);
  net->closeRewarded(false);  // closed early
  EXPECT_EQ(w.store().GetInt(keys::totalGems), 0);
  shop->AddGemsThroughReward(50);
  net->closeRewarded(true);
  EXPECT_EQ(w.store().GetInt(keys::totalGems), 50);
  EXPECT_EQ(shop->gemsText->text, "50");
  // With no advert ready there is nothing to close, and the request must leave the gems at 50.
  net->rewarded = false;
  shop->AddGemsThroughReward(50);
  EXPECT_EQ(w.store().GetInt(keys::totalGems), 50);
}

TEST_F(Shop, VideoItemsNameTheirVideosAndPayWhenTheLastIsWatched) {
  shop->itemPrices = {0, 0, 99};
  shop->rewardToGive = {50, 150, 300};
  // This list may be shorter than the prices: an item beyond its end is not a video item.
  shop->videosToWatch = {1, 2};  // the third item keeps a price
  w.frame();
  auto label = [&](int i) { return shop->itemPricesTxts[static_cast<size_t>(i)]->text; };
  auto gems = [&] { return w.store().GetInt(keys::totalGems); };
  EXPECT_EQ(label(0), "1 VIDEO");
  EXPECT_EQ(label(1), "2 VIDEOS");
  EXPECT_EQ(label(2), "Rs. 99.00");

  // The rows run in order on one shop, and each gives the total after its step. Item 1 needs two
  // videos: the first pays nothing, the early close leaves it at 1 of 2, item 0 pays its own 50,
  // and the second full video adds 150 to make 200.
  struct Watch { int item; bool earned; int gems; const char* label; } watches[] = {
      {1, true, 0, "1 OF 2 WATCHED"},
      {1, false, 0, "1 OF 2 WATCHED"},  // closed early: no progress
      {0, true, 50, "1 OF 2 WATCHED"},  // another item's video does not count towards it
      {1, true, 200, "2 VIDEOS"},       // the last video pays and starts the item again
      {2, true, 200, "2 VIDEOS"},       // a priced item is not sold for videos
  };
  for (const Watch& v : watches) {
    int shows = net->rewardedShows;
    shop->WatchVideoForItem(v.item);
    // Closes an advert only if this step opened one. The priced item opens none, so there is no
    // callback to answer.
    if (net->rewardedShows > shows) net->closeRewarded(v.earned);
    EXPECT_EQ(gems(), v.gems) << v.item;
    EXPECT_EQ(label(1), v.label) << v.item;
  }
  EXPECT_EQ(shop->gemsText->text, "200");
  net->rewarded = false;  // no inventory: nothing moves
  shop->WatchVideoForItem(1);
  // The count went back to zero when the item paid, and a request without an advert does not raise
  // it.
  EXPECT_EQ(shop->VideosWatched(1), 0);
  EXPECT_EQ(gems(), 200);
}

struct FixedDay : DayClock {
  // The starting day is arbitrary; what counts is the distance between the days the tests set.
  int64_t day = 20000;
  int64_t Today() override { return day; }
};

// The daily gift's panel with its seven tiles, on a clock the test sets.
struct DailyReward : ::testing::Test {
  eng::World w;
  eng::GameObject* p = nullptr;
  DailyRewardController* daily = nullptr;
  // Shared with the controller, so a test moves the controller's day by changing this object.
  std::shared_ptr<FixedDay> clock = std::make_shared<FixedDay>();
  void SetUp() override {
    w.create("economy")->addComponent<EconomyManager>();
    p = w.create("dailyRewardPanel");
    p->setActive(false);
    daily = p->addComponent<DailyRewardController>();
    daily->clock = clock;
    // The tiles are looked up by index, so tile i shows day i + 1 of the week.
    for (int i = 0; i < DailyRewardController::kDays; ++i) {
      eng::GameObject* tile = p->createChild("Day");
      tile->createChild("Done");
      tile->createChild("Today");
      daily->dayTiles[static_cast<size_t>(i)] = tile;
    }
    daily->claimButton = p->createChild("ClaimButton")->addComponent<eng::Button>();
    daily->claimText = p->createChild("ClaimText")->addComponent<eng::Text>();
  }
};

TEST_F(DailyReward, OncePerDayStreaksAndAClockSetBack) {
  p->setActive(true);
  auto gems = [&] { return w.store().GetInt(keys::totalGems); };

  // The steps build on one another. 20000 to 20002 pay days one to three, the clock set back pays
  // nothing, and 20002 has already been claimed. 20004 skips 20003, so the streak restarts. payDay
  // is read only when claimable is true.
  struct Step { int64_t day; bool claimable; int payDay; } steps[] = {
      {20000, true, 1}, {20000, false, 1}, {20001, true, 2}, {20002, true, 3},
      {19990, false, 0},  // clock set back: nothing, however far
      {20002, false, 3}, {20004, true, 1},  // a missed day starts again at day one
  };
  int expected = 0;
  for (const Step& s : steps) {
    clock->day = s.day;
    EXPECT_EQ(daily->CanClaim(), s.claimable) << s.day;
    // Claim is called even when nothing can be claimed, to show that it refuses by itself and does
    // not rely on the disabled button.
    daily->Claim();
    // payDay counts from 1 and the rewards from 0, hence the subtraction.
    if (s.claimable) expected += daily->rewards[s.payDay - 1];
    EXPECT_EQ(gems(), expected) << s.day;
    EXPECT_FALSE(daily->CanClaim()) << s.day;
    EXPECT_FALSE(daily->claimButton->interactable);
  }
  // a full week rolls over to day one
  for (int64_t d = 20005; d < 20011; ++d) {
    // The claim on 20004 was day one, so the six days 20005 to 20010 bring the streak to 7. On
    // 20011 the next claim is day one again.
    clock->day = d;
    daily->Claim();
  }
  EXPECT_EQ(w.store().GetInt(keys::dailyStreak), 7);
  clock->day = 20011;
  EXPECT_EQ(daily->DayToClaim(), 1);
  EXPECT_EQ(eng::dayNumber(1970, 1, 1), 0);
  EXPECT_EQ(eng::dayNumber(2026, 12, 22), 20809);
}

TEST_F(DailyReward, AClockSeenAheadWithoutAClaimLeavesNoLock) {
  // Draws the week as seven characters: x for a claimed day, o for the one open today and a dot
  // for the rest. A tile with both marks would read x.
  auto ticks = [&] {
    std::string t;
    for (auto& tile : daily->dayTiles)
      t += tile->find("Done")->activeSelf() ? 'x' : tile->find("Today")->activeSelf() ? 'o' : '.';
    return t;
  };
  // The clock is set before the panel opens, because the tiles are refreshed on opening. The panel
  // closes again so that the next call is a new opening.
  auto open = [&](int64_t day) {
    clock->day = day;
    p->setActive(true);
    std::string t = ticks();
    p->setActive(false);
    return t;
  };
  for (int64_t d = 20000; d < 20002; ++d) {
    // The panel is still closed here: claiming works from the store and the clock and does not
    // need it open.
    clock->day = d;
    daily->Claim();  // days one and two
  }
  EXPECT_EQ(open(20001), "xx.....");
  EXPECT_EQ(daily->claimText->text, "Claimed");
  // Looking at the panel on a later day must not store that day. If it did, the real day 20002
  // would count as past in the next check.
  EXPECT_EQ(open(20005), "o......");  // three days ahead: a missed day would start again
  EXPECT_EQ(open(20002), "xxo....");  // set right: today is open and the streak goes on
  EXPECT_TRUE(daily->claimButton->interactable);
  EXPECT_EQ(daily->claimText->text, "Claim " + std::to_string(daily->rewards[2]));
  clock->day = 20002;
  daily->Claim();
  EXPECT_EQ(w.store().GetInt(keys::dailyStreak), 3);
  // a claim made on a clock set ahead does lock until that day has passed
  clock->day = 20006;
  // 20006 is four days after the last claim, so it restarts the streak at day one. Back on 20003
  // that tile stays ticked and the button is off, and 20007 offers day two.
  daily->Claim();
  EXPECT_EQ(open(20003), "x......");
  EXPECT_FALSE(daily->claimButton->interactable);
  EXPECT_EQ(open(20007), "xo.....");
}

TEST(RotateSample, TurnsOnceWithZZeroedAndRestored) {
  // A duration of zero has to end at the same angles as a full second.
  for (float duration : {1.f, 0.f}) {
    eng::World w(2);
    eng::GameObject* g = w.create("deco");
    g->transform().localEulerAngles = {10, 20, 30};
    g->setActive(false);
    auto* r = g->addComponent<RotateSample>();
    r->StopAllCoroutines();
    g->setActive(true);  // starts a one-second turn
    // Activation has started a turn of its own. It is stopped so that only the turn with the
    // tested duration moves the object.
    r->StopAllCoroutines();
    r->StartCoroutine(r->RotateTo(duration));
    for (int i = 0; i < 20; ++i) w.frame();
    // With a zero duration the turn is already over by now and z is restored, so the zeroed z can
    // be seen only in the longer case.
    if (duration > 0) {
      EXPECT_FLOAT_EQ(g->transform().localEulerAngles.z, 0);
    }
    for (int i = 0; i < 80; ++i) w.frame();
    // The start of 20 plus a full turn of 360. The angle is kept as 380 and not wrapped back to
    // 20, which shows that exactly one turn was made.
    EXPECT_FLOAT_EQ(g->transform().localEulerAngles.y, 380);
    EXPECT_FLOAT_EQ(g->transform().localEulerAngles.z, 30);
  }
}

}  // namespace
