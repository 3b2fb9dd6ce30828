// Small hand-built boards for the board and economy tests: a block template, columns,
// the board controller and the managers they call, in one world with a fixed seed.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "board/character_spawner.h"
#include "board/color_container.h"
#include "board/game_controller.h"
#include "board/level_manager.h"
#include "board/node_controller.h"
#include "board/object_die.h"
#include "core/game_manager.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/ui_manager.h"

namespace testboard {

// The block template: body and collider on the root, the disc on "node", its ring,
// the label at "node/Canvas/valueText" and a line renderer; the block last.
inline eng::GameObject* MakeBlock(eng::World& w, eng::GameObject* parent) {
  eng::GameObject* root = parent ? parent->createChild("block") : w.create("block");
  root->addComponent<eng::Rigidbody2D>();
  root->addComponent<eng::CircleCollider2D>();
  eng::GameObject* node = root->createChild("node");
  node->addComponent<eng::SpriteRenderer>();
  node->createChild("ring");
  eng::GameObject* canvas = node->createChild("Canvas");
  canvas->addComponent<eng::Canvas>()->worldSpace = true;
  canvas->createChild("valueText")->addComponent<eng::Text>();
  auto* line = root->createChild("line")->addComponent<eng::LineRenderer>();
  line->rendering = false;
  auto* block = root->addComponent<NodeController>();
  block->nodeLineRenderer = line;
  return root;
}

// Twelve distinguishable colours: colour i has red i / 16.
inline std::vector<eng::Color> TestPalette() {
  std::vector<eng::Color> colors;
  for (int i = 0; i < 12; ++i) colors.push_back({static_cast<float>(i) / 16.f, 0.5f, 0.5f, 1});
  return colors;
}

struct Board {
  eng::World w{7};
  GameManager* game = nullptr;
  ColorContainer* palette = nullptr;
  LevelManager* level = nullptr;
  GameController* board = nullptr;
  std::vector<CharacterSpawner*> columns;

  // `columns` columns of `capacity` blocks each, 0.115 apart; no board controller when
  // withBoard is off.
  explicit Board(int columnCount = 5, int capacity = 5, bool withBoard = true) {
    game = w.create("GameManager")->addComponent<GameManager>();
    game->gameState = GameStates::Running;
    palette = w.create("Palette")->addComponent<ColorContainer>();
    palette->nodeColors = TestPalette();
    level = w.create("Level")->addComponent<LevelManager>();
    level->characterTemplate = MakeBlock;
    for (int c = 0; c < columnCount; ++c) {
      eng::GameObject* obj = w.create("Column" + std::to_string(c));
      obj->transform().localPosition = {0.115f * static_cast<float>(c), 0, 0};
      auto* column = obj->addComponent<CharacterSpawner>();
      column->totalNumberOfCharactors = capacity;
      columns.push_back(column);
    }
    if (withBoard) {
      board = w.create("Board")->addComponent<GameController>();
      for (auto* c : columns) board->characterSpawners.emplace_back(c);
    }
  }

  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) w.frame(dt);
  }
  void run(double seconds, double dt = 1.0 / 60.0) { frames(static_cast<int>(std::lround(seconds / dt)), dt); }

  // The blocks of a column, bottom first.
  std::vector<NodeController*> blocks(int column) const {
    std::vector<NodeController*> out;
    eng::GameObject& obj = columns[column]->gameObject();
    for (int i = 0; i < obj.childCount(); ++i)
      if (auto* n = obj.child(i)->getComponent<NodeController>()) out.push_back(n);
    return out;
  }
  std::vector<NodeController*> allBlocks() const {
    std::vector<NodeController*> out;
    for (size_t c = 0; c < columns.size(); ++c)
      for (auto* n : blocks(static_cast<int>(c))) out.push_back(n);
    return out;
  }
  // Takes a block off the board the way a merge or a bomb does, and frees it.
  void removeBlock(NodeController* n) {
    n->gameObject().setParent(nullptr);
    w.destroy(&n->gameObject());
  }
};

// A screen manager with the panels the board opens, all off.
struct Screens {
  UiManager* ui = nullptr;
  explicit Screens(eng::World& w) {
    eng::GameObject* obj = w.create("Ui");
    ui = obj->addComponent<UiManager>();
    auto panel = [&](const char* name) {
      eng::GameObject* p = obj->createChild(name);
      p->setActive(false);
      return eng::Ref<eng::GameObject>(p);
    };
    ui->newBlockUnlockedPanel = panel("newBlockUnlockedPanel");
    ui->bustBlockPanel = panel("bustBlockPanel");
    ui->mainUiPanel = panel("mainUiPanel");
    ui->levelCOmpletePanel = panel("levelCOmpletePanel");
    ui->scoreText = obj->createChild("scoreText")->addComponent<eng::Text>();
  }
};

}  // namespace testboard
