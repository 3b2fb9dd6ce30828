#include "gameplay/mascot_pose.h"

#include <cmath>
#include <numbers>

#include "core/game_manager.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kBobPeriod = 1.8f;   // one bob, up and down and back
constexpr float kBobEvery = 4.5f;    // she holds still between bobs
constexpr float kBobHeight = 0.006f;
constexpr float kBobSteps = 4;
constexpr float kBlinkPeriod = 3.2f;
constexpr float kBlinkLength = 0.14f;

// The bob's height in steps at `inCycle` seconds into its cycle (0 once it is over).
float bobStep(float inCycle) {
  return inCycle < kBobPeriod ? std::round(kBobSteps * std::sin(kTwoPi * inCycle / kBobPeriod)) : 0;
}

// Seconds from `inCycle` until the bob takes its next step (looked for 1/120 s at a
// time), so that only the frames of its steps run: after the last step of a bob (and
// between bobs) that is the first step of the next one, since a bob starts and ends at
// rest.
float untilNextBobStep(float inCycle) {
  constexpr float kLook = 1.f / 120;
  const float now = bobStep(inCycle);
  for (float d = kLook; inCycle + d < kBobPeriod; d += kLook)
    if (bobStep(inCycle + d) != now) return d;
  float first = kLook;
  while (first < kBobPeriod && bobStep(first) == 0) first += kLook;
  return kBobEvery - inCycle + first;
}
constexpr float kKissPeriod = 2.0f;
constexpr float kWavePeriod = 0.7f;

eng::Vec3 posOf(const eng::Ref<eng::SpriteRenderer>& r) {
  return r ? r->transform().localPosition : eng::Vec3{};
}
void place(const eng::Ref<eng::SpriteRenderer>& r, eng::Vec3 p) {
  if (r) r->transform().localPosition = p;
}
void show(const eng::Ref<eng::SpriteRenderer>& r, bool on) {
  if (r) r->rendering = on;
}
float smooth(float x) {
  x = x < 0 ? 0 : x > 1 ? 1 : x;
  return x * x * (3 - 2 * x);
}

}  // namespace

void MascotPose::Start() {
  bodyRest_ = posOf(body);
  eyesRest_ = posOf(eyesOpen);
  mouthRest_ = posOf(smile);
  leftRest_ = posOf(handLeft);
  rightRest_ = posOf(handRight);
  started_ = true;
}

MascotPose::Pose MascotPose::pose() const {
  eng::Animator* a = animator.get();
  if (!a) return Pose::Idle;
  if (a->GetBool("isFly")) return Pose::FlyKiss;
  if (a->GetBool("isIdle")) return Pose::Idle;
  return Pose::Wave;
}

void MascotPose::Update() {
  if (!started_) return;
  // Behind a panel that holds the board (the menu, pause, a new best) she stands still.
  if (GameManager::instance && GameManager::instance->gameState == GameStates::Loading) return;
  t_ += world().deltaTime();
  Pose p = pose();
  // A bob now and then rather than all the time: she stands still for a few seconds,
  // then bobs once, in steps of a quarter of its height (under half a pixel at the
  // usual sizes). While she stands still nothing is drawn.
  const float inCycle = std::fmod(t_, kBobEvery);
  float bob = kBobHeight * bobStep(inCycle) / kBobSteps;
  eng::Vec3 up{0, bob, 0};
  place(body, bodyRest_ + up);
  if (body) body->transform().localScale = {1 - bob * 2.5f, 1 + bob * 2.5f, 1};
  place(eyesOpen, eyesRest_ + up);
  place(eyesClosed, eyesRest_ + up);
  place(smile, mouthRest_ + up);
  place(kiss, mouthRest_ + up);
  place(handLeft, leftRest_ + up * 0.6f);

  bool blinkLayer = animator && animator->GetLayerWeight(1) > 0.5f;
  const float inBlink = std::fmod(t_, kBlinkPeriod);
  bool blink = blinkLayer && inBlink < kBlinkLength;
  // When she next moves: every frame through a gesture, else at the bob's next step,
  // the next bob, the blink's end or the next blink.
  if (p != Pose::Idle) {
    world().wantFrameIn(0);
  } else {
    float next = untilNextBobStep(inCycle);
    if (blinkLayer) next = std::min(next, blink ? kBlinkLength - inBlink : kBlinkPeriod - inBlink);
    world().wantFrameIn(next);
  }
  bool kissing = false;
  float heartAt = -1;  // 0..1 along the heart's flight, or -1 when hidden

  switch (p) {
    case Pose::Wave: {
      float w = std::sin(kTwoPi * t_ / kWavePeriod);
      place(handRight, rightRest_ + eng::Vec3{0.012f, 0.05f + 0.006f * w, 0});
      if (handRight) handRight->transform().localEulerAngles = {0, 0, 25 * w};
      break;
    }
    case Pose::Idle:
      place(handRight, rightRest_ + up * 0.6f);
      if (handRight) handRight->transform().localEulerAngles = {};
      break;
    case Pose::FlyKiss: {
      float c = std::fmod(t_, kKissPeriod) / kKissPeriod;  // 0..1 through one kiss
      float toMouth = smooth(c / 0.3f) * (1 - smooth((c - 0.45f) / 0.2f));
      eng::Vec3 mouth = mouthRest_ + up + eng::Vec3{0.018f, -0.004f, 0};
      place(handRight, lerp(rightRest_ + up * 0.6f, mouth, toMouth));
      if (handRight) handRight->transform().localEulerAngles = {};
      kissing = c < 0.55f;
      if (c >= 0.42f) heartAt = (c - 0.42f) / 0.58f;
      break;
    }
  }
  show(eyesOpen, !(blink || kissing));
  show(eyesClosed, blink || kissing);
  show(smile, !kissing);
  show(kiss, kissing);
  if (heart) {
    heart->rendering = heartAt >= 0;
    if (heartAt >= 0) {
      eng::Vec3 from = mouthRest_ + eng::Vec3{0.03f, 0, 0};
      eng::Vec3 to = from + eng::Vec3{0.11f, 0.13f, 0};
      eng::Vec3 pos = lerp(from, to, heartAt);
      pos.x += 0.01f * std::sin(kTwoPi * heartAt * 1.5f);
      heart->transform().localPosition = pos;
      float s = 0.4f + 0.7f * smooth(heartAt / 0.4f);
      heart->transform().localScale = {s, s, 1};
      heart->color.a = 1 - smooth((heartAt - 0.55f) / 0.45f);
    }
  }
}
