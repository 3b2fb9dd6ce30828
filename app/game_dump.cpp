/*
 * Reads the game's controllers through their `instance` references and copies their state into the
 * dump object. A controller that isn't there is skipped, which leaves the neutral value makeDump
 * put down. Blocks are described in full under the columns and tutorial batches, while the chain
 * and the hint hold only ids from blockId, so a reader joins them by id. A static initialiser at
 * the end registers fillGameDump as the dump's hook, so no other code has to call it.
 */
#include "app/game_dump.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/dump.h"
#include "board/character_spawner.h"
#include "board/game_controller.h"
#include "board/node_controller.h"
#include "board/toturiol_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "economy/score_manager.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "gameplay/idle_hint.h"
#include "services/adverts.h"
#include "ui/level_controller.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace app {

namespace {

// One block and the id it was given. The entry doesn't keep its id alive for reuse: once `obj`
// tests false, blockId drops it.
struct IdEntry {
  eng::Ref<eng::GameObject> obj;
  int id;
};

std::vector<IdEntry>& ids() {
  static std::vector<IdEntry> v;
  return v;
}

// A whole number as an integer, anything else as a double.
nlohmann::ordered_json number(double v) {
  // The bound lies just under 2^53 (about 9.007e15), where each whole double is exact and fits a
  // long long: 2048.0 gives 2048, while 0.5 stays a double.
  if (std::isfinite(v) && std::fabs(v) < 9.0e15 && v == std::floor(v)) return static_cast<long long>(v);
  // JSON has no infinity or NaN, so both are given as null.
  if (!std::isfinite(v)) return nullptr;
  return v;
}

// Describes one block. Without a main camera `screen` stays at 0, 0, so those numbers alone don't
// prove that the block is in the corner.
nlohmann::ordered_json blockJson(eng::World& w, const NodeController& n) {
  const eng::GameObject& g = n.gameObject();
  eng::Vec3 p = g.transform().position();
  nlohmann::ordered_json screen = {0, 0};
  if (eng::Camera* cam = w.mainCamera()) {
    eng::Vec2 s = cam->WorldToScreenPoint(p);
    screen = {std::lround(s.x), std::lround(s.y)};
  }
  return {{"id", blockId(&g)},
          {"name", g.name},
          {"baseId", n.baseId},
          {"value", number(n.value)},
          {"label", n.valueText ? n.valueText->text : std::string()},
          {"active", g.activeInHierarchy()},
          {"world", {p.x, p.y}},
          {"screen", screen}};
}

// A panel that doesn't exist gets no key, which keeps it apart from one that exists but is hidden
// (false).
void addPanel(nlohmann::ordered_json& panels, const char* name, const eng::Ref<eng::GameObject>& panel) {
  if (eng::GameObject* g = panel.get()) panels[name] = g->activeInHierarchy();
}

void addText(nlohmann::ordered_json& texts, const char* key, const eng::Ref<eng::Text>& t) {
  if (eng::Text* x = t.get()) texts[key] = x->text;
}

}  // namespace

// Finds the block's id by a linear scan that also clears out dead entries on its way, and appends
// a new entry when there is no match.
int blockId(const eng::GameObject* block) {
  static int next = 1;
  auto& v = ids();
  for (size_t i = 0; i < v.size();) {
    if (!v[i].obj) {
      // The last entry fills the gap and `i` stays put, so the moved entry is tested next. With
      // ids 1, 2, 3 and the first one dead, slot 0 receives id 3 and the list shrinks to two.
      v[i] = v.back();
      v.pop_back();
      continue;
    }
    if (v[i].obj.get() == block) return v[i].id;
    ++i;
  }
  // `next` only grows, so the id of a dropped block isn't handed out again, even if a new block
  // takes the same address.
  v.push_back({eng::Ref<eng::GameObject>(const_cast<eng::GameObject*>(block)), next});
  return next++;
}

void fillGameDump(eng::World& w, nlohmann::ordered_json& d) {
  using json = nlohmann::ordered_json;
  if (GameManager* gm = GameManager::instance.get()) {
    d["gameState"] = ToString(gm->gameState);
    d["powerUps"] = ToString(gm->powerUps);
    d["isToturial"] = gm->isToturial;
  }

  json columns = json::array();
  if (GameController* gc = GameController::instance.get()) {
    for (const auto& ref : gc->characterSpawners) {
      CharacterSpawner* col = ref.get();
      // A missing spawner leaves no gap in the array, so a column is known by its name rather than
      // by its index.
      if (!col) continue;
      json blocks = json::array();
      eng::GameObject& g = col->gameObject();
      // Looks at direct children only and keeps their order; children without a NodeController are
      // left out.
      for (int i = 0; i < g.childCount(); ++i)
        if (const NodeController* n = g.child(i)->getComponent<NodeController>()) blocks.push_back(blockJson(w, *n));
      columns.push_back({{"name", g.name}, {"blocks", std::move(blocks)}});
    }
    if (ToturiolController* tc = gc->toturialSpawners.get()) {
      json batches = json::array();
      for (const auto& b : tc->batches) {
        json blocks = json::array();
        if (eng::GameObject* batch = b.get())
          for (int i = 0; i < batch->childCount(); ++i)
            if (const NodeController* n = batch->child(i)->getComponent<NodeController>())
              blocks.push_back(blockJson(w, *n));
        // Unlike a column, a missing batch is still written, as inactive and empty, so the index
        // here matches the one in `batches`.
        batches.push_back({{"active", b && b->activeInHierarchy()}, {"blocks", std::move(blocks)}});
      }
      // makeDump sets no neutral value for this key, so it exists only when there is a tutorial
      // controller, and it comes after the engine's keys.
      d["tutorial"] = {{"step", tc->totalTutorialSteps}, {"batches", std::move(batches)}};
    }
  }
  d["columns"] = std::move(columns);

  if (NodeSelectionController* nsc = NodeSelectionController::instance.get()) {
    json chain = json::array();
    for (const auto& n : nsc->allSelectedNodes)
      if (n) chain.push_back(blockId(&n->gameObject()));
    d["chain"] = std::move(chain);
    // Without a demo node, `preview` keeps the null from makeDump.
    if (NodeController* p = nsc->demoNode.get())
      d["preview"] = {{"active", p->gameObject().activeInHierarchy()},
                      {"baseId", p->baseId},
                      {"label", p->valueText ? p->valueText->text : std::string()}};
  }

  json hint = json::array();
  if (IdleHint* h = IdleHint::instance.get())
    for (const auto& n : h->showing())
      if (n) hint.push_back(blockId(&n->gameObject()));
  // Written even when no hint is showing, as an empty array.
  d["hint"] = std::move(hint);

  if (ScoreManager* s = ScoreManager::instance.get()) d["score"] = number(s->score);
  if (EconomyManager* e = EconomyManager::instance.get()) d["gems"] = e->GetCurrentGems();

  json panels = json::object();
  json texts = json::object();
  if (UiManager* ui = UiManager::instance.get()) {
    // The three screens under every panel, then each panel the stack knows.
    addPanel(panels, "menuPanel", ui->menuPanel);
    addPanel(panels, "mainUiPanel", ui->mainUiPanel);
    addPanel(panels, "gameplayPanel", ui->gameplayPanel);
    // Keys are object names here, so a panel that shares a name with an earlier key overwrites
    // that value.
    for (const auto& p : ui->Panels()) panels[p->name] = p->activeInHierarchy();
    json stack = json::array();
    for (const UiManager::Opened& o : ui->Stack())
      stack.push_back({{"panel", o.panel->name}, {"holdsPlay", o.holdsPlay}});
    d["panelStack"] = std::move(stack);
    addText(texts, "UiManager.scoreText", ui->scoreText);
    addText(texts, "UiManager.highestBlockTxt", ui->highestBlockTxt);
  }
  if (ScriptController* sc = ScriptController::instance.get())
    if (GameTextUpdater* t = sc->textUpdater.get()) {
      addText(texts, "GameTextUpdater.gemsText", t->gemsText);
      addText(texts, "GameTextUpdater.crownsText", t->crownsText);
      addText(texts, "GameTextUpdater.gemsTextFromDoubleBlock", t->gemsTextFromDoubleBlock);
      addText(texts, "GameTextUpdater.gemsTextFromShop", t->gemsTextFromShop);
      addText(texts, "GameTextUpdater.bestScoreFromProfile", t->bestScoreFromProfile);
    }
  if (LevelController* l = LevelController::instance.get()) {
    addText(texts, "LevelController.levelText", l->levelText);
    addText(texts, "LevelController.coinText", l->coinText);
  }
  // Beside the named ones, every text shown on a screen canvas, by its object path
  // (a second object on the same path gets "#2", and so on).
  w.visit(
      [&](eng::GameObject& g) {
        const eng::Text* t = g.getComponent<eng::Text>();
        if (!t || !t->isActiveAndEnabled()) return;
        const eng::Canvas* c = eng::UiGeometry::canvasOf(g);
        if (!c || c->worldSpace || !c->isActiveAndEnabled()) return;
        std::string key = g.path();
        // The lookup also sees the named texts added above, so a path can't replace one of them. A
        // third text on a path already used twice tries "#2", finds it taken and gets "#3".
        for (int n = 2; texts.contains(key); ++n) key = g.path() + "#" + std::to_string(n);
        texts[key] = t->text;
      },
      false);
  d["panels"] = std::move(panels);
  d["texts"] = std::move(texts);

  // The full-screen advert over the game, and whether its close button works yet.
  _Ads* ads = _Ads::instance.get();
  // Without an advert object the dump says `none` here and false below, so both keys are there in
  // either case.
  d["advert"] = ToString(ads ? ads->Showing() : AdvertShowing::none);
  d["advertCanClose"] = ads && ads->CanClose();
}

namespace {
// Registers the hook when the program starts.
const bool kRegistered = (setGameDumpHook(fillGameDump), true);
}  // namespace

}  // namespace app
