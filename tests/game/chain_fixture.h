// A real board for the chain tests: five columns of five blocks, 0.115 apart, filled
// by the columns themselves, with the managers the chain and the merge talk to.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/character_spawner.h"
#include "board/game_controller.h"
#include "board/level_manager.h"
#include "board/node_controller.h"
#include "board/toturiol_controller.h"
#include "chain/node_selection_controller.h"
#include "chain/pop_up_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/haptic_controller.h"
#include "economy/score_manager.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "platform/headless/platform.h"
#include "ui/script_controller.h"

namespace chaintest {

// Column c, slot r (0 at the bottom).
using Cell = std::pair<int, int>;

inline constexpr int kColumns = 5;
inline constexpr int kRows = 5;
inline constexpr float kSpacing = 0.115f;

// A board block: collider and body on the root, a line renderer, and the three sprite
// renderers the selection animates ("node", "node/ring", "node/glow").
inline eng::GameObject* MakeBlock(eng::World& w, eng::GameObject* parent) {
  // Without a parent the block becomes a root object. On an active object Awake runs inside
  // addComponent, so NodeController is added last, when the child tree exists, and its line is
  // assigned after that Awake.
  eng::GameObject* g = parent ? parent->createChild("block") : w.create("block");
  g->addComponent<eng::Rigidbody2D>();
  g->addComponent<eng::CircleCollider2D>()->radius = 0.05f;
  eng::GameObject* node = g->createChild("node");
  node->addComponent<eng::SpriteRenderer>();
  node->createChild("ring")->addComponent<eng::SpriteRenderer>();
  node->createChild("glow")->addComponent<eng::SpriteRenderer>();
  node->createChild("Canvas")->createChild("valueText")->addComponent<eng::Text>();
  auto* line = g->createChild("line")->addComponent<eng::LineRenderer>();
  line->rendering = false;
  g->addComponent<NodeController>()->nodeLineRenderer = line;
  return g;
}

// A sprite that carries nothing but a name, enough to tell one pop-up picture from another.
inline eng::Sprite Picture(const char* name) {
  auto d = std::make_shared<eng::SpriteData>();
  d->name = name;
  return d;
}

struct ChainBoard : ::testing::Test {
  headless::Platform platform;  // counts the haptic pulses; outlives the world
  eng::World w{7};
  // These pointers refer to objects the world owns. GoogleTest builds a new fixture for each test,
  // so SetUp fills them afresh every time.
  eng::Camera* cam = nullptr;
  GameManager* gm = nullptr;
  GameController* board = nullptr;
  NodeSelectionController* sel = nullptr;
  PopUpController* popUp = nullptr;
  ScoreManager* score = nullptr;
  HapticController* haptic = nullptr;
  AudioManager* audio = nullptr;
  NodeController* demo = nullptr;
  // Indexed by the first number of a Cell.
  std::vector<CharacterSpawner*> columns;

  void SetUp() override {
    w.setPlatform(&platform);
    w.viewport() = eng::Viewport::fit(540, 960);
    // Stored before any manager is created, so even a read during Awake finds 3.
    w.store().SetInt(keys::scoreMultipler, 3);
    eng::GameObject* camObj = w.create("Main Camera");
    camObj->transform().localPosition = {0, -0.6f, 0};
    // Screen() converts through this camera, so the tests' pointer positions follow any change to
    // its place, its size or the viewport.
    cam = camObj->addComponent<eng::Camera>();
    cam->orthographicSize = 0.5f;

    eng::GameObject* managers = w.create("Managers");
    gm = managers->createChild("GameManager")->addComponent<GameManager>();
    gm->gameState = GameStates::Running;
    score = managers->createChild("ScoreManager")->addComponent<ScoreManager>();
    haptic = managers->createChild("HapticController")->addComponent<HapticController>();
    eng::GameObject* audioObj = managers->createChild("AudioManager");
    audioObj->setActive(false);  // sounds are configured before Awake builds the sources
    audio = audioObj->addComponent<AudioManager>();
    // The name doubles as the clip, and it is also what Plays() searches for.
    for (const char* name : {"firstclick", "secondclick", "thirdclick"}) {
      Sound sound;
      sound.name = sound.clip = name;
      audio->sounds.push_back(sound);
    }
    audioObj->setActive(true);
    managers->createChild("LevelHolder")->addComponent<LevelManager>()->characterTemplate = MakeBlock;

    eng::GameObject* popObj = w.create("popUp");
    popObj->addComponent<eng::SpriteRenderer>();
    // Starts inactive, so that a test can see it being switched on.
    popObj->setActive(false);
    popUp = managers->createChild("PopUps")->addComponent<PopUpController>();
    popUp->great = Picture("great");
    popUp->awesome = Picture("awesome");
    popUp->nice = Picture("nice");
    popUp->wow = Picture("wow");
    popUp->popUpToEnable = popObj;
    managers->createChild("Scripts")->addComponent<ScriptController>()->popUpController = popUp;

    eng::GameObject* demoObj = w.create("demoNode");
    demoObj->transform().localPosition = {0, 0.3f, 0};
    eng::GameObject* demoNodePart = demoObj->createChild("node");
    demo = demoObj->addComponent<NodeController>();
    demo->sprite = demoNodePart->addComponent<eng::SpriteRenderer>();
    demo->valueText = demoNodePart->createChild("Canvas")->createChild("valueText")->addComponent<eng::Text>();

    eng::GameObject* selObj = w.create("NodeSelection");
    // Added before the controller, so the renderer is already on the object when the controller's
    // Awake runs.
    selObj->addComponent<eng::LineRenderer>();
    sel = selObj->addComponent<NodeSelectionController>();
    sel->demoNode = demo;

    eng::GameObject* grid = w.create("Grid");
    for (int c = 0; c < kColumns; ++c) {
      eng::GameObject* col = grid->createChild("Column" + std::to_string(c));
      // Centres the grid on x = 0: the columns sit at -0.23, -0.115, 0, 0.115 and 0.23.
      col->transform().localPosition = {(c - 2) * kSpacing, 0, 0};
      auto* spawner = col->addComponent<CharacterSpawner>();
      // Set after Awake but before the first frame, and so ahead of the spawner's Start.
      spawner->totalNumberOfCharactors = kRows;
      columns.push_back(spawner);
    }
    board = grid->addComponent<GameController>();
    // Same order as columns, so an index means the same column in both lists. It is filled before
    // the first frame, so the controller's Start sees it complete.
    for (auto* c : columns) board->characterSpawners.emplace_back(c);

    // Must come before Fill, which uses each of the 25 blocks without checking that it is there.
    Run(0.7);  // the first fill has dropped and every block has its identity
    Fill(9);   // every block 1K, far from the test chains' values
  }

  void Run(double seconds) {
    // Rounds to the nearest frame, so a product just under a whole number does not lose one: 0.7 s
    // gives 42 frames.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) w.frame();
  }

  // The slot is the block's place in the column's child list, so a cell can name another block
  // once the list changes. A slot above the top block gives nullptr; the column number is not
  // checked and must be 0 to 4.
  NodeController* At(Cell cell) {
    eng::GameObject& col = columns[cell.first]->gameObject();
    return cell.second < col.childCount() ? col.child(cell.second)->getComponent<NodeController>() : nullptr;
  }
  void Fill(int baseId) {
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) At({c, r})->UpdateNodeCharacteristics(baseId, 0);
  }
  // The cell must hold a block, since the result of At is used unchecked.
  void Set(Cell cell, int baseId) { At(cell)->UpdateNodeCharacteristics(baseId, 0); }

  // Uses the block's position at the time of the call, so a block that is still falling has to be
  // asked for again.
  eng::Vec2 Screen(Cell cell) { return cam->WorldToScreenPoint(At(cell)->transform().position()); }
  // Presses on the first cell and moves over the others, one frame each; no release.
  void Drag(const std::vector<Cell>& path) {
    // The path needs at least one cell. The frame after the press lets it be handled before the
    // pointer moves on.
    w.pointerFeed().press(Screen(path[0]));
    w.frame();
    for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
  }
  void MoveTo(Cell cell) {
    w.pointerFeed().move(Screen(cell));
    w.frame();
  }
  // Runs a single frame; effects of the release that take longer need a Run after it.
  void Release() {
    w.pointerFeed().release();
    w.frame();
  }
  // Returns -1 when no sound object has that name, which keeps a misspelt name apart from a sound
  // with no plays, 0.
  int Plays(const char* sound) {
    for (auto& obj : audio->soundsObjects)
      if (obj && obj->name == sound) return obj->getComponent<eng::AudioSource>()->playCount;
    return -1;
  }
};

}  // namespace chaintest
