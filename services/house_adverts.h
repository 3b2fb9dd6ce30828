// The desktop's adverts component: the game's own full-screen advert card with a
// countdown and a close button, and a banner strip. Full-screen adverts are kept out
// of the first minute after launch and at least a minute and a half apart.
#pragma once
#include <functional>
#include <string>

#include "engine/ui.h"
#include "services/adverts.h"

class HouseAdverts : public AdvertsComponent {
 public:
  float firstAdvertAfter = 60;   // seconds of game clock before the first full-screen advert
  float minimumGap = 90;         // seconds between the end of one and the next
  float rewardedCountdown = 5;   // a rewarded advert pays only when this has run out
  float interstitialLock = 2;    // an interstitial can be closed after this
  std::string headline = "Chain Merge";
  std::string tagline = "Merge bigger. Dream bigger.";

  void Initialise() override;
  bool InterstitialAvailable() override;
  void ShowInterstitial(std::function<void()> closed) override;
  bool RewardedAvailable() override;
  void ShowRewarded(std::function<void(bool)> completed) override;
  bool BannerAvailable() override { return true; }
  void ShowBanner(BannerPosition position) override;
  void HideBanner() override;

  void Update() override;
  void OnDestroy() override;
  // The close button's action: ends the advert that is showing.
  void CloseAdvert();
  bool Showing() const { return showing_; }
  eng::GameObject* Overlay() const { return overlay_.get(); }

 private:
  bool FullScreenReady() const;
  void Open(bool rewarded);
  void Build();

  bool showing_ = false, rewarded_ = false;
  double shownAt_ = 0, lastEnded_ = -1e9;
  std::function<void()> onClosed_;
  std::function<void(bool)> onCompleted_;
  eng::Ref<eng::GameObject> overlay_, banner_;
  eng::Ref<eng::Text> countdown_;
  eng::Ref<eng::Button> close_;
};
