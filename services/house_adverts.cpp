/*
 * Draws the game's own adverts on a canvas kept across scene loads: a full-screen card over a
 * shade, and a banner strip, both built hidden and then switched on and off. ShowInterstitial and
 * ShowRewarded store the caller's callback and go through Open, which notes the start time and
 * mutes the sound; Update then works out the countdown from world time. The close button and the
 * back action both lead to CloseAdvert, which checks the lock, restores the sound and runs the
 * stored callback. The two kinds share one showing state.
 */
#include "services/house_adverts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/localized_text.h"
#include "core/strings.h"
#include "engine/audio.h"
#include "engine/world.h"

namespace {

eng::Sprite Panel(float w, float h, float r, eng::Color top, eng::Color bottom) {
  auto s = std::make_shared<eng::SpriteData>();
  s->name = "houseAdvertPanel";
  s->size = {w, h};
  s->shapes.push_back(eng::shapes::rrect({0, 0}, {w, h}, r, top, bottom));
  return s;
}

eng::GameObject* Child(eng::GameObject* parent, const char* name, eng::Vec2 at, eng::Vec2 size) {
  eng::GameObject* g = parent->createChild(name);
  g->layer = eng::kUiLayer;
  g->rect.sizeDelta = size;
  g->transform().setAnchoredPosition(at);
  return g;
}

eng::Text* Label(eng::GameObject* parent, const char* name, eng::Vec2 at, eng::Vec2 size, const std::string& text,
                 float fontSize, eng::Color color) {
  auto* t = Child(parent, name, at, size)->addComponent<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

}  // namespace

void HouseAdverts::Initialise() {
  // Build makes the card and the banner together, so the overlay's presence is enough to keep
  // repeated calls from building a second canvas.
  if (!overlay_) Build();
}

void HouseAdverts::Build() {
  eng::GameObject* root = world().create("HouseAdvert");
  root->layer = eng::kUiLayer;
  world().dontDestroyOnLoad(root);
  auto* canvas = root->addComponent<eng::Canvas>();
  canvas->sortingOrder = 100;  // above every other screen
  // The canvas sits on a root object of its own, not under this component, so its callbacks hold a
  // Ref and test it before each use.
  eng::Ref<HouseAdverts> owner(this);
  canvas->onBack = [owner] {
    HouseAdverts* h = owner.get();
    return h && h->OnBack();
  };

  eng::GameObject* shade = Child(root, "Shade", {0, 0}, {0, 0});
  // Anchors at opposite corners with a zero size delta stretch the shade over its whole parent.
  shade->rect.anchorMin = {0, 0};
  shade->rect.anchorMax = {1, 1};
  shade->addComponent<eng::Image>()->color = {0.02f, 0.03f, 0.08f, 0.92f};

  eng::GameObject* card = Child(shade, "Card", {0, 60}, {860, 1180});
  card->addComponent<eng::Image>()->sprite =
      Panel(860, 1180, 60, eng::Color::rgb(0x5b3fd6), eng::Color::rgb(0x2a1a78));
  Localize(Label(card, "Sponsored", {0, 520}, {700, 60}, "", 34, {1, 1, 1, 0.6f}), "advert.sponsored");
  Label(card, "Headline", {0, 300}, {760, 160}, headline, 110, eng::Color::rgb(0xffd84a))->outline =
      eng::Color::rgb(0x1b1040);
  eng::Text* tag = Label(card, "Tagline", {0, 140}, {760, 90}, tagline, 48, {1, 1, 1, 1});
  if (tagline.empty()) Localize(tag, "advert.tagline");
  // a little stack of blocks as the advert's picture
  const unsigned colours[] = {0xff6b6b, 0x4ecdc4, 0xffd93d, 0x6bcB77};
  for (int i = 0; i < 4; ++i) {
    auto disc = std::make_shared<eng::SpriteData>();
    disc->size = {150, 150};
    disc->shapes.push_back(eng::shapes::disc({0, 0}, 150, eng::Color::rgb(colours[i])));
    // The shift gives the labels 2, 8, 32 and 128 for i = 0 to 3.
    disc->shapes.push_back(eng::shapes::text(std::to_string(2 << (i * 2)), {0, 0}, 56, {1, 1, 1, 1},
                                             eng::shapes::kNone, {0, 0, 0, 0.5f}, 3));
    auto* img = Child(card, "Block", {-270.f + 180.f * i, -120.f + (i % 2) * 40.f}, {150, 150})->addComponent<eng::Image>();
    img->sprite = disc;
  }
  countdown_ = Label(card, "Countdown", {0, -420}, {760, 80}, "", 44, {1, 1, 1, 0.85f});

  eng::GameObject* closeObj = Child(card, "CloseButton", {360, 520}, {110, 110});
  closeObj->addComponent<eng::Image>()->sprite = Panel(110, 110, 55, {1, 1, 1, 0.95f}, {0.85f, 0.85f, 0.9f, 0.95f});
  Label(closeObj, "X", {0, 0}, {110, 110}, "X", 56, eng::Color::rgb(0x2a1a78));
  close_ = closeObj->addComponent<eng::Button>();
  eng::Ref<HouseAdverts> self(this);
  close_->addListener([self] {
    if (HouseAdverts* h = self.get()) h->CloseAdvert();
  });
  shade->addComponent<eng::TapGuard>();  // a tap meant for the game does not close it
  shade->setActive(false);
  overlay_ = shade;

  eng::GameObject* strip = Child(root, "Banner", {0, 0}, {1080, 120});
  strip->addComponent<eng::Image>()->sprite = Panel(1080, 120, 0, eng::Color::rgb(0x2b2f5a), eng::Color::rgb(0x1b1e3d));
  strip->getComponent<eng::Image>()->raycastTarget = true;
  Label(strip, "Text", {0, 0}, {1000, 100}, headline + "  -  " + (tagline.empty() ? tr("advert.tagline") : tagline), 40,
        {1, 1, 1, 0.9f});
  strip->setActive(false);
  banner_ = strip;
}

void HouseAdverts::OnDestroy() {
  // The overlay's root is the "HouseAdvert" object, so the banner goes with it. A scene load would
  // not remove that root by itself.
  if (eng::GameObject* o = overlay_.get()) world().destroy(o->root());
  // Lifts the mute only if an advert was showing, so a mute set elsewhere stays.
  if (eng::AudioOutput* a = world().audio(); a && showing_) a->setMuted(false);
}

bool HouseAdverts::InterstitialReady() const {
  double now = world().time();
  // The gap runs from the end of either kind of advert: with the defaults, a rewarded one closed
  // at 100 s holds interstitials back until 190 s. The 1e-6 absorbs rounding in the clock at the
  // exact limit.
  return !showing_ && now + 1e-6 >= firstAdvertAfter && now - lastEnded_ + 1e-6 >= minimumGap;
}

bool HouseAdverts::InterstitialAvailable() { return InterstitialReady(); }
bool HouseAdverts::RewardedAvailable() { return !showing_; }

AdvertShowing HouseAdverts::Showing() const {
  if (!showing_) return AdvertShowing::none;
  return rewarded_ ? AdvertShowing::rewarded : AdvertShowing::interstitial;
}

bool HouseAdverts::CanClose() const {
  return showing_ && (rewarded_ || world().time() - shownAt_ + 1e-6 >= interstitialLock);
}

bool HouseAdverts::OnBack() {
  if (!showing_) return false;
  CloseAdvert();  // refuses an interstitial still locked; a rewarded one closed early pays nothing
  return true;    // nothing under the advert hears it
}

void HouseAdverts::ShowInterstitial(std::function<void()> closed) {
  onClosed_ = std::move(closed);
  Open(false);
}

void HouseAdverts::ShowRewarded(std::function<void(bool)> completed) {
  onCompleted_ = std::move(completed);
  Open(true);
}

void HouseAdverts::Open(bool rewarded) {
  if (!overlay_) Build();
  showing_ = true;
  rewarded_ = rewarded;
  shownAt_ = world().time();
  overlay_->setActive(true);
  if (eng::AudioOutput* a = world().audio()) a->setMuted(true);
  // Sets the button and the countdown text at once, so the card does not appear with those of the
  // previous advert.
  Update();
}

void HouseAdverts::Update() {
  if (!showing_) return;
  double left = (rewarded_ ? rewardedCountdown : interstitialLock) - (world().time() - shownAt_);
  if (eng::Button* b = close_.get()) b->interactable = rewarded_ || left <= 0;
  // the countdown's next second
  if (left > 0) world().wantFrameIn(left - std::floor(left - 1e-9));
  if (eng::Text* t = countdown_.get()) {
    // Rounds up, so 4.2 s left reads 5 and 0 appears only once the time has run out.
    int secs = static_cast<int>(std::ceil(std::max(0.0, left)));
    const auto seconds = fmt::arg("seconds", secs);
    if (rewarded_) t->text = secs > 0 ? tr("advert.rewardIn", seconds) : tr("advert.rewardEarned");
    else t->text = secs > 0 ? tr("advert.closeIn", seconds) : "";
  }
}

void HouseAdverts::CloseAdvert() {
  if (!showing_) return;
  bool rewarded = rewarded_;
  bool earned = world().time() - shownAt_ + 1e-6 >= rewardedCountdown;
  // The lock is checked here as well as on the button, because the back action calls this without
  // going through the button.
  if (!rewarded && world().time() - shownAt_ + 1e-6 < interstitialLock) return;
  // The state is cleared before the callback runs, so the callback finds no advert showing and may
  // ask for another one.
  showing_ = false;
  lastEnded_ = world().time();
  if (overlay_) overlay_->setActive(false);
  if (eng::AudioOutput* a = world().audio()) a->setMuted(false);
  if (rewarded) {
    // Moved out and emptied before the call: if the callback opens a new rewarded advert, the
    // callback stored for that one is not wiped afterwards.
    auto done = std::move(onCompleted_);
    onCompleted_ = nullptr;
    if (done) done(earned);
  } else {
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) done();
  }
}

void HouseAdverts::ShowBanner(BannerPosition position) {
  if (!banner_) Build();
  eng::GameObject* b = banner_.get();
  // Anchor and pivot share the same height, 1 for the top and 0 for the bottom, so the strip lies
  // flush against that edge and inside the screen.
  b->rect.anchorMin = b->rect.anchorMax = {0.5f, position == BannerPosition::TOP ? 1.f : 0.f};
  b->rect.pivot = {0.5f, position == BannerPosition::TOP ? 1.f : 0.f};
  b->setActive(true);
}

void HouseAdverts::HideBanner() {
  // Before anything is built there is no banner, and the call does nothing.
  if (eng::GameObject* b = banner_.get()) b->setActive(false);
}
