#include "gameplay/scene_parts.h"

#include <algorithm>
#include <cmath>

#include "core/strings.h"
#include "board/node_controller.h"
#include "board/toturiol_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/score_manager.h"
#include "engine/camera.h"
#include "engine/tween.h"
#include "gameplay/board_moves.h"
#include "meta/daily_reward.h"
#include "ui/level_controller.h"
#include "ui/ui_manager.h"

float LabelFit::SizeFor(size_t chars, float baseSize) {
  if (chars <= 2) return baseSize;
  if (chars == 3) return baseSize * 0.8f;
  if (chars == 4) return baseSize * 0.66f;
  return baseSize * 0.56f;
}

void LabelFit::Update() {
  if (eng::Text* t = label.get()) t->fontSize = SizeFor(t->text.size(), baseSize);
}

void ChainGlow::Update() {
  eng::SpriteRenderer* g = glow.get();
  NodeController* b = block.get();
  if (!g || !b) return;
  bool on = false;
  if (NodeSelectionController* nsc = NodeSelectionController::instance.get())
    for (const auto& n : nsc->allSelectedNodes)
      if (n.get() == b) on = true;
  g->rendering = on;
}

void LineRim::Update() {
  auto* own = gameObject().getComponent<eng::LineRenderer>();
  eng::LineRenderer* src = source.get();
  if (!own) return;
  if (!src) {
    own->setPositionCount(0);
    return;
  }
  own->positions = src->positions;
  own->rendering = src->rendering && src->isActiveAndEnabled();
}

void PopIn::Awake() { rest_ = transform().localScale; }

void PopIn::OnEnable() {
  eng::GameObject* g = &gameObject();
  // A burst cut short by a newer pop-up leaves the scale where it was: start from rest.
  // Only the scale is stopped; the pop-up's rise (and the completion that hides it)
  // belongs to the controller.
  burst_.kill(false);
  transform().localScale = rest_;
  burst_ = world().tweens().punchScale(g, {punch, punch, 0}, seconds, 1, 0);
}

void Blast::OnEnable() {
  t_ = 0;
  if (eng::GameObject* b = board.get(); b && !shaking_) {
    boardRest_ = b->transform().localPosition;
    shaking_ = true;
  }
  Draw(0);
}

void Blast::OnDisable() {
  if (eng::GameObject* b = board.get(); b && shaking_) b->transform().localPosition = boardRest_;
  shaking_ = false;
}

void Blast::Update() {
  t_ += world().deltaTime();
  if (t_ >= seconds) {
    gameObject().setActive(false);
    return;
  }
  Draw(t_);
  world().wantFrameIn(0);  // the blast moves every frame until its end
}

void Blast::Draw(float t) {
  const float pi = 3.14159265f;
  float u = seconds > 0 ? std::clamp(t / seconds, 0.f, 1.f) : 1;
  if (eng::SpriteRenderer* f = flash.get()) {
    float k = flashSeconds > 0 ? std::clamp(t / flashSeconds, 0.f, 1.f) : 1;
    float size = 0.6f + 0.9f * eng::applyEase(eng::Ease::OutQuad, k);
    f->transform().localScale = {size, size, 1};
    f->color.a = 1 - k;
    f->rendering = k < 1;
  }
  if (eng::SpriteRenderer* r = ring.get()) {
    float size = 0.4f + (ringReach - 0.4f) * eng::applyEase(eng::Ease::OutCubic, u);
    r->transform().localScale = {size, size, 1};
    r->color.a = 1 - u;
  }
  float out = sparkReach * eng::applyEase(eng::Ease::OutCubic, u);
  for (size_t i = 0; i < sparks.size(); ++i)
    if (eng::SpriteRenderer* s = sparks[i].get()) {
      float angle = 2 * pi * static_cast<float>(i) / static_cast<float>(sparks.size()) + 0.3f;
      s->transform().localPosition = {std::cos(angle) * out, std::sin(angle) * out, 0};
      float size = 1 - 0.6f * u;
      s->transform().localScale = {size, size, 1};
      s->color.a = 1 - u * u;
    }
  if (eng::GameObject* b = board.get(); b && shaking_) {
    float k = shakeSeconds > 0 ? std::clamp(t / shakeSeconds, 0.f, 1.f) : 1;
    float fade = 1 - k;
    b->transform().localPosition = {boardRest_.x + shakeWidth * fade * std::sin(k * 7 * 2 * pi),
                                    boardRest_.y + shakeWidth * 0.6f * fade * std::sin(k * 5 * 2 * pi + 1),
                                    boardRest_.z};
  }
}

void KeepOnScreen::Update() {
  auto* r = gameObject().getComponent<eng::SpriteRenderer>();
  eng::Camera* cam = world().mainCamera();
  if (!r || !r->sprite || !cam) return;
  const eng::Rect& area = world().viewport().playArea;
  float halfView = area.h > 0 ? cam->orthographicSize * area.w / area.h : cam->orthographicSize;
  float half = r->sprite->size.x / r->sprite->pixelsPerUnit / 2 * std::fabs(transform().lossyScale().x);
  float limit = std::max(0.f, halfView - half - margin);
  eng::Vec3 p = transform().position();
  float x = std::clamp(p.x - cam->transform().position().x, -limit, limit) + cam->transform().position().x;
  if (x != p.x) transform().setPosition({x, p.y, p.z});
}

void CoverView::Update() {
  auto* r = gameObject().getComponent<eng::SpriteRenderer>();
  eng::Camera* cam = world().mainCamera();
  if (!r || !r->sprite || !cam) return;
  const eng::Viewport& vp = world().viewport();
  const eng::Rect& area = vp.playArea;
  if (!(area.w > 0) || !(area.h > 0) || !(r->sprite->size.x > 0) || !(r->sprite->size.y > 0)) return;
  // world units of the whole window, each way
  const float perPx = 2 * cam->orthographicSize / area.h;
  const float w = vp.windowW * perPx, h = vp.windowH * perPx;
  const float sw = r->sprite->size.x / r->sprite->pixelsPerUnit, sh = r->sprite->size.y / r->sprite->pixelsPerUnit;
  // centred on the window, which is off the camera's centre when the insets are uneven
  const eng::Vec2 mid{(vp.windowW / 2.f - (area.x + area.w / 2)) * perPx, ((area.y + area.h / 2) - vp.windowH / 2.f) * perPx};
  const eng::Vec3 scale{std::max(1.f, w / sw), std::max(1.f, h / sh), 1};
  if (transform().localScale.x != scale.x || transform().localScale.y != scale.y) transform().localScale = scale;
  const eng::Vec3 at{mid.x, mid.y, transform().localPosition.z};
  if (transform().localPosition.x != at.x || transform().localPosition.y != at.y) transform().localPosition = at;
}

void MergeSound::Update() {
  ScoreManager* s = ScoreManager::instance.get();
  if (!s) return;
  if (last_ >= 0 && s->score > last_)
    if (AudioManager* a = AudioManager::instance.get()) a->Play("merge");
  last_ = s->score;
}

void ScoreInit::Start() {
  if (ScoreManager* s = ScoreManager::instance.get()) s->Init();
}

void LevelStarter::Start() {
  if (LevelController* l = LevelController::instance.get()) l->StartGame();
}

void GiftDot::OnEnable() { Refresh(); }

void GiftDot::Update() {
  Refresh();  // a look at the store's cache and the calendar: cheap
  world().wantFrameIn(checkEvery);  // the calendar moves on while nothing else does
}

void GiftDot::Refresh() {
  DailyRewardController* d = daily.get();
  if (eng::GameObject* g = dot.get()) g->setActive(d && d->CanClaim());
}

void TutorialGuide::Start() {
  if (UiManager* ui = UiManager::instance.get())
    if (eng::GameObject* bar = ui->mainUiPanel.get()) bar->setActive(false);
}

void TutorialGuide::Update() {
  ToturiolController* tc = tutorial.get();
  if (!tc) return;
  int step = tc->totalTutorialSteps;
  int n = static_cast<int>(tc->batches.size());
  t_ += world().deltaTime();
  if (step != shownStep_) {
    shownStep_ = step;
    t_ = 0;
    if (eng::Text* h = hintText.get(); h && step >= 0 && step < static_cast<int>(hints.size())) h->text = tr(hints[step]);
  }
  // The hint and the marker belong over the board: never over the menu or a panel.
  bool inPlay = moves::BoardInPlay(world());
  if (eng::GameObject* b = bubble.get(); b && b->activeSelf() != inPlay) b->setActive(inPlay);
  // The marker traces the batch's chain while no finger is on the board.
  if (eng::SpriteRenderer* m = marker.get()) {
    bool dragging = NodeSelectionController::instance && !NodeSelectionController::instance->allSelectedNodes.empty();
    bool show = inPlay && !finishing_ && !dragging && step >= 0 && step < static_cast<int>(paths.size()) &&
                paths[step].size() >= 2 && t_ > 0.6f;
    if (inPlay && !show && t_ <= 0.6f) world().wantFrameIn(0.6 - t_ + 1e-3);  // the marker's start
    m->rendering = show;
    if (show) {
      world().wantFrameIn(0);  // the marker glides every frame
      const auto& path = paths[step];
      float segTime = 0.45f, hold = 0.6f;
      float loop = segTime * static_cast<float>(path.size() - 1) + hold * 2;
      float u = std::fmod(t_ - 0.6f, loop) - hold;
      float k = u <= 0 ? 0 : std::min(u / segTime, static_cast<float>(path.size() - 1));
      size_t i = std::min(static_cast<size_t>(k), path.size() - 2);
      float f = k - static_cast<float>(i);
      m->transform().localPosition = eng::lerp(path[i], path[i + 1], f);
      float press = u <= 0 ? 1.15f : 1.0f;
      m->transform().localScale = {press, press, 1};
      m->color.a = k >= static_cast<float>(path.size() - 1) ? 0.45f : 0.9f;
    }
  }
  if (!finishing_ && n > 0 && step >= n) {
    finishing_ = true;
    if (eng::GameObject* b = doneBanner.get()) b->setActive(true);
    if (eng::Text* h = hintText.get()) h->text = tr("tutorial.done");
    Invoke([this] { Finish(); }, finishDelay);
  }
}

void TutorialGuide::Finish() {
  world().store().SetInt(keys::tutorialDone, 1);
  if (GameManager* gm = GameManager::instance.get()) gm->isToturial = false;
  if (UiManager* ui = UiManager::instance.get())
    if (eng::GameObject* bar = ui->mainUiPanel.get()) bar->setActive(true);
  world().loadScene(1);
}
