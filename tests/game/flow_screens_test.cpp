// Level flow, scene loading, the screen manager's switches and the analytics events.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/level_manager.h"
#include "board/node_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/haptic_controller.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "services/analytics_client.h"
#include "services/analytics_controller.h"
#include "tests/store/temp_dir.h"
#include "ui/dont_reload.h"
#include "ui/level_controller.h"
#include "ui/scene_loader.h"
#include "ui/ui_manager.h"

namespace {

// A file that is missing or cannot be opened gives an empty list, because getline fails on the
// first read. Callers assert the line count before they index.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts matching lines, not matches: a line that holds the text twice still adds one, since the
// comparison yields 0 or 1.
int LogCount(const eng::World& w, const std::string& part) {
  int n = 0;
  for (const std::string& line : w.logLines()) n += line.find(part) != std::string::npos;
  return n;
}

// Notes the game state whenever a haptic pulse or a sound reaches the platform.
struct StateAtSound : eng::AudioOutput {
  std::vector<GameStates> seen;
  // Reads the state through GameManager::instance, so a GameManager must exist before a sound
  // plays.
  void play(eng::AudioSource&) override { seen.push_back(GameManager::instance->gameState); }
  void stop(eng::AudioSource&) override {}
  bool isPlaying(const eng::AudioSource&) const override { return false; }
  void setMuted(bool) override {}
};
struct Links : eng::Platform {
  std::string folder;              // the data folder
  std::vector<std::string> opened;
  std::vector<GameStates> pulses;  // the game state at each haptic pulse
  // Returning true tells the caller that the link opened, while the test only keeps the address,
  // in call order.
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::string dataFolder() const override { return folder; }
  bool canVibrate() const override { return true; }
  void vibrate(eng::HapticKind) override { pulses.push_back(GameManager::instance->gameState); }
};
// Any component of the board, to own the routines the board starts.
struct Owner : eng::Component {};

// The screen manager with every panel, and the managers its feedback goes through.
struct FlowScreens : ::testing::Test {
  eng::World w{3};
  GameManager* gm = nullptr;
  HapticController* haptic = nullptr;
  AudioManager* audio = nullptr;
  UiManager* ui = nullptr;
  StateAtSound sounds;
  Links links;

  void SetUp() override {
    // The fakes go in before any object is created, so the components built below find them in
    // place.
    w.setAudio(&sounds);
    w.setPlatform(&links);
    // Scenes 0 and 1 are registered empty, so a scene change has a target but adds no objects that
    // could disturb the checks.
    w.registerScene(0, [](eng::World&) {});
    w.registerScene(1, [](eng::World&) {});
    eng::GameObject* root = w.create("Persistent");
    gm = root->createChild("GameManager")->addComponent<GameManager>();
    gm->gameState = GameStates::Running;
    haptic = root->createChild("Haptics")->addComponent<HapticController>();
    eng::GameObject* audioObj = root->createChild("AudioManager");
    // The object stays inactive while its component is added and its sound list filled. It is
    // switched on only when the list is complete, so activation never meets an empty list.
    audioObj->setActive(false);
    audio = audioObj->addComponent<AudioManager>();
    Sound click;
    click.name = click.clip = "uiclick";
    audio->sounds.push_back(click);
    audioObj->setActive(true);
    eng::GameObject* canvas = root->createChild("Canvas");
    ui = canvas->addComponent<UiManager>();
    // Walks pointers to members, so each panel field gets an object of its own, and all of them
    // start hidden. A panel added to UiManager needs an entry here if a test is to use it.
    for (auto field : {&UiManager::pausePanel, &UiManager::menuPanel, &UiManager::mainUiPanel,
                       &UiManager::gameplayPanel, &UiManager::levelCOmpletePanel, &UiManager::shopPanel,
                       &UiManager::settingsPanel, &UiManager::dailyRewardPanel, &UiManager::swappingPanel,
                       &UiManager::bustBlockPanel, &UiManager::newBlockUnlockedPanel,
                       &UiManager::mainprofilePanel, &UiManager::profileEditPanel, &UiManager::leaderBoardPanel}) {
      eng::GameObject* panel = canvas->createChild("panel");
      panel->setActive(false);
      ui->*field = panel;
    }
    // The starting picture has the menu and the in-game bar visible. The toggle test depends on
    // the bar being on, as it expects it hidden only under the panels that hide it.
    ui->menuPanel->setActive(true);
    ui->mainUiPanel->setActive(true);
  }

  // soundsObjects[0] belongs to the single click sound added in SetUp. The count keeps growing
  // through a test, so callers compare it before and after an action.
  int Clicks() { return audio->soundsObjects[0]->getComponent<eng::AudioSource>()->playCount; }
};

// Each row is switched on and then off, so a case leaves the screens and the game state as it
// found them and the next row starts from the same picture.
TEST_F(FlowScreens, PanelSwitchesGiveTheirFeedback) {
  using Toggle = void (UiManager::*)(bool);
  struct ToggleCase {
    const char* name;
    Toggle toggle;
    eng::Ref<eng::GameObject> UiManager::*panel;
    int pulses;       // haptic pulses per switch
    bool hidesMainUi;  // the in-game bar is hidden while the panel shows
    bool holdsBoard;   // the board is in Loading while the panel shows
  };
  const ToggleCase cases[] = {
      {"settings", &UiManager::ToggleSettings, &UiManager::settingsPanel, 1, false, false},
      {"shop", &UiManager::ToggleShopPanel, &UiManager::shopPanel, 1, false, false},
      {"leaderboard", &UiManager::ToggleLeaderBoard, &UiManager::leaderBoardPanel, 1, false, false},
      {"profile", &UiManager::ToggleMainProfilePanel, &UiManager::mainprofilePanel, 1, false, false},
      {"profile edit", &UiManager::ToggleProfileEditPanel, &UiManager::profileEditPanel, 1, false, false},
      {"daily reward", &UiManager::ToggleDailyReward, &UiManager::dailyRewardPanel, 1, false, false},
      {"swap", &UiManager::ToggleSwappingPanel, &UiManager::swappingPanel, 0, true, false},
      {"bomb", &UiManager::ToggleBustBlockPanel, &UiManager::bustBlockPanel, 0, true, false},
      {"pause", &UiManager::TogglePausePanel, &UiManager::pausePanel, 1, false, true},
  };
  UiManager& screens = *ui;
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool on : {true, false}) {
      // Both counters run on across the rows, so only the difference belongs to this switch. The
      // recorded states are cleared instead, as each entry is compared with this switch's expected
      // state.
      int pulsesBefore = haptic->pulseCount, clicksBefore = Clicks();
      links.pulses.clear();
      sounds.seen.clear();
      (screens.*c.toggle)(on);
      EXPECT_EQ((screens.*c.panel)->activeSelf(), on);
      // For swap, on gives !(true && true), so the bar is hidden, and off gives !(true && false),
      // so it is back. For shop the flag is false and the bar stays visible both times.
      EXPECT_EQ(ui->mainUiPanel->activeSelf(), !(c.hidesMainUi && on));
      // The && binds before the ?:, so only the pause row with on true expects Loading; every
      // other switch expects Running.
      GameStates expected = c.holdsBoard && on ? GameStates::Loading : GameStates::Running;
      EXPECT_EQ(gm->gameState, expected);
      // Checked before the frame below, so the pulse has to come within the toggle call itself,
      // unlike the click.
      EXPECT_EQ(haptic->pulseCount - pulsesBefore, c.pulses);
      w.frame();  // the click sound starts in the next routine phase
      EXPECT_EQ(Clicks() - clicksBefore, 1);
      // The pause switch sets the state before its click and its pulse.
      for (GameStates s : links.pulses) EXPECT_EQ(s, expected);
      // An empty list passes these loops, as it must for swap and bomb, which give no pulse. The
      // count checks above are what prove that the feedback came.
      for (GameStates s : sounds.seen) EXPECT_EQ(s, expected);
    }
  }
}

TEST_F(FlowScreens, NewBlockPanelOpensOneSecondAfterTheBest) {
  eng::GameObject* boardObj = w.create("Board");
  auto* board = boardObj->addComponent<Owner>();
  // The board owns the routine, not the screen manager. The last part of the test needs this: the
  // routine has to outlive the screen manager to be able to wake without it.
  board->StartCoroutine(ui->ToggleNewBlockUnlocked(true, 1.0f));
  // A frame is 1/60 s, so 59 frames fall just short of the one-second wait and the 60th ends it.
  for (int i = 0; i < 59; ++i) w.frame();
  EXPECT_EQ(gm->gameState, GameStates::Running) << "play goes on during the wait";
  EXPECT_FALSE(ui->newBlockUnlockedPanel->activeSelf());
  w.frame();
  EXPECT_EQ(gm->gameState, GameStates::Loading);
  EXPECT_TRUE(ui->newBlockUnlockedPanel->activeSelf());
  EXPECT_EQ(haptic->pulseCount, 1);

  board->StartCoroutine(ui->LevelComplete());
  // 239 frames and one more make 240, so the level complete panel appears after four seconds.
  for (int i = 0; i < 239; ++i) w.frame();
  EXPECT_FALSE(ui->levelCOmpletePanel->activeSelf());
  w.frame();
  EXPECT_TRUE(ui->levelCOmpletePanel->activeSelf());

  // A routine whose screen manager is gone by the time it wakes does nothing.
  board->StartCoroutine(ui->ToggleNewBlockUnlocked(false, 1.0f));
  // The screen manager goes while the routine is still waiting. It would wake after 60 frames, so
  // the 70 below run past that moment.
  w.destroy(&ui->gameObject());
  for (int i = 0; i < 70; ++i) w.frame();
  // Loading is left over from the opened panel, so a late routine that set the state back to
  // Running would show here.
  EXPECT_EQ(gm->gameState, GameStates::Loading);
}

TEST_F(FlowScreens, BestBlockBadgeAndLinks) {
  eng::GameObject* best = w.create("bestBlock");
  auto* block = best->addComponent<NodeController>();
  block->color = eng::Color::rgb(0x336699);
  block->valueText = best->createChild("label")->addComponent<eng::Text>();
  block->valueText->text = "131K";
  // Only the block object is handed over. The badge's colour and text can therefore come only from
  // what hangs on that block.
  ui->highestBlockRef = best;
  ui->highestBlockImg = w.create("badge")->addComponent<eng::Image>();
  ui->highestBlockTxt = w.create("badgeText")->addComponent<eng::Text>();
  ui->UpdateHighestBlock();
  EXPECT_EQ(ui->highestBlockImg->color, eng::Color::rgb(0x336699));
  EXPECT_EQ(ui->highestBlockTxt->text, "131K");

  ui->scoreText = w.create("score")->addComponent<eng::Text>();
  ui->UpdateStore("1.02K");
  EXPECT_EQ(ui->scoreText->text, "1.02K");

  ui->privacyPolicyUrl = "https://example.org/privacy";
  ui->rateUsUrl = "https://example.org/store";
  ui->OpenPrivacyPolicy();
  ui->OpenRateUs();
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://example.org/privacy", "https://example.org/store"}));
  // Neither the badge, the score text nor the two links may give a pulse; the count covers the
  // whole test.
  EXPECT_EQ(haptic->pulseCount, 0);
}

TEST_F(FlowScreens, PlayReportsTheLevelStartAndLoadsTheGame) {
  TempDir dir;
  // The folder is set before the controller is created, so it is already there whenever the
  // controller asks for it.
  links.folder = dir.path();
  w.create("Analytics")->addComponent<AnalyticsController>();
  ui->OnPlay();
  EXPECT_FALSE(ui->menuPanel->activeSelf());
  EXPECT_TRUE(ui->gameplayPanel->activeSelf());
  EXPECT_EQ(haptic->pulseCount, 1);
  // OnPlay switches the panels at once, but the scene change is checked only after a frame.
  w.frame();
  EXPECT_EQ(w.activeScene(), 1);

  std::vector<std::string> lines = ReadLines(dir / "analytics.jsonl");
  // An assertion rather than an expectation, because lines[0] below must exist.
  ASSERT_EQ(lines.size(), 1u);
  nlohmann::json event = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(event["status"], "start");
  EXPECT_EQ(event["label1"], "LevelStart");
  // Nothing is stored in this test, so the level counts as 0 and is reported as 1.
  EXPECT_EQ(event["label2"], "1");
  EXPECT_TRUE(event["time"].is_number());
}

TEST_F(FlowScreens, AnUnwritableAnalyticsFolderDoesNotStopPlay) {
  TempDir dir;
  // A regular file stands where the folder should be, so no file can be created beneath it. This
  // fails whatever permissions the test runs with.
  writeBytes(dir / "file", "not a folder");
  links.folder = dir / "file";
  w.create("Analytics")->addComponent<AnalyticsController>();
  ui->OnPlay();
  // The second play meets the same failure again, which is what shows that the log line is not
  // repeated.
  ui->OnPlay();
  EXPECT_FALSE(ui->menuPanel->activeSelf());
  EXPECT_TRUE(ui->gameplayPanel->activeSelf());
  EXPECT_EQ(LogCount(w, "analytics.jsonl"), 1) << "one line, once";
  w.frame();
  EXPECT_EQ(w.activeScene(), 1);
}

// The stored level counts from 0 and the reported one from 1: a stored 9 is sent as "10", and a
// missing key as "1". All cases append to one file, so line i belongs to case i.
TEST(FlowAnalytics, EventsCarryTheDisplayedLevel) {
  TempDir dir;
  eng::World w;
  w.setDataFolder(dir.path());
  auto* analytics = w.create("Analytics")->addComponent<AnalyticsController>();
  const struct {
    int levelno;  // -1: nothing stored
    void (AnalyticsController::*send)();
    const char* status;
    const char* label1;
    const char* label2;
  } cases[] = {
      {-1, &AnalyticsController::OnPlayAnalytics, "start", "LevelStart", "1"},
      {9, &AnalyticsController::OnPlayAnalytics, "start", "LevelStart", "10"},
      {2, &AnalyticsController::LevelCompleteAnalytics, "complete", "LevelComplete", "3"},
      {0, &AnalyticsController::LevelFailedAnalytics, "fail", "LevelFail", "1"},
  };
  for (const auto& c : cases) {
    if (c.levelno < 0)
      w.store().DeleteKey(keys::levelno);
    else
      w.store().SetInt(keys::levelno, c.levelno);
    (analytics->*c.send)();
  }
  std::vector<std::string> lines = ReadLines(dir / "analytics.jsonl");
  // The equal count also keeps cases[i] within bounds in the loop below.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    nlohmann::json event = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(event["status"], cases[i].status);
    EXPECT_EQ(event["label1"], cases[i].label1);
    EXPECT_EQ(event["label2"], cases[i].label2);
  }
}

TEST(FlowAnalytics, LabelsAreEscapedAndNoFolderWritesNothing) {
  TempDir dir;
  double clock = 12.5;
  std::vector<std::string> log;
  JsonlAnalyticsClient client(dir.path(), [&] { return clock; }, [&](std::string l) { log.push_back(l); });
  // The first label mixes quotes, a backslash, a newline, a tab and a control byte; the second is
  // a lone byte that is not valid UTF-8.
  client.ProgressionEvent(ProgressionStatus::Complete, "say \"hi\"\\\n\t\x01", "\xff");
  std::vector<std::string> lines = ReadLines(dir / "analytics.jsonl");
  // The newline inside the label must be written escaped. A raw one would split the event into two
  // lines and break the one-event-per-line format.
  ASSERT_EQ(lines.size(), 1u);
  nlohmann::json event = nlohmann::json::parse(lines[0]);
  // 12.5 is exact in binary, so comparing for equality is sound here.
  EXPECT_EQ(event["time"], 12.5);
  EXPECT_EQ(event["label1"], "say \"hi\"\\\n\t\x01");
  EXPECT_EQ(event["label2"], "\xef\xbf\xbd") << "a byte that is not UTF-8 becomes U+FFFD";
  // rfind with position 0 tests for a prefix. The raw line is used because the parsed object sorts
  // its keys and no longer shows the written order.
  EXPECT_EQ(lines[0].rfind("{\"time\":", 0), 0u) << "keys in the documented order";

  JsonlAnalyticsClient none("", [&] { return clock; }, [&](std::string l) { log.push_back(l); });
  none.ProgressionEvent(ProgressionStatus::Start, "LevelStart", "1");
  EXPECT_EQ(none.path(), "");
  // Both clients log into this list, so the check also shows that the odd labels of the first one
  // raised no complaint.
  EXPECT_TRUE(log.empty());
}

// The boot scene's persistent tree: a root with DontReload and the managers below it.
eng::GameObject* PersistentTree(eng::World& w, eng::GameObject* parent) {
  // Without a parent the tree becomes a root of the world; with one it hangs below it. SceneLoader
  // receives this function as its dontDestroy builder.
  eng::GameObject* root = parent ? parent->createChild("Persistent") : w.create("Persistent");
  root->addComponent<DontReload>();
  root->createChild("GameManager")->addComponent<GameManager>();
  root->createChild("Canvas")->addComponent<UiManager>();
  return root;
}

int LiveRoots(const eng::World& w, const std::string& name) {
  int n = 0;
  // Roots already marked for destruction are skipped, as they can still be listed. The && is
  // evaluated before the +=, so a root adds 0 or 1.
  for (auto& r : w.roots()) n += r->name == name && !r->pendingDestroy();
  return n;
}

TEST(FlowBoot, EveryVisitLeavesOnePersistentTree) {
  eng::World w;
  w.registerScene(0, [](eng::World& world) {
    eng::GameObject* boot = world.create("Boot");
    // Boot is inactive until dontDestroy is set, so the loader does not start without its builder.
    boot->setActive(false);
    boot->addComponent<SceneLoader>()->dontDestroy = PersistentTree;
    boot->setActive(true);
  });
  w.registerScene(1, [](eng::World& world) { world.create("Game"); });
  w.loadSceneNow(0);
  // No call here asks for scene 1: the loader moves on by itself within one frame.
  w.frame();
  EXPECT_EQ(w.activeScene(), 1);
  EXPECT_EQ(LiveRoots(w, "Persistent"), 1);
  // The reference is kept to learn at the end whether the first manager survived the later visits.
  eng::Ref<GameManager> first = GameManager::instance;
  ASSERT_TRUE(first);

  for (int visit = 0; visit < 2; ++visit) {
    // The instance is read anew on each pass, because a visit to the boot scene can replace the
    // tree that held the previous one.
    UiManager::instance->RestartScene();
    w.frame();  // the boot scene
    w.frame();  // the game scene
    EXPECT_EQ(w.activeScene(), 1);
    EXPECT_EQ(LiveRoots(w, "Persistent"), 1);
    EXPECT_EQ(LiveRoots(w, "Game"), 1);
    EXPECT_EQ(LiveRoots(w, "Boot"), 0);
  }
  // The single tree that remains is a newer one: the first manager is gone and the instance points
  // to a live successor.
  EXPECT_TRUE(first.destroyed());
  EXPECT_TRUE(GameManager::instance);
}

struct FlowLevels : ::testing::Test {
  eng::World w;
  LevelController* level = nullptr;
  void SetUp() override {
    for (int s = 0; s < 4; ++s) w.registerScene(s, [](eng::World&) {});
    eng::GameObject* root = w.create("Level");
    // The level object has to survive scene loads, because the sequence test keeps calling the
    // same controller after each one.
    w.dontDestroyOnLoad(root);
    level = root->addComponent<LevelController>();
    for (auto field : {&LevelController::panel_LC, &LevelController::panel_LF, &LevelController::loading}) {
      eng::GameObject* panel = root->createChild("panel");
      level->*field = panel;
    }
    level->panel_LC->setActive(false);
    level->panel_LF->setActive(false);
    level->coinText = root->createChild("coins")->addComponent<eng::Text>();
    level->levelText = root->createChild("level")->addComponent<eng::Text>();
    // The first frame runs only once the panels and labels are assigned, so nothing in it meets an
    // unset field.
    w.frame();
  }
  void Run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so 2.95 s gives 177 frames even if
    // the product lands slightly below that.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) w.frame();
  }
};

TEST_F(FlowLevels, StartShowsTheStoredLevelAndCoins) {
  const struct {
    int levelno, coins;  // -1: nothing stored
    const char* levelLabel;
    const char* coinLabel;
  } cases[] = {{-1, -1, "Level 1", "0"}, {3, 1234567, "Level 4", "1,234,567"}};
  for (const auto& c : cases) {
    if (c.levelno >= 0) w.store().SetInt(keys::levelno, c.levelno);
    if (c.coins >= 0) w.store().SetInt(keys::coins, c.coins);
    // Shown again for each case, so that StartGame has to hide it every time.
    level->loading->setActive(true);
    level->StartGame();
    EXPECT_EQ(level->levelText->text, c.levelLabel);
    EXPECT_EQ(level->coinText->text, c.coinLabel);
    EXPECT_FALSE(level->loading->activeSelf());
  }
  auto* manager = w.create("LevelHolder")->addComponent<LevelManager>();
  manager->Init();
  // LevelManager keeps the stored number 3 as it is, while the label above shows it as Level 4.
  EXPECT_EQ(manager->levelno, 3);
  EXPECT_EQ(LevelManager::instance.get(), manager);
}

TEST_F(FlowLevels, CompleteAndFailShowTheirPanelsLater) {
  // Three calls in a row raise the level from 0 to 3 without a frame between them, so the store
  // cannot be waiting for the panel.
  for (int i = 0; i < 3; ++i) level->LevelComplete();
  EXPECT_EQ(w.store().GetInt(keys::levelno, 0), 3) << "stored at once";
  Run(2.95);
  EXPECT_FALSE(level->panel_LC->activeSelf());
  // 177 frames and 3 more make 180, so the panel comes at three seconds.
  Run(0.05);
  EXPECT_TRUE(level->panel_LC->activeSelf());
  level->StartGame();
  EXPECT_EQ(level->levelText->text, "Level 4");

  level->LevelFailed();
  // A failed level leaves the stored number alone.
  EXPECT_EQ(w.store().GetInt(keys::levelno, 0), 3);
  Run(1.95);
  EXPECT_FALSE(level->panel_LF->activeSelf());
  // 117 and 3 frames make 120, so the fail panel comes at two seconds, one sooner than the
  // complete panel.
  Run(0.05);
  EXPECT_FALSE(level->panel_LC->activeSelf());
  EXPECT_TRUE(level->panel_LF->activeSelf());
}

TEST_F(FlowLevels, TheLevelSequenceRepeats) {
  level->levelSequence = {1, 2, 3};
  // The stored level picks the entry modulo the length: level 3 gives index 0 and scene 1, level 4
  // gives index 1 and scene 2.
  const int expected[] = {1, 2, 3, 1, 2};
  for (int k = 0; k < 5; ++k) {
    w.store().SetInt(keys::levelno, k);
    level->LoadSceneAfterWait();
    w.frame();
    EXPECT_EQ(w.activeScene(), expected[k]) << "level " << k;
  }
  level->levelSequence.clear();
  level->LoadSceneAfterWait();  // a configuration error: logged, nothing loads
  w.frame();
  // Scene 2 is still the one loaded for level 4 in the loop.
  EXPECT_EQ(w.activeScene(), 2);
  EXPECT_EQ(LogCount(w, "levelSequence"), 1);
}

TEST_F(FlowLevels, CoinsCountUpOverTheDuration) {
  w.store().SetInt(keys::coins, 1000);
  level->AddCoinsAnimation(250, 1.0f);
  EXPECT_EQ(w.store().GetInt(keys::coins, 0), 1250) << "stored at once";
  // The store already has the new total while the label still shows the old one and only then
  // begins to count.
  EXPECT_EQ(level->coinText->text, "1,000");
  Run(0.5);
  // Half of the second has passed, so half of the 250 is added: 1,000 + 125.
  EXPECT_EQ(level->coinText->text, "1,125");
  // This brings the total to 1.05 s, a little past the end, so the label must stop at the final
  // sum and not run beyond it.
  Run(0.55);
  EXPECT_EQ(level->coinText->text, "1,250");

  level->AddCoinsAnimation(5, 0);  // no duration: the end at once
  // Checked without running a frame, so a zero duration has to set the label within the call:
  // 1,250 + 5.
  EXPECT_EQ(level->coinText->text, "1,255");
}

}  // namespace
