/*
 * Plays the game through the pointer feed, dragging block chains while the board runs and
 * otherwise pressing buttons found by name. StartADrag and PressAPanelButton press at once and
 * queue the later pointer positions in path_. Update plays that queue back one point per call,
 * releases once it is empty, then counts cooldown_ down before choosing again. pressed_ stays set
 * from press to release, so no second action starts while the pointer is down.
 */
#include "scenes/autoplay.h"

#include <algorithm>
#include <string>

#include "board/game_controller.h"
#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "engine/ui.h"

namespace {

constexpr float kAdjacent = 0.17f;  // a little inside the game's 0.18, to be safe
// Each hop between two blocks becomes this many queued moves, so a chain of three blocks takes 8
// moves plus the final hold.
constexpr int kFramesPerStep = 4;

struct Candidate {
  NodeController* node;
  eng::Vec3 pos;
  double value;
};

// Blocks standing still in their column slots (not flying, not sliding).
std::vector<Candidate> SettledBlocks() {
  std::vector<Candidate> out;
  GameController* gc = GameController::instance.get();
  if (!gc) return out;
  for (auto& colRef : gc->characterSpawners) {
    CharacterSpawner* col = colRef.get();
    // Returning an empty list, not a partial one, drops the whole attempt, so no drag is planned
    // over positions that are about to change.
    if (!col || col->once) return {};  // a refill is running: wait for it
    eng::GameObject& c = col->gameObject();
    for (int i = 0; i < c.childCount(); ++i) {
      eng::GameObject* b = c.child(i);
      auto* n = b ? b->getComponent<NodeController>() : nullptr;
      if (!n || !b->activeInHierarchy()) continue;
      // Child i is matched with slot i, and skipped children still count. This check keeps the
      // lookup below in range when a column holds more children than slots.
      if (i >= static_cast<int>(col->positions.size())) return {};
      eng::Vec3 slot = col->positions[i];
      if (std::fabs(b->transform().localPosition.y - slot.y) > 0.002f) return {};  // still sliding
      // The slot test used the local height; the stored position is in world space, as the
      // distance test and the camera need.
      out.push_back({n, b->transform().position(), n->value});
    }
  }
  return out;
}

// Depth-first search for the longest legal chain starting at `path.back()`.
void Extend(const std::vector<Candidate>& all, std::vector<int>& path, std::vector<bool>& used,
            std::vector<int>& best, int limit) {
  // Strictly longer wins, so among equal lengths the first one found stays.
  if (path.size() > best.size()) best = path;
  if (static_cast<int>(path.size()) >= limit) return;
  const Candidate& head = all[path.back()];
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (used[i]) continue;
    const Candidate& c = all[i];
    if (eng::distance2D(head.pos, c.pos) >= kAdjacent) continue;
    // The second block must equal the first; after that each block equals the one before or
    // doubles it. 2, 2, 4, 8 passes, while 2, 4 fails at its second block.
    bool ok = path.size() == 1 ? c.value == head.value : (c.value == head.value || c.value == head.value * 2);
    if (!ok) continue;
    used[i] = true;
    path.push_back(i);
    Extend(all, path, used, best, limit);
    path.pop_back();
    // Undoing both marks frees the block for other branches of the search.
    used[i] = false;
  }
}

bool TopmostAt(eng::World& w, eng::GameObject* g, eng::Vec2 p) {
  eng::GameObject* hit = w.ui().pick(w, p);
  // The hit may be a child of the button, such as its label, so the parents are climbed. A hit
  // outside the button's own tree runs out at null and gives false.
  for (; hit; hit = hit->parent())
    if (hit == g) return true;
  return false;
}

}  // namespace

// The order is the priority: the first word with a usable match wins. Words match as
// case-sensitive substrings, so "Close" also finds a "CloseButton".
const std::vector<const char*>& AutoPlayer::PreferredButtons() {
  static const std::vector<const char*> words = {"CloseButton", "Claim", "NoThanks", "Resume", "Next",
                                                 "Continue",    "Play",  "Close",    "Back"};
  return words;
}

void AutoPlayer::Update() {
  eng::World& w = world();
  // This must come before the queue test: it runs one call after the last queued move, and that
  // gap lets the last position be seen before the release.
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
  bool running = gm && gm->gameState == GameStates::Running;
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  // When no chain can be started, control falls through to the buttons.
  if (running && (!sel || !sel->merging()) && StartADrag()) return;
  if (PressAPanelButton()) return;
  cooldown_ = 10;
}

bool AutoPlayer::PressAPanelButton() {
  eng::World& w = world();
  const eng::Rect& area = w.viewport().playArea;
  GameManager* gm = GameManager::instance.get();
  // With no GameManager the board counts as not running, so every word in the list is allowed.
  bool held = !gm || gm->gameState != GameStates::Running;
  for (const char* word : PreferredButtons()) {
    std::vector<eng::Button*> found;
    w.visit(
        [&](eng::GameObject& g) {
          auto* b = g.getComponent<eng::Button>();
          if (!b || !b->isActiveAndEnabled() || !b->interactable) return;
          if (g.name.find(word) == std::string::npos) return;
          eng::Rect r = eng::UiGeometry::screenRect(g, area);
          // The centre is tested because it is also the point pressed below; a button covered
          // there is skipped.
          if (r.w <= 0 || r.h <= 0 || !TopmostAt(w, &g, r.center())) return;
          found.push_back(b);
        },
        false);
    // while the board runs, only the play button and advert closes are worth pressing
    bool wanted = held || std::string(word) == "Play" || std::string(word) == "CloseButton";
    if (found.empty() || !wanted) continue;
    eng::Button* b = found[Pick(static_cast<int>(found.size()))];
    eng::Vec2 at = eng::UiGeometry::screenRect(b->gameObject(), area).center();
    w.pointerFeed().press(at);
    // Queuing the same point puts one move in place between press and release, which spreads the
    // click over three calls.
    path_.push_back(at);
    pressed_ = true;
    ++presses_;
    return true;
  }
  return false;
}

bool AutoPlayer::StartADrag() {
  std::vector<Candidate> all = SettledBlocks();
  if (all.empty()) return false;
  eng::Camera* cam = world().mainCamera();
  if (!cam) return false;
  // Try starts in a seeded order; take the longest chain found from a few of them.
  std::vector<int> order(all.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), rng_);
  // The cap varies from drag to drag: a Pick of 0 allows two blocks, a Pick of 5 allows seven.
  int limit = 2 + Pick(6);
  std::vector<int> best;
  for (int start : order) {
    std::vector<int> path{start}, chain;
    std::vector<bool> used(all.size(), false);
    used[start] = true;
    Extend(all, path, used, chain, limit);
    if (chain.size() > best.size()) best = chain;
    if (static_cast<int>(best.size()) >= limit) break;
  }
  // One block is no chain. Nothing has been pressed yet, so returning false leaves no pointer to
  // release.
  if (best.size() < 2) return false;
  eng::Vec2 prev = cam->WorldToScreenPoint(all[best[0]].pos);
  world().pointerFeed().press(prev);
  pressed_ = true;
  for (size_t k = 1; k < best.size(); ++k) {
    eng::Vec2 next = cam->WorldToScreenPoint(all[best[k]].pos);
    // From x 100 to x 140 this queues 110, 120, 130 and 140, so the pointer glides instead of
    // jumping between blocks.
    for (int s = 1; s <= kFramesPerStep; ++s) path_.push_back(prev + (next - prev) * (static_cast<float>(s) / kFramesPerStep));
    prev = next;
  }
  // The end point is queued a second time, so the pointer rests on the last block before Update
  // releases it.
  path_.push_back(prev);
  ++drags_;
  return true;
}
