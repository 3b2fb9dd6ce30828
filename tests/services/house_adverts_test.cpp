// The house adverts: when they are available, what closing pays, and the mute.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "services/house_adverts.h"

namespace {

// Drives HouseAdverts by stepping world frames and checks when adverts are offered, when they can
// be closed, what the continuation gets and whether the sound is off. The fixture gives the world
// its MuteProbe before the component is created, so a mute reaches the probe and can be read back.
// Time passes through run(), at 60 frames to the second.
struct MuteProbe : eng::AudioOutput {
  bool muted = false;
  void play(eng::AudioSource&) override {}
  void stop(eng::AudioSource&) override {}
  bool isPlaying(const eng::AudioSource&) const override { return false; }
  void setMuted(bool m) override { muted = m; }
};

struct House : ::testing::Test {
  eng::World w;
  MuteProbe audio;
  HouseAdverts* house = nullptr;
  void SetUp() override {
    w.setAudio(&audio);
    house = w.create("Ads")->addComponent<HouseAdverts>();
    house->Initialise();
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number doesn't
    // lose one: 2.1 s is 126 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) w.frame();
  }
};

TEST_F(House, InterstitialsKeptOutOfTheFirstMinuteAndApartRewardedOnesWheneverNoneShows) {
  EXPECT_FALSE(house->InterstitialAvailable());
  EXPECT_TRUE(house->RewardedAvailable());  // the player's own choice: no wait
  run(60);
  EXPECT_TRUE(house->InterstitialAvailable());
  int closes = 0;
  house->ShowInterstitial([&] { ++closes; });
  EXPECT_TRUE(audio.muted);
  EXPECT_FALSE(house->RewardedAvailable());  // one at a time
  EXPECT_EQ(house->Showing(), AdvertShowing::interstitial);
  EXPECT_FALSE(house->CanClose());
  house->CloseAdvert();                      // locked for its first seconds
  EXPECT_EQ(closes, 0);
  run(2.1);
  EXPECT_TRUE(house->CanClose());
  house->CloseAdvert();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(house->Showing(), AdvertShowing::none);
  EXPECT_FALSE(audio.muted);
  EXPECT_TRUE(house->RewardedAvailable());
  run(80);
  EXPECT_FALSE(house->InterstitialAvailable());
  // 80 s after the close is still too soon and 91 s is enough.
  run(11);
  EXPECT_TRUE(house->InterstitialAvailable());
}

TEST_F(House, ARewardIsEarnedOnlyWhenTheCountdownRanOut) {
  house->firstAdvertAfter = 0;
  house->minimumGap = 0;
  // 2.0 s closes early and must still call the continuation, with false; 5.1 s outlasts the
  // countdown and gives true.
  for (double watched : {2.0, 5.1}) {
    std::vector<bool> results;
    house->ShowRewarded([&](bool e) { results.push_back(e); });
    run(watched);
    eng::Button* close = house->Overlay()->find("Card/CloseButton")->getComponent<eng::Button>();
    close->click();
    EXPECT_EQ(results, std::vector<bool>{watched > 5}) << watched;
    EXPECT_FALSE(house->Overlay()->activeSelf());
  }
}

}  // namespace
