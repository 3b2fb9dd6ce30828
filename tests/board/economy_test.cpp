/*
 * Checks score keeping, the gem and crown labels, sounds and haptics on small worlds assembled by
 * hand. UpdateScore multiplies an amount by the board's multiplier, adds it, and writes the stored
 * score, the label and the crowns; Init reads the stored text back. Handing the store of one
 * Scoring to another plays the part of restarting the game. The remaining tests build their own
 * world, set its switches and read back labels, play counts or pulses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "board_fixture.h"
#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "economy/haptic_controller.h"
#include "economy/score_manager.h"
#include "platform/headless/platform.h"

namespace {

using testboard::Screens;

// A world with the board controller (for the multiplier), the screen manager's score
// label, the economy and the score manager; no frames run, so nothing reads the store.
struct Scoring {
  explicit Scoring(std::shared_ptr<eng::SettingsStore> s = std::make_shared<eng::MemoryStore>()) : store(s) {
    w.setStore(std::move(s));
  }
  std::shared_ptr<eng::SettingsStore> store;  // shared with a later "launch"
  // Members are initialised in the order of declaration, so w has to stay above those that create
  // objects in it.
  eng::World w{5};
  GameController* board = w.create("Board")->addComponent<GameController>();
  Screens screens{w};
  EconomyManager* economy = w.create("Economy")->addComponent<EconomyManager>();
  ScoreManager* scores = w.create("Score")->addComponent<ScoreManager>();
  std::string label() const { return screens.ui->scoreText->text; }
  // The "?" default tells an unwritten key from one holding an empty or zero text.
  std::string stored() { return w.store().GetString(keys::score, "?"); }
  std::string crowns() { return w.store().GetString(keys::totalCrowns, "?"); }
};

TEST(Score, DisplayText) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double score;
    const char* text;
  };
  // 1000 itself gives "1K", while the larger amounts carry two decimals: 1004 becomes 1.00K and
  // 3e9 becomes 3.00B. NaN counts as too large and shows MAX; minus infinity shows 0. For the
  // largest double only the length and the absence of "inf" and "nan" are checked.
  const Case cases[] = {{0, "0"},           {512, "512"},        {1000, "1K"},        {1004, "1.00K"},
                        {1024, "1.02K"},    {2048, "2.05K"},     {1048576, "1.05M"},  {3e9, "3.00B"},
                        {1e24, "1.00aa"},   {kInf, "MAX"},       {-kInf, "0"},        {std::nan(""), "MAX"},
                        {std::numeric_limits<double>::max(), nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    const std::string text = ScoreManager::DisplayText(c.score);
    if (c.text) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_LE(text.size(), 8u);  // "179.77dq" at most
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
  }
}

TEST(Score, MergesAddTimesTheMultiplier) {
  Scoring s;
  s.scores->score = 996;
  struct Step {
    int multiplier;
    double add;
    double score;
    const char* label;
    const char* stored;
  };
  // One score is carried through the steps: 996 + 4 = 1000, + 4 = 1004, + 3 * 16 = 1052, and + 3 *
  // 0 leaves it. The label is shortened, but the stored text keeps all digits.
  const Step steps[] = {{1, 4, 1000, "1K", "1000"},
                        {1, 4, 1004, "1.00K", "1004"},
                        {3, 16, 1052, "1.05K", "1052"},
                        {3, 0, 1052, "1.05K", "1052"}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.score);
    s.board->scoreMultipler = st.multiplier;
    s.scores->UpdateScore(st.add);
    EXPECT_EQ(s.scores->score, st.score);
    EXPECT_EQ(s.label(), st.label);
    EXPECT_EQ(s.stored(), st.stored);
    EXPECT_EQ(s.crowns(), s.label());
  }
  // UpdateScore(0) writes everything again without changing the score.
  s.w.store().DeleteKey(keys::score);
  s.w.store().DeleteKey(keys::totalCrowns);
  s.screens.ui->scoreText->text.clear();
  s.scores->UpdateScore(0);
  EXPECT_EQ(s.scores->score, 1052);
  EXPECT_EQ(s.stored(), "1052");
  EXPECT_EQ(s.label(), "1.05K");
  EXPECT_EQ(s.crowns(), "1.05K");

  // Without Init the score starts at 0, so the result is 3 * 16 = 48.
  Scoring fresh;
  fresh.board->scoreMultipler = 3;
  fresh.scores->UpdateScore(16);
  EXPECT_EQ(fresh.scores->score, 48);
  EXPECT_EQ(fresh.label(), "48");
}

TEST(Score, InitRestoresTheStoredScore) {
  struct Case {
    const char* stored;  // nullptr: absent
    double score;
    const char* label;
    // True when the stored text is not a score the game accepts, which adds one log line to the
    // usual one.
    bool complains;
  };
  // Written with 17 digits this value reads back exactly. Cut to 15 digits it rounds up to
  // 1.79769313486232E+308, which is past the largest double, so that text comes back as kMax with
  // a complaint, like 1e999.
  constexpr double kMax = std::numeric_limits<double>::max();
  // Texts that are numbers out of range keep the nearest score the game can hold.
  const Case cases[] = {{nullptr, 0, "0", false},
                        {"1234", 1234, "1.23K", false},
                        {"1.23456789012346E+15", 1.23456789012346e15, "1.23Q", false},
                        {"1.7976931348623157E+308", kMax, "179.77dq", false},
                        {"abc", 0, "0", true},
                        {"", 0, "0", true},
                        {"NaN", 0, "0", true},
                        {"1.79769313486232E+308", kMax, "179.77dq", true},
                        {"Infinity", kMax, "179.77dq", true},
                        {"1e999", kMax, "179.77dq", true},
                        {"-5", 0, "0", true},
                        {"-Infinity", 0, "0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    Scoring s;
    // An absent key and an empty text differ: the first is a quiet start at 0, the second a
    // complaint.
    if (c.stored) s.w.store().SetString(keys::score, c.stored);
    s.scores->Init();
    EXPECT_EQ(s.scores->score, c.score);
    EXPECT_EQ(s.label(), c.label);
    EXPECT_EQ(s.crowns(), c.label);
    const auto& log = s.w.logLines();
    EXPECT_EQ(log.front(), "False");  // the remote flag "error"
    EXPECT_EQ(log.size(), c.complains ? 2u : 1u);
    // What Init stored reads back as the same score, and a second start is quiet.
    Scoring again(s.store);
    // The same store under a new world is a second launch. A rejected text must have been replaced
    // by the first Init, or this one would complain again and log two lines.
    again.scores->Init();
    EXPECT_EQ(again.scores->score, s.scores->score);
    EXPECT_EQ(again.w.logLines().size(), 1u);
  }
}

TEST(Score, StoredTextReadsBackAsTheSameScore) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    double before;
    double add;
    double after;
    const char* stored;
  };
  // The text is the shortest that reads back as the same double. From 1e15 on it takes the
  // exponent form, and 0.1 + 0.2 needs 17 digits. Just above 2^53 = 9007199254740992 doubles are 2
  // apart, so adding 2 gives the very next one.
  const Case cases[] = {
      {0, 1234, 1234, "1234"},
      {999999999999998, 2, 1e15, "1E+15"},
      {1e15, 2, 1000000000000002, "1.000000000000002E+15"},
      {9007199254740992, 2, 9007199254740994, "9.007199254740994E+15"},
      {0.1, 0.2, 0.1 + 0.2, "0.30000000000000004"},
      {kMax, 0, kMax, "1.7976931348623157E+308"},
      {kMax, kMax, kMax, "1.7976931348623157E+308"},  // saturates instead of becoming infinite
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Scoring s;
    s.scores->score = c.before;
    s.scores->UpdateScore(c.add);
    EXPECT_EQ(s.scores->score, c.after);
    EXPECT_EQ(s.stored(), c.stored);
    Scoring next(s.store);
    next.scores->Init();
    EXPECT_EQ(next.scores->score, c.after);
  }
}

TEST(Economy, GemsAndCrownsReachTheLabels) {
  eng::World w(1);
  auto* economy = w.create("Economy")->addComponent<EconomyManager>();
  auto* texts = w.create("Texts")->addComponent<GameTextUpdater>();
  eng::Ref<eng::Text>* fields[] = {&texts->gemsText, &texts->crownsText, &texts->gemsTextFromDoubleBlock,
                                   &texts->gemsTextFromShop, &texts->bestScoreFromProfile};
  for (auto* f : fields) *f = texts->gameObject().createChild("label")->addComponent<eng::Text>();
  w.frame(1.0 / 60.0);
  EXPECT_EQ(texts->gemsText->text, "0");
  EXPECT_EQ(texts->crownsText->text, "0");

  // SetTotalGems adds to the total, so 250 and then -100 leave 150, whereas SetTotalCrowns
  // replaces the text.
  economy->SetTotalGems(250);
  economy->SetTotalGems(-100);
  EXPECT_EQ(economy->GetCurrentGems(), 150);
  economy->SetTotalCrowns("1.05K");
  EXPECT_EQ(texts->gemsText->text, "0");  // labels refresh only when asked
  texts->UpdateGameEconomyText();
  EXPECT_EQ(texts->gemsText->text, "150");
  EXPECT_EQ(texts->gemsTextFromDoubleBlock->text, "150");
  EXPECT_EQ(texts->gemsTextFromShop->text, "150");
  EXPECT_EQ(texts->crownsText->text, "1.05K");
  EXPECT_EQ(texts->bestScoreFromProfile->text, "1.05K");
  texts->crownsText.reset();  // a layout without that label
  // No expectation follows: the update has to skip the empty reference instead of following it.
  texts->UpdateGameEconomyText();
}

TEST(Sound, NamedSoundsAndTheSwitch) {
  struct Case {
    // Only 1 switches sound off; 0, 2 and a missing key leave it on.
    int isSound;  // -1: absent
    const char* name;
    // Names match by exact case, an unknown name plays nothing, and two sounds sharing a name both
    // play.
    std::vector<int> plays;  // per source: firstclick, dup, dup
  };
  const std::vector<Case> cases = {
      {-1, "firstclick", {1, 0, 0}}, {0, "dup", {0, 1, 1}},        {2, "firstclick", {1, 0, 0}},
      {1, "firstclick", {0, 0, 0}},  {-1, "FirstClick", {0, 0, 0}}, {-1, "nothing", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " isSound " << c.isSound);
    eng::World w(1);
    if (c.isSound >= 0) w.store().SetInt(keys::isSound, c.isSound);
    eng::GameObject* obj = w.create("Audio");
    obj->setActive(false);  // the scene fills the list before the manager wakes
    auto* audio = obj->addComponent<AudioManager>();
    for (const char* name : {"firstclick", "dup", "dup"}) {
      Sound s;
      s.name = name;
      s.clip = std::string(name) + ".wav";
      s.prirority = 64;
      audio->sounds.push_back(s);
    }
    // Waking builds one child object with an AudioSource per sound at once, before any frame, so
    // the list can be read on the next line.
    obj->setActive(true);
    ASSERT_EQ(audio->soundsObjects.size(), 3u);
    auto* first = audio->soundsObjects[0]->getComponent<eng::AudioSource>();
    EXPECT_EQ(audio->soundsObjects[0]->parent(), obj);
    EXPECT_EQ(first->clip, "firstclick.wav");
    // The volume was not set above, so this is the default; the priority is the 64 given.
    EXPECT_FLOAT_EQ(first->volume, 0.75f);
    EXPECT_EQ(first->priority, 64);

    audio->Play(c.name);
    w.frame(1.0 / 60.0);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(audio->soundsObjects[i]->getComponent<eng::AudioSource>()->playCount, c.plays[i]) << i;
  }

  // Playing again restarts the one source instead of adding another.
  eng::World w(1);
  // This object is active from the start, so the manager wakes with an empty list and Play has to
  // build the source itself. The second Play must find it again: one child, played twice.
  auto* audio = w.create("Audio")->addComponent<AudioManager>();
  Sound third;
  third.name = "thirdclick";
  audio->sounds.push_back(third);  // filled after creation: built on first use
  audio->Play("thirdclick");
  audio->Play("thirdclick");
  w.frame(1.0 / 60.0);
  ASSERT_EQ(audio->soundsObjects.size(), 1u);
  EXPECT_EQ(audio->gameObject().childCount(), 1);
  EXPECT_EQ(audio->soundsObjects[0]->getComponent<eng::AudioSource>()->playCount, 2);
  audio->Stop("thirdclick");
  audio->StopAllAudios();
}

TEST(Haptics, PulsesUnlessSwitchedOffOrNothingVibrates) {
  struct Case {
    int isHaptic;  // -1: absent
    bool motor;
    int pulses;
  };
  // As with sound, only 1 switches pulses off. Without a motor the controller does not count a
  // pulse either, so both counters stay at 0.
  const Case cases[] = {{-1, true, 1}, {0, true, 1}, {1, true, 0}, {2, true, 1}, {-1, false, 0}, {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.isHaptic << (c.motor ? " motor" : " none"));
    headless::Platform motor({"", "none", c.motor});  // counts the pulses; outlives the world
    eng::World w(1);
    w.setPlatform(&motor);
    auto* haptics = w.create("Haptics")->addComponent<HapticController>();
    // instance must point at the controller just made, although earlier rounds of the loop made
    // others in worlds that are gone.
    EXPECT_EQ(HapticController::instance.get(), haptics);
    if (c.isHaptic >= 0) haptics->SetHapticStatus(c.isHaptic);
    haptics->PlayHaptic(HapticTypes::LightImpact);
    EXPECT_EQ(haptics->pulseCount, c.pulses);
    EXPECT_EQ(motor.pulses(), c.pulses);
  }
}

}  // namespace
