#include "gameplay/autoplay.h"

#include <string>

#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "engine/ui.h"
#include "gameplay/board_moves.h"

namespace {

constexpr int kFramesPerStep = 4;
constexpr int kBombPrice = 100;

bool TopmostAt(eng::World& w, eng::GameObject* g, eng::Vec2 p) {
  for (eng::GameObject* hit = w.ui().pick(w, p); hit; hit = hit->parent())
    if (hit == g) return true;
  return false;
}

}  // namespace

const std::vector<const char*>& AutoPlayer::PreferredButtons() {
  static const std::vector<const char*> words = {"CloseButton", "Claim", "NoThanks", "TryAgain", "Resume",
                                                 "Next",        "Continue", "Play",  "Close",    "Back"};
  return words;
}

void AutoPlayer::Tap(eng::Vec2 at) {
  world().pointerFeed().press(at);
  path_.push_back(at);
  pressed_ = true;
}

void AutoPlayer::Update() {
  eng::World& w = world();
  w.wantFrameIn(0);  // it plays frame by frame
  if (pressed_ && path_.empty()) {
    w.pointerFeed().release();
    pressed_ = false;
    cooldown_ = 45;  // let the merge, the refill and the slide finish
    return;
  }
  if (!path_.empty()) {
    w.pointerFeed().move(path_.front());
    path_.erase(path_.begin());
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  GameManager* gm = GameManager::instance.get();
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  bool merging = sel && sel->merging();
  if (gm && gm->gameState == GameStates::Running && !merging) {
    if (StartADrag()) return;
    // no chain left: a bomb opens the board again, when the gems cover it
    if (!moves::SettledBlocks().empty() && w.store().GetInt(keys::totalGems, 0) >= kBombPrice &&
        PressButtonNamed("BombButton"))
      return;
  }
  if (gm && gm->gameState == GameStates::powerUpState && gm->powerUps == PowerUps::bustBlock && BombABlock()) return;
  if (PressAPanelButton()) return;
  cooldown_ = 10;
}

bool AutoPlayer::PressButtonNamed(const char* word) {
  eng::World& w = world();
  const eng::Rect& area = w.viewport().playArea;
  std::vector<eng::Button*> found;
  w.visit(
      [&](eng::GameObject& g) {
        auto* b = g.getComponent<eng::Button>();
        if (!b || !b->isActiveAndEnabled() || !b->interactable) return;
        if (g.name.find(word) == std::string::npos) return;
        eng::Rect r = eng::UiGeometry::screenRect(g, area);
        if (r.w <= 0 || r.h <= 0 || !TopmostAt(w, &g, r.center())) return;
        found.push_back(b);
      },
      false);
  if (found.empty()) return false;
  eng::Button* b = found[Pick(static_cast<int>(found.size()))];
  Tap(eng::UiGeometry::screenRect(b->gameObject(), area).center());
  ++presses_;
  return true;
}

bool AutoPlayer::PressAPanelButton() {
  GameManager* gm = GameManager::instance.get();
  bool held = !gm || gm->gameState != GameStates::Running;
  for (const char* word : PreferredButtons()) {
    // while the board runs, only the play button, advert closes and a new board (the
    // level-failed panel can come up over a board that a reward set running again)
    // are worth pressing
    std::string w(word);
    bool wanted = held || w == "Play" || w == "CloseButton" || w == "TryAgain";
    if (wanted && PressButtonNamed(word)) return true;
  }
  return false;
}

bool AutoPlayer::StartADrag() {
  std::vector<NodeController*> blocks = moves::SettledBlocks();
  eng::Camera* cam = world().mainCamera();
  if (blocks.empty() || !cam) return false;
  std::vector<NodeController*> chain = moves::FindChain(blocks, 2 + Pick(6), rng_);
  if (chain.size() < 2) return false;
  eng::Vec2 prev = cam->WorldToScreenPoint(chain[0]->transform().position());
  world().pointerFeed().press(prev);
  pressed_ = true;
  for (size_t k = 1; k < chain.size(); ++k) {
    eng::Vec2 next = cam->WorldToScreenPoint(chain[k]->transform().position());
    for (int s = 1; s <= kFramesPerStep; ++s)
      path_.push_back(prev + (next - prev) * (static_cast<float>(s) / kFramesPerStep));
    prev = next;
  }
  path_.push_back(prev);
  ++drags_;
  return true;
}

bool AutoPlayer::BombABlock() {
  std::vector<NodeController*> blocks = moves::SettledBlocks();
  eng::Camera* cam = world().mainCamera();
  if (blocks.empty() || !cam) return false;
  Tap(cam->WorldToScreenPoint(blocks[Pick(static_cast<int>(blocks.size()))]->transform().position()));
  ++bombs_;
  return true;
}
