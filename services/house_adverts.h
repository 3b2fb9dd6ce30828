// The desktop's adverts component: the game's own full-screen advert card with a
// countdown and a close button, and a banner strip. Interstitials are kept out of the
// first minute after launch and at least a minute and a half apart; a rewarded advert
// is the player's own choice and shows whenever no other advert does. While an advert
// shows, its canvas is above every screen and takes the pointer and the back action.
#pragma once
#include <functional>
#include <string>

#include "engine/ui.h"
#include "services/adverts.h"

class HouseAdverts : public AdvertsComponent {
 public:
  float firstAdvertAfter = 60;   // seconds of game clock before the first interstitial
  float minimumGap = 90;         // seconds from the end of an advert to the next interstitial
  float rewardedCountdown = 5;   // a rewarded advert pays only when this has run out
  float interstitialLock = 2;    // an interstitial can be closed after this
  std::string headline = "Chain Merge";
  std::string tagline;  // empty: the table's, in the player's language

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
  AdvertShowing Showing() const override;
  bool CanClose() const override;
  // The back action while an advert shows: the close button's press where it works.
  eng::GameObject* Overlay() const { return overlay_.get(); }

 private:
  bool InterstitialReady() const;
  bool OnBack();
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
