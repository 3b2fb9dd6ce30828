// Who owns the finger and the back key, and what panels give back, on the real scenes:
// nothing under an overlay is played, a chain under way is dropped when one opens,
// held panels restore the state they took, power-ups keep their gems, and rewards pay
// once what they showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "economy/score_manager.h"
#include "gameplay/board_moves.h"
#include "services/adverts.h"
#include "services/house_adverts.h"
#include "tests/game/scene_fixture.h"
#include "ui/new_block_ui_controller.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace {

using Cell = std::pair<int, int>;

// A game in play on a board whose only legal chain is the pair of 2s at the foot of
// columns 0 and 1 (every other neighbour differs), with gems enough for power-ups.
struct Overlay : ::testing::Test {
  std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
  std::unique_ptr<scenetest::Game> g;

  void Start(const std::string& ads = "none", int gems = 1000) {
    g.reset();  // one game at a time: the managers' slots are shared
    store->SetInt(keys::totalGems, gems);
    g = std::make_unique<scenetest::Game>(store, true, 7, "", ads);
    g->driver->wait(0.3);
    g->tap("Canvas/menuPanel/PlayButton");
    g->driver->wait(1.0);
    if (auto* house = dynamic_cast<HouseAdverts*>(_Ads::instance->adverts.get())) {
      house->firstAdvertAfter = 0;  // interstitials whenever asked for
      house->minimumGap = 0;
    }
    Lay();
  }
  void Lay() {
    auto cols = g->columns();
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r) cols[c][r]->UpdateNodeCharacteristics(10 + (c + 2 * r) % 5, 0);
    cols[0][0]->UpdateNodeCharacteristics(0, 0);
    cols[1][0]->UpdateNodeCharacteristics(0, 0);
  }
  eng::Vec3 At(Cell cell) { return g->columns()[cell.first][cell.second]->transform().position(); }
  std::vector<int> Board() {
    std::vector<int> ids;
    for (auto& col : g->columns())
      for (NodeController* n : col) ids.push_back(n->baseId);
    return ids;
  }
  double Score() { return ScoreManager::instance->score; }
  int Gems() { return store->GetInt(keys::totalGems, 0); }
  GameStates State() { return GameManager::instance->gameState; }
  UiManager& Ui() { return *UiManager::instance; }
  NewBlockUiController& Panel() { return *ScriptController::instance->newBlockUiController; }
  bool Active(const char* path) {
    eng::GameObject* o = g->world.findPath(path);
    return o && o->activeInHierarchy();
  }
  void Back() {
    g->world.pressBack();
    g->driver->frame();
  }
  // Opens the new-block panel as a new best does, after `wait` seconds.
  void NewBest(float wait) { GameController::instance->StartCoroutine(Ui().ToggleNewBlockUnlocked(true, wait)); }
  // The drag over the pair, released, and the merge's time.
  void DragPair() {
    g->drag({At({0, 0}), At({1, 0})});
    g->driver->wait(0.4);
  }
};

TEST_F(Overlay, NothingUnderAnOverlayIsPlayedAndAChainUnderWayIsDropped) {
  struct Case {
    const char* name;
    std::function<void(Overlay&)> open, close;
  };
  auto toggle = [](void (UiManager::*fn)(bool)) {
    return std::pair<std::function<void(Overlay&)>, std::function<void(Overlay&)>>{
        [fn](Overlay& t) { (t.Ui().*fn)(true); }, [fn](Overlay& t) { (t.Ui().*fn)(false); }};
  };
  auto panel = [](const char* path) {
    return std::pair<std::function<void(Overlay&)>, std::function<void(Overlay&)>>{
        [path](Overlay& t) { t.g->world.findPath(path)->setActive(true); },
        [path](Overlay& t) { t.g->world.findPath(path)->setActive(false); }};
  };
  std::vector<Case> cases;
  auto add = [&](const char* name, auto pair) { cases.push_back({name, pair.first, pair.second}); };
  add("shop", toggle(&UiManager::ToggleShopPanel));
  add("pause", toggle(&UiManager::TogglePausePanel));
  add("settings", toggle(&UiManager::ToggleSettings));
  add("daily gift", toggle(&UiManager::ToggleDailyReward));
  add("leaderboards", toggle(&UiManager::ToggleLeaderBoard));
  add("profile", toggle(&UiManager::ToggleMainProfilePanel));
  add("out of moves", panel("Canvas/levelFailedPanel"));
  cases.push_back({"new-block panel", [](Overlay& t) { t.NewBest(0); },
                   [](Overlay& t) {
                     t.Ui().ToggleNewBlockPanel(false);  // its interstitial, then 20 gems and close
                     t.g->driver->wait(2.1);
                     t.Back();
                     t.g->driver->wait(2.5);
                   }});
  cases.push_back({"interstitial", [](Overlay&) { _Ads::instance->ShowInterstitialAd("InterstitialAd", [] {}); },
                   [](Overlay& t) {
                     t.g->driver->wait(2.1);
                     t.Back();
                   }});
  cases.push_back({"rewarded advert", [](Overlay&) { _Ads::instance->ShowRewardedAd("rewardedVideo", [](bool) {}); },
                   [](Overlay& t) { t.Back(); }});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("house");
    std::vector<int> board = Board();
    double score = Score();

    // A chain held when the overlay opens is dropped, not merged at the release.
    g->drag({At({0, 0}), At({1, 0})}, false);
    ASSERT_EQ(NodeSelectionController::instance->allSelectedNodes.size(), 2u);
    c.open(*this);
    g->driver->frames(2);
    EXPECT_TRUE(NodeSelectionController::instance->allSelectedNodes.empty());
    g->driver->release();
    g->driver->wait(0.4);

    // A drag under it changes nothing.
    DragPair();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Score(), score);

    c.close(*this);
    g->driver->wait(0.2);
    EXPECT_EQ(State(), GameStates::Running);
    EXPECT_EQ(Board(), board) << "the dropped chain stays dropped";
    DragPair();
    EXPECT_GT(Score(), score) << "the same drag merges once it has closed";
    g.reset();
  }
}

// Every panel the stack knows, opened one over the other: back closes exactly the one
// on top, and the board is held while any holding panel is open.
TEST_F(Overlay, BackClosesOnlyTheTopPanelAndHoldingPanelsHoldPlay) {
  Start();
  auto stack = [this] {
    std::vector<std::string> names;
    for (const UiManager::Opened& o : Ui().Stack()) names.push_back(o.panel->name);
    return names;
  };
  auto holds = [](const std::string& name) { return name == "pausePanel" || name == "newBlockUnlockedPanel"; };
  auto held = [&](const std::vector<std::string>& names) { return std::any_of(names.begin(), names.end(), holds); };
  std::vector<std::string> open;
  // Opened on their own below: the end-of-board panels, which take back and stay, and
  // the bomb banner, whose mode excludes the swap's.
  std::vector<std::pair<eng::Ref<eng::GameObject>, bool>> alone;
  for (const eng::Ref<eng::GameObject>& p : Ui().Panels()) {
    if (p->name == "levelFailedPanel" || p->name == "levelCOmpletePanel" || p->name == "bustBlockPanel") {
      alone.push_back({p, p->name == "bustBlockPanel"});
      continue;
    }
    Ui().Open(p, holds(p->name));
    open.push_back(p->name);
    g->driver->frame();
    EXPECT_EQ(stack(), open);
    EXPECT_EQ(State() == GameStates::Loading, held(open)) << p->name;
  }
  ASSERT_EQ(open.size(), 11u);  // with the settings' language list
  ASSERT_EQ(alone.size(), 3u);
  while (!open.empty()) {
    std::string top = open.back();
    SCOPED_TRACE(top);
    if (top == "newBlockUnlockedPanel") g->driver->wait(1.6);  // back is its no-thanks, once offered
    Back();
    if (top == "newBlockUnlockedPanel") g->driver->wait(2.5);  // the 20 gems count up, then it closes
    open.pop_back();
    EXPECT_EQ(stack(), open);
    EXPECT_FALSE(Active(("Canvas/" + top).c_str()));
    EXPECT_EQ(State(), held(open) ? GameStates::Loading : GameStates::Running);
  }
  Back();  // nothing open during play: pause
  EXPECT_EQ(stack(), std::vector<std::string>{"pausePanel"});
  Back();
  EXPECT_TRUE(stack().empty());
  for (const auto& [p, closes] : alone) {
    Ui().Open(p, false);
    Back();
    EXPECT_EQ(stack(), closes ? std::vector<std::string>{} : std::vector<std::string>{p->name});
    Ui().Close(p);
  }
  EXPECT_EQ(State(), GameStates::Running);
}

// A panel or an advert that has just opened ignores taps for a moment: a tap 0.2 s
// after it opens does nothing, one at 0.5 s works.
TEST_F(Overlay, ANewPanelIgnoresTapsForItsFirstMoment) {
  struct Case {
    const char* name;
    std::function<void(Overlay&)> open;
    const char* button;
    std::function<bool(Overlay&)> worked;
  };
  const Case cases[] = {
      {"pause", [](Overlay& t) { t.Ui().TogglePausePanel(true); }, "Canvas/pausePanel/Dialog/ResumeButton",
       [](Overlay& t) { return !t.Active("Canvas/pausePanel"); }},
      {"out of moves", [](Overlay& t) { t.Ui().Open(t.g->world.findPath("Canvas/levelFailedPanel"), false); },
       "Canvas/levelFailedPanel/Dialog/TryAgainButton", [](Overlay& t) { return t.g->world.sceneLoadPending(); }},
      {"shop", [](Overlay& t) { t.Ui().ToggleShopPanel(true); }, "Canvas/shopPanel/Dialog/CloseButton",
       [](Overlay& t) { return !t.Active("Canvas/shopPanel"); }},
      {"rewarded advert", [](Overlay&) { _Ads::instance->ShowRewardedAd("rewardedVideo", [](bool) {}); },
       "HouseAdvert/Shade/Card/CloseButton",
       [](Overlay&) { return _Ads::instance->Showing() == AdvertShowing::none; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("house");
    auto tapNow = [&] {
      eng::GameObject* b = g->world.findPath(c.button);
      ASSERT_TRUE(b && b->activeInHierarchy()) << c.button;
      g->driver->press(eng::UiGeometry::screenRect(*b, g->world.viewport().playArea).center());
      g->driver->frame();
      g->driver->release();
      g->driver->frame();
    };
    c.open(*this);
    g->driver->wait(0.2);
    tapNow();
    EXPECT_FALSE(c.worked(*this)) << "a tap 0.2 s after it opened";
    g->driver->wait(0.27);
    tapNow();
    EXPECT_TRUE(c.worked(*this)) << "a tap 0.5 s after it opened";
    g.reset();
  }
}

// The timed interstitial counts play time only, and never comes in the first 3 s of
// play after Play, a resume or a panel closing.
TEST_F(Overlay, TheTimedAdvertWaitsForThreeSecondsOfPlay) {
  auto advert = [] { return _Ads::instance->Showing() != AdvertShowing::none; };
  struct Case {
    const char* name;
    std::function<void(Overlay&)> open, close;
  };
  const Case cases[] = {
      {"pause panel", [](Overlay& t) { t.Ui().TogglePausePanel(true); },
       [](Overlay& t) { t.Ui().TogglePausePanel(false); }},
      {"shop", [](Overlay& t) { t.Ui().ToggleShopPanel(true); }, [](Overlay& t) { t.Ui().ToggleShopPanel(false); }},
      {"the app in the background", [](Overlay& t) { t.g->world.applicationPause(true); },
       [](Overlay& t) { t.g->world.applicationPause(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("house");
    ASSERT_FLOAT_EQ(TimerAd::instance->delay, 120);
    TimerAd::instance->timer = 2;  // due in two seconds of play
    c.open(*this);
    g->driver->wait(10);  // through its due time
    EXPECT_FALSE(advert());
    EXPECT_FALSE(TimerAd::instance->due()) << "time under a panel is no play time";
    c.close(*this);
    g->driver->wait(2.9);
    EXPECT_FALSE(advert()) << "within 3 s of the resume";
    g->driver->wait(0.3);
    EXPECT_TRUE(advert()) << "after 3 s of play";
    g.reset();
  }

  // Play: nothing in its first 3 s, however due the advert is.
  g = std::make_unique<scenetest::Game>(store, true, 7, "", "house");
  g->driver->wait(0.5);
  g->tap("Canvas/menuPanel/PlayButton");
  g->driver->frames(2);
  if (auto* house = dynamic_cast<HouseAdverts*>(_Ads::instance->adverts.get())) house->firstAdvertAfter = 0;
  ASSERT_TRUE(TimerAd::instance);
  TimerAd::instance->timer = 0.01f;
  g->driver->wait(2.8);
  EXPECT_FALSE(advert()) << "within 3 s of Play";
  g->driver->wait(0.4);
  EXPECT_TRUE(advert());
}

TEST_F(Overlay, AFingerStrayingOntoTheBarKeepsItsChainAndPressesNothing) {
  Start();
  double score = Score();
  g->drag({At({0, 0}), At({1, 0})}, false);
  eng::GameObject* swap = g->world.findPath("Canvas/gameplayPanel/mainUiPanel/SwapButton");
  g->driver->move(eng::UiGeometry::screenRect(*swap, g->world.viewport().playArea).center());
  g->driver->frames(2);
  EXPECT_EQ(NodeSelectionController::instance->allSelectedNodes.size(), 2u);
  g->driver->release();
  g->driver->wait(0.4);
  EXPECT_GT(Score(), score);
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(State(), GameStates::Running);
}

TEST_F(Overlay, NoPressBeforeTheFirstFillHasLanded) {
  store->SetInt(keys::totalGems, 1000);
  g = std::make_unique<scenetest::Game>(store, true);
  g->driver->wait(0.3);
  g->tap("Canvas/menuPanel/PlayButton");
  g->driver->frames(3);  // the new board is dropping
  ASSERT_FALSE(NodeSelectionController::BoardLanded());
  auto cols = g->columns();
  g->driver->pressWorld(cols[0][0]->transform().position());
  g->driver->frames(2);
  EXPECT_TRUE(NodeSelectionController::instance->allSelectedNodes.empty());
  g->driver->release();
  g->driver->wait(1.0);
  EXPECT_TRUE(NodeSelectionController::BoardLanded());
  for (auto& col : g->columns()) EXPECT_EQ(col.size(), 5u);
}

TEST_F(Overlay, PauseInTheSecondBeforeTheNewBlockPanelStaysPause) {
  Start();
  NewBest(1.0f);
  g->driver->wait(0.5);
  g->tap("Canvas/gameplayPanel/mainUiPanel/PauseButton");
  g->driver->wait(1.5);
  EXPECT_EQ(State(), GameStates::Loading);
  EXPECT_TRUE(Active("Canvas/pausePanel"));
  EXPECT_FALSE(Active("Canvas/newBlockUnlockedPanel")) << "never over pause";
  Back();  // resume
  g->driver->frame();
  EXPECT_FALSE(Active("Canvas/pausePanel"));
  EXPECT_TRUE(Active("Canvas/newBlockUnlockedPanel"));
  EXPECT_EQ(State(), GameStates::Loading);
  Ui().ToggleNewBlockPanel(false);
  g->driver->wait(2.5);
  EXPECT_FALSE(Active("Canvas/newBlockUnlockedPanel"));
  EXPECT_EQ(State(), GameStates::Running);
  EXPECT_EQ(Gems(), 1020);
  double score = Score();
  DragPair();
  EXPECT_GT(Score(), score);
}

TEST_F(Overlay, PowerUpsKeepTheirGemsAndTheBar) {
  const char* kBar[] = {"Canvas/gameplayPanel/mainUiPanel/SwapButton", "Canvas/gameplayPanel/mainUiPanel/BombButton",
                        "Canvas/gameplayPanel/mainUiPanel/PauseButton"};
  Start();
  // In the second before a new-block panel: refused, the gems stay.
  NewBest(1.0f);
  g->driver->wait(0.5);
  g->tap("Canvas/gameplayPanel/mainUiPanel/SwapButton");
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(State(), GameStates::Running);
  g->driver->wait(1.0);
  EXPECT_TRUE(Active("Canvas/newBlockUnlockedPanel"));
  Ui().ToggleNewBlockPanel(false);
  g->driver->wait(2.5);
  EXPECT_EQ(State(), GameStates::Running);
  EXPECT_EQ(GameManager::instance->powerUps, PowerUps::none);
  EXPECT_EQ(Gems(), 1020);
  for (const char* b : kBar) EXPECT_TRUE(Active(b)) << b;
  EXPECT_FALSE(Active("Canvas/swappingPanel"));

  // During a merge's flight: refused as well, and the merge completes.
  Lay();
  double score = Score();
  g->drag({At({0, 0}), At({1, 0})});
  ASSERT_TRUE(NodeSelectionController::instance->merging());
  g->tap("Canvas/gameplayPanel/mainUiPanel/SwapButton");
  EXPECT_EQ(Gems(), 1020);
  g->driver->wait(1.0);
  EXPECT_GT(Score(), score);
  for (auto& col : g->columns()) EXPECT_EQ(col.size(), 5u);

  // Bought, then cancelled with back or the banner's cancel: the gems come back and
  // the bar shows again.
  for (auto [button, banner] : {std::pair{"Canvas/gameplayPanel/mainUiPanel/SwapButton", ""},
                                std::pair{"Canvas/gameplayPanel/mainUiPanel/BombButton", ""},
                                std::pair{"Canvas/gameplayPanel/mainUiPanel/SwapButton", "swappingPanel"},
                                std::pair{"Canvas/gameplayPanel/mainUiPanel/BombButton", "bustBlockPanel"}}) {
    SCOPED_TRACE(std::string(button) + " " + banner);
    g->tap(button);
    EXPECT_EQ(State(), GameStates::powerUpState);
    EXPECT_EQ(Gems(), 920);
    if (*banner) {
      g->driver->wait(0.5);
      g->tap(std::string("Canvas/gameplayPanel/") + banner + "/CancelButton");
    } else {
      Back();
    }
    EXPECT_EQ(State(), GameStates::Running);
    EXPECT_EQ(GameManager::instance->powerUps, PowerUps::none);
    EXPECT_EQ(Gems(), 1020);
    for (const char* b : kBar) EXPECT_TRUE(Active(b)) << b;
  }
}

// A mode paid for and left by the app (to the background, or quit) is refunded in the
// store, since the system may end the process before the board goes.
TEST_F(Overlay, APowerUpLeftWithTheAppKeepsItsGems) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "background");
    Start();
    g->tap("Canvas/gameplayPanel/mainUiPanel/SwapButton");
    ASSERT_EQ(State(), GameStates::powerUpState);
    EXPECT_EQ(Gems(), 900);
    if (quit) g->world.applicationQuit();
    else g->world.applicationPause(true);
    EXPECT_EQ(Gems(), 1000);
    EXPECT_EQ(GameManager::instance->powerUps, PowerUps::none);
  }
}

TEST_F(Overlay, BackDuringTheRewardAdvertsPaysExactlyOnce) {
  Start("house");
  // No-thanks: an interstitial covers the panel; back is the advert's.
  NewBest(0);
  g->driver->wait(1.6);
  g->tap("Canvas/newBlockUnlockedPanel/Dialog/NoThanksButton");
  EXPECT_EQ(_Ads::instance->Showing(), AdvertShowing::interstitial);
  EXPECT_FALSE(_Ads::instance->CanClose());
  Back();  // too early to close: nothing, and nothing reaches the panel
  Back();
  EXPECT_EQ(_Ads::instance->Showing(), AdvertShowing::interstitial);
  EXPECT_EQ(Gems(), 1000);
  g->driver->wait(2.1);
  EXPECT_TRUE(_Ads::instance->CanClose());
  Back();
  EXPECT_EQ(_Ads::instance->Showing(), AdvertShowing::none);
  Back();
  g->driver->wait(2.5);
  EXPECT_EQ(Gems(), 1020);
  EXPECT_FALSE(Active("Canvas/newBlockUnlockedPanel"));
  EXPECT_EQ(State(), GameStates::Running);

  // Claim: back before the reward closes the advert and pays nothing; the panel stays.
  NewBest(0);
  g->driver->wait(1.0);
  g->tap("Canvas/newBlockUnlockedPanel/Dialog/ClaimButton");
  EXPECT_EQ(_Ads::instance->Showing(), AdvertShowing::rewarded);
  Back();
  g->driver->wait(0.5);
  EXPECT_EQ(Gems(), 1020);
  // closed early: the game says why nothing came
  EXPECT_TRUE(Active("Canvas/messagePanel"));
  EXPECT_EQ(UiManager::instance->messageText->text, "Watch to the end to get the reward");
  g->driver->wait(2.5);
  EXPECT_FALSE(Active("Canvas/messagePanel"));
  EXPECT_TRUE(Active("Canvas/newBlockUnlockedPanel"));
  EXPECT_TRUE(Panel().meterValue->enabled()) << "the meter swings on";
  EXPECT_EQ(Panel().claimBtnTxtMultiplier->text, std::to_string(5 - Panel().meterValue->GetMeterValue()) + "x");
  EXPECT_EQ(State(), GameStates::Loading);

  // Claimed again and watched through: 20 times the multiplier on the button at the
  // press, however long the advert runs.
  g->driver->wait(0.37);
  std::string shown = Panel().claimBtnTxtMultiplier->text;
  g->tap("Canvas/newBlockUnlockedPanel/Dialog/ClaimButton");
  g->driver->wait(5.1);
  EXPECT_EQ(Panel().claimBtnTxtMultiplier->text, shown) << "the label stops with the meter";
  Back();
  Back();
  g->driver->wait(2.5);
  EXPECT_EQ(Gems(), 1020 + 20 * std::stoi(shown));
  EXPECT_FALSE(Active("Canvas/messagePanel")) << "watched through: nothing to explain";
  EXPECT_FALSE(Active("Canvas/newBlockUnlockedPanel"));
  EXPECT_EQ(State(), GameStates::Running);
}

TEST_F(Overlay, AShopVideoEarlyOnShowsAndPaysOnceOrSaysThereIsNone) {
  for (const char* ads : {"house", "none"}) {
    SCOPED_TRACE(ads);
    store->SetInt(keys::totalGems, 0);
    g.reset();
    g = std::make_unique<scenetest::Game>(store, true, 7, "", ads);
    g->driver->wait(3.0);
    g->tap("Canvas/menuPanel/ShopButton");
    g->tap("Canvas/shopPanel/Dialog/Item0/WatchButton");
    bool house = std::string(ads) == "house";
    EXPECT_EQ(_Ads::instance->Showing(), house ? AdvertShowing::rewarded : AdvertShowing::none);
    EXPECT_EQ(Active("Canvas/messagePanel"), !house);
    if (!house) {
      EXPECT_EQ(UiManager::instance->messageText->text, "No video right now - try again soon");
      g->driver->wait(3.0);
      EXPECT_FALSE(Active("Canvas/messagePanel"));
      EXPECT_EQ(Gems(), 0);
      continue;
    }
    g->tap("Canvas/shopPanel/Dialog/Item0/WatchButton");  // under the advert: its own, not the shop's
    g->driver->wait(5.1);
    Back();
    int paid = Gems();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(_Ads::instance->Showing(), AdvertShowing::none);
    EXPECT_TRUE(Active("Canvas/shopPanel")) << "back closed the advert, not the shop";
    g->driver->wait(1.0);
    EXPECT_EQ(Gems(), paid) << "once";
    g.reset();
  }
}

TEST_F(Overlay, PlayOverAMenuBoardWithNoMoveNeverFreezes) {
  int failed = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    auto s = std::make_shared<eng::MemoryStore>();
    s->SetInt(keys::highestBaseID, 30);
    scenetest::Game game(s, true, seed);
    // the menu board's check comes every half second: press Play across one
    for (int i = 0; i < 18 + static_cast<int>(seed % 30); ++i) game.world.frame();
    eng::GameObject* play = game.world.findPath("Canvas/menuPanel/PlayButton");
    eng::Vec2 at = eng::UiGeometry::screenRect(*play, game.world.viewport().playArea).center();
    game.world.pointerFeed().press(at);
    game.world.frame();
    game.world.pointerFeed().release();
    for (int i = 0; i < 4 * 60; ++i) game.world.frame();
    GameStates st = GameManager::instance->gameState;
    bool panel = game.world.findPath("Canvas/levelFailedPanel")->activeInHierarchy();
    bool playable = st == GameStates::Running && moves::AnyMove(moves::SettledBlocks());
    EXPECT_TRUE(playable || (st == GameStates::LevelFailed && panel))
        << ToString(st) << (panel ? " with" : " without") << " the out-of-moves panel";
    failed += st == GameStates::LevelFailed;
  }
  EXPECT_GT(failed, 0) << "the boards of this setting do run out of moves";
}

}  // namespace
