// The adverts facade: continuations run once, the newest request owns the slot,
// the timed interstitial fires at exactly 0, the banner loop keeps showing.
#include <gtest/gtest.h>

#include "services/adverts.h"
#include "tests/support/scripted_adverts.h"

namespace {

struct Facade : ::testing::Test {
  eng::World w;
  _Ads* ads = nullptr;
  ScriptedAdverts* net = nullptr;
  void SetUp() override {
    _Ads::instance.reset();
    _Ads::_onIntestitialAction = nullptr;
    _Ads::_onResultAction = nullptr;
    TimerAd::instance.reset();
    eng::GameObject* g = w.create("Ads");
    g->setActive(false);
    net = g->addComponent<ScriptedAdverts>();
    ads = g->addComponent<_Ads>();
    ads->adverts = net;
    g->setActive(true);
  }
};

TEST_F(Facade, NothingReadyAnswersAtOnce) {
  EXPECT_EQ(net->inits, 1);
  int runs = 0;
  ads->ShowInterstitialAd("levelPass", [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(net->interstitialShows, 0);
  std::vector<bool> results;
  ads->ShowRewardedAd("rewardedVideo", [&](bool r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<bool>{false});
  // a request with no continuation shows nothing even when an advert is ready
  net->interstitial = true;
  ads->ShowInterstitialAd("levelPass");
  EXPECT_EQ(net->interstitialShows, 0);
}

TEST_F(Facade, RewardedResultIsDeliveredOnceAndTheSlotEmpties) {
  net->rewarded = true;
  for (bool earned : {false, true}) {
    std::vector<bool> results;
    ads->ShowRewardedAd("rewardedVideo", [&](bool r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    net->closeRewarded(earned);
    EXPECT_EQ(results, std::vector<bool>{earned});
    EXPECT_FALSE(_Ads::_onResultAction);
    ads->OnRewardedAdClosedEvent(true);  // a stray close changes nothing
    EXPECT_EQ(results.size(), 1u);
  }
}

TEST_F(Facade, TheSecondInterstitialRequestOwnsTheSlot) {
  net->interstitial = true;
  int first = 0, second = 0;
  ads->ShowInterstitialAd("levelPass", [&] { ++first; });
  ads->ShowInterstitialAd("levelPass", [&] { ++second; });
  net->closeInterstitial();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  ads->OnInterstitialAdClosedEvent();  // nothing pending: nothing happens
  EXPECT_EQ(second, 1);
}

TEST_F(Facade, TimerFallsDueAtExactlyZeroAndWaitsForACalmFrame) {
  eng::GameObject* t = w.create("Timer");
  t->setActive(false);
  auto* timer = t->addComponent<TimerAd>();
  timer->delay = 0.04f;
  timer->settle = 0;  // the scene test covers the settling after play starts
  bool calm = false;
  timer->calm = [&calm] { return calm; };
  t->setActive(true);
  EXPECT_FLOAT_EQ(timer->timer, 0.04f);
  timer->timer = 10;
  w.frame();  // starts the component
  size_t before = w.logLines().size();
  net->interstitial = true;
  timer->timer = 0.02f;
  timer->FixedUpdate();  // 0.02 - 0.02 is exactly 0: falls due
  EXPECT_TRUE(timer->due());
  EXPECT_EQ(w.logLines().size(), before + 1);
  EXPECT_EQ(w.logLines().back(), "TImer Up ad");
  for (int i = 0; i < 30; ++i) w.frame();  // no calm moment: it waits, and the countdown with it
  EXPECT_EQ(net->interstitialShows, 0);
  EXPECT_EQ(w.logLines().size(), before + 1);
  calm = true;
  w.frame();
  EXPECT_EQ(net->interstitialShows, 1);
  EXPECT_FALSE(timer->due());
  EXPECT_NEAR(timer->timer, 0.04f, 0.021f);  // started again from the delay
}

TEST_F(Facade, BannerLoopShowsEveryFiveSecondsAndHideDoesNotStopIt) {
  net->banner = true;
  ads->StartCoroutine(ads->BannerLoop());
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) w.frame();
  };
  run(7.1);
  EXPECT_EQ(net->bannerShows, 1);
  ads->HideBanner();
  run(5);
  EXPECT_EQ(net->bannerShows, 2);
  net->banner = false;
  run(25);  // the wait already running ends in one more show; then it looks every 2 + 15 s
  EXPECT_EQ(net->bannerShows, 3);
  net->banner = true;
  run(25);
  EXPECT_GE(net->bannerShows, 4);
}

TEST(FacadeInstance, ASecondFacadeRemovesItself) {
  _Ads::instance.reset();
  eng::World w;
  _Ads* first = w.create("A")->addComponent<_Ads>();
  eng::GameObject* b = w.create("B");
  b->addComponent<_Ads>();
  EXPECT_EQ(_Ads::instance.get(), first);
  EXPECT_TRUE(b->pendingDestroy());
  _Ads::instance.reset();
}

}  // namespace
