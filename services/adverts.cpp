#include "services/adverts.h"

std::function<void()> _Ads::_onIntestitialAction;
std::function<void(bool)> _Ads::_onResultAction;

namespace {
// The one empty continuation of the timed interstitial, made on first use.
const std::function<void()>& EmptyContinuation() {
  static const std::function<void()> empty = [] {};
  return empty;
}
}  // namespace

const char* ToString(AdvertShowing a) {
  switch (a) {
    case AdvertShowing::none: return "none";
    case AdvertShowing::interstitial: return "interstitial";
    case AdvertShowing::rewarded: return "rewarded";
  }
  return "none";
}

AdvertShowing _Ads::Showing() const {
  const AdvertsComponent* a = adverts.get();
  return a ? a->Showing() : AdvertShowing::none;
}

bool _Ads::CanClose() const {
  const AdvertsComponent* a = adverts.get();
  return a && a->CanClose();
}

void _Ads::Awake() {
  if (!instance) {
    if (!gameObject().parent()) world().dontDestroyOnLoad(&gameObject());
    instance = this;
  } else if (instance.get() != this) {
    world().destroy(&gameObject());
  }
}

void _Ads::OnEnable() {
  if (AdvertsComponent* a = adverts.get()) a->Initialise();
}

bool _Ads::IsInterstitialAdLoaded() {
  AdvertsComponent* a = adverts.get();
  return a && a->InterstitialAvailable();
}

void _Ads::ShowInterstitialAd(const std::string&, std::function<void()> onContinueAction) {
  bool ready = IsInterstitialAdLoaded();
  _onIntestitialAction = onContinueAction;
  if (!onContinueAction) return;
  if (!ready) {
    onContinueAction();  // stays in the slot until the next request or close
    return;
  }
  eng::Ref<_Ads> self(this);
  adverts->ShowInterstitial([self] {
    if (_Ads* ads = self.get()) ads->OnInterstitialAdClosedEvent();
  });
}

void _Ads::OnInterstitialAdClosedEvent() {
  if (!_onIntestitialAction) return;
  auto action = std::move(_onIntestitialAction);
  _onIntestitialAction = nullptr;
  action();
}

bool _Ads::Is_RewardedVideoAvalaible() {
  AdvertsComponent* a = adverts.get();
  return a && a->RewardedAvailable();
}

void _Ads::ShowRewardedAd(const std::string&, std::function<void(bool)> onComplete) {
  _onResultAction = onComplete;
  bool ready = Is_RewardedVideoAvalaible();
  if (!onComplete) return;
  if (!ready) {
    if (onNoRewarded) onNoRewarded();
    onComplete(false);
    return;
  }
  eng::Ref<_Ads> self(this);
  adverts->ShowRewarded([self](bool earned) {
    if (_Ads* ads = self.get()) ads->OnRewardedAdClosedEvent(earned);
  });
}

void _Ads::OnRewardedAdClosedEvent(bool rewardGiven) {
  auto callback = std::move(_onResultAction);
  _onResultAction = nullptr;
  if (!rewardGiven && callback && onRewardedClosedEarly) onRewardedClosedEarly();
  if (callback) callback(rewardGiven);
}

void _Ads::ShowBanner(BannerPosition _bannerPosition) {
  bannerPosition = _bannerPosition;
  if (AdvertsComponent* a = adverts.get()) a->ShowBanner(bannerPosition);
}

void _Ads::HideBanner() {
  if (AdvertsComponent* a = adverts.get()) a->HideBanner();
}

eng::Routine _Ads::BannerLoop() {
  co_await eng::Wait{2};
  for (;;) {
    AdvertsComponent* a = adverts.get();
    hasBanner = a && a->BannerAvailable();
    if (!hasBanner) break;
    co_await eng::Wait{5};
    ShowBanner(bannerPosition);
  }
  co_await eng::Wait{15};
  StartCoroutine(BannerLoop());
}

void TimerAd::Awake() {
  if (!instance) {
    instance = this;
    timer = delay;
  }
}

bool TimerAd::PlayingThisFrame() {
  if (!playing) return true;
  if (world().frameCount() != playingFrame_) {
    playingFrame_ = world().frameCount();
    playingNow_ = playing();
  }
  return playingNow_;
}

void TimerAd::FixedUpdate() {
  if (background_ || !PlayingThisFrame()) {
    played_ = 0;
    return;
  }
  played_ += eng::World::kFixedStep;
  if (due_) return;  // the countdown starts again once the due advert was asked for
  timer -= static_cast<float>(eng::World::kFixedStep);
  if (timer > 0) return;
  due_ = true;
  world().log("TImer Up ad");
}

void TimerAd::Update() {
  // Counted in fixed steps, which a long wait keeps: while play counts, a frame is
  // asked for at the countdown's end and then when play has settled (a calm moment
  // comes with a frame of its own: a release, a merge's end).
  const bool counting = !background_ && (!playing || playing());
  if (counting && !due_) world().wantFrameIn(timer);
  else if (counting && played_ + 1e-6 < settle) world().wantFrameIn(settle - played_);
  // Never mid-drag, mid-merge or over a panel: the advert waits for a calm frame.
  if (!due_ || played_ + 1e-6 < settle || (calm && !calm())) return;
  due_ = false;
  timer = delay;
  if (_Ads* ads = _Ads::instance.get()) ads->ShowInterstitialAd("InterstitialAd", EmptyContinuation());
}
