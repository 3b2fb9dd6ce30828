// The adverts facade `_Ads`, the timed interstitial `TimerAd`, and the interface of
// the adverts component behind them.
#pragma once
#include <functional>
#include <string>

#include "engine/world.h"

enum class BannerPosition : int { TOP = 0, BOTTOM = 1 };

// The full-screen advert that covers the game now, if any.
enum class AdvertShowing { none, interstitial, rewarded };
const char* ToString(AdvertShowing a);

// What the facade needs of an adverts component (an advert network mediator on a
// phone, the house adverts or none on the desktop). Everything on the main thread.
class AdvertsComponent : public eng::Component {
 public:
  // Called each time a facade is activated; must tolerate repeated calls.
  virtual void Initialise() = 0;
  virtual bool InterstitialAvailable() = 0;
  // Shows the ready interstitial; calls `closed` once when it closes.
  virtual void ShowInterstitial(std::function<void()> closed) = 0;
  virtual bool RewardedAvailable() = 0;
  // Shows the ready rewarded advert; calls `completed` once on close, true when earned.
  virtual void ShowRewarded(std::function<void(bool)> completed) = 0;
  virtual bool BannerAvailable() = 0;
  virtual void ShowBanner(BannerPosition position) = 0;
  virtual void HideBanner() = 0;
  // Which full-screen advert shows now, and whether its close button works yet.
  virtual AdvertShowing Showing() const { return AdvertShowing::none; }
  virtual bool CanClose() const { return false; }
};

// An adverts component that never has inventory.
class NoAdverts : public AdvertsComponent {
 public:
  void Initialise() override {}
  bool InterstitialAvailable() override { return false; }
  void ShowInterstitial(std::function<void()>) override {}
  bool RewardedAvailable() override { return false; }
  void ShowRewarded(std::function<void(bool)>) override {}
  bool BannerAvailable() override { return false; }
  void ShowBanner(BannerPosition) override {}
  void HideBanner() override {}
};

class _Ads : public eng::Component {
 public:
  static inline eng::Service<_Ads> instance;

  BannerPosition bannerPosition = BannerPosition::BOTTOM;  // scene
  bool hasBanner = false;                                  // scene
  static std::function<void()> _onIntestitialAction;
  static std::function<void(bool)> _onResultAction;
  // Runs when a rewarded advert is asked for and none can be shown (the game says so
  // on screen); scene data.
  std::function<void()> onNoRewarded;
  // Runs when a rewarded advert closes before its reward (a message on screen); scene data.
  std::function<void()> onRewardedClosedEarly;

  eng::Ref<AdvertsComponent> adverts;  // scene: the component behind the facade

  void Awake() override;
  void OnEnable() override;

  // Shows an interstitial when one is ready; the continuation runs on close, or now.
  void ShowInterstitialAd(const std::string& location, std::function<void()> onContinueAction = {});
  bool IsInterstitialAdLoaded();
  // The close callback handed to the adverts component.
  void OnInterstitialAdClosedEvent();
  // Shows a rewarded advert when one is ready; onComplete(false) at once otherwise.
  void ShowRewardedAd(const std::string& location, std::function<void(bool)> onComplete);
  bool Is_RewardedVideoAvalaible();
  // The completion callback handed to the adverts component.
  void OnRewardedAdClosedEvent(bool rewardGiven);
  void ShowBanner(BannerPosition _bannerPosition);
  void HideBanner();
  // The full-screen advert showing now (none without an adverts component).
  AdvertShowing Showing() const;
  bool CanClose() const;
  // Shows a banner every 5 s while one is available; looks again after 15 s when not.
  eng::Routine BannerLoop();
};

class TimerAd : public eng::Component {
 public:
  static inline eng::Service<TimerAd> instance;

  float delay = 2;  // scene
  float timer = 0;  // scene
  // Whether now is a calm moment for a full-screen advert (no finger on the board, no
  // merge, no panel over play); scene data. Without it every moment is calm.
  std::function<bool()> calm;
  // Whether the board is in play (not paused, not under the menu or a panel): only
  // that time counts down; scene data. Without it all time counts.
  std::function<bool()> playing;
  // Seconds of play in a row before an advert may show: none just after Play, a
  // resume or a panel closing.
  float settle = 3;

  void Awake() override;
  // Counts play time down in fixed steps; at 0 the interstitial falls due.
  void FixedUpdate() override;
  // Asks for a due interstitial at the first calm frame once play has run `settle`
  // seconds in a row, and starts the countdown again.
  void Update() override;
  // In the background no time counts; back from it, play settles again.
  void OnApplicationPause(bool paused) override {
    background_ = paused;
    played_ = 0;
  }
  // The countdown has run out and the interstitial waits for a calm moment.
  bool due() const { return due_; }

 private:
  // `playing`, asked once a frame for its fixed steps: it looks through the UI for what
  // covers the board, and a frame may run several fixed steps.
  bool PlayingThisFrame();
  bool due_ = false;
  double played_ = 0;  // seconds of play since it last stopped
  bool background_ = false;
  int64_t playingFrame_ = -1;
  bool playingNow_ = true;
};
