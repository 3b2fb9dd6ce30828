// An adverts component whose inventory and closing the test controls.
#pragma once
#include <functional>

#include "services/adverts.h"

struct ScriptedAdverts : AdvertsComponent {
  bool interstitial = false, rewarded = false, banner = false;
  int inits = 0, interstitialShows = 0, rewardedShows = 0, bannerShows = 0, bannerHides = 0;
  std::function<void()> closeInterstitial;  // set while an interstitial shows
  std::function<void(bool)> closeRewarded;  // set while a rewarded advert shows

  void Initialise() override { ++inits; }
  bool InterstitialAvailable() override { return interstitial; }
  void ShowInterstitial(std::function<void()> closed) override { ++interstitialShows, closeInterstitial = closed; }
  bool RewardedAvailable() override { return rewarded; }
  void ShowRewarded(std::function<void(bool)> done) override { ++rewardedShows, closeRewarded = done; }
  bool BannerAvailable() override { return banner; }
  void ShowBanner(BannerPosition) override { ++bannerShows; }
  void HideBanner() override { ++bannerHides; }
};
