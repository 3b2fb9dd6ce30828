#include "chain/drag_feel.h"

#include <algorithm>
#include <cmath>

#include "board/node_controller.h"
#include "economy/audio_manager.h"
#include "engine/tween.h"

namespace drag {

namespace {
constexpr float kShakeSeconds = 0.28f;
constexpr float kShakeWidth = 0.012f;  // world units, each way
constexpr float kShakeTurns = 3;
constexpr float kFlashRise = 0.12f;  // share of the shake that the flash takes to come up
}  // namespace

std::vector<eng::Vec2> SegmentSamples(eng::Vec2 from, eng::Vec2 to, float step) {
  float length = (to - from).length();
  int n = std::isfinite(length) && step > 0 ? static_cast<int>(std::ceil(length / step)) : 1;
  n = std::clamp(n, 1, 4096);
  std::vector<eng::Vec2> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) out.push_back(from + (to - from) * (static_cast<float>(i) / n));
  return out;
}

void Refuse(eng::World& w, NodeController& block, eng::Color tint) {
  // The picture is the block's "node" child; the root keeps its slot and collider.
  eng::GameObject* picture = block.gameObject().find("node");
  if (!picture) picture = &block.gameObject();
  eng::Ref<eng::GameObject> ref(picture);
  eng::GameObject* flashObj = picture->find(kRefuseFlash);
  eng::Ref<eng::SpriteRenderer> flash(flashObj ? flashObj->getComponent<eng::SpriteRenderer>() : nullptr);
  float restX = 0;
  w.tweens().kill(picture, false);
  picture->transform().localPosition.x = restX;
  w.tweens()
      .value(picture, 0, 1, kShakeSeconds,
             [ref, flash, tint, restX](float t) {
               if (!ref) return;
               float swing = std::sin(t * kShakeTurns * 2 * 3.14159265f) * (1 - t);
               ref->transform().localPosition.x = restX + kShakeWidth * swing;
               // The red flash comes up at once and fades with the shake.
               if (eng::SpriteRenderer* f = flash.get()) {
                 float k = t < kFlashRise ? t / kFlashRise : (1 - t) / (1 - kFlashRise);
                 f->color = tint.withAlpha(tint.a * std::clamp(k, 0.f, 1.f));
                 f->rendering = t < 1;
               }
             })
      .setEase(eng::Ease::Linear);
  if (AudioManager* audio = AudioManager::instance.get()) audio->Play("refuse", 0);
}

void FingerLine(eng::LineRenderer* line, const NodeController* head, eng::Vec2 finger) {
  if (!line) return;
  if (!head) {
    line->setPositionCount(0);
    line->rendering = false;
    return;
  }
  line->rendering = true;
  line->setPositionCount(2);
  line->setPosition(0, head->transform().position());
  line->setPosition(1, {finger.x, finger.y, 0});
  line->startColor = head->color;
  line->endColor = head->color.withAlpha(0.35f);
}

}  // namespace drag
