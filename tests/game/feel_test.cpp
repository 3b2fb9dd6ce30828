// The touches around the core game on the real scenes: a stuck board points at the
// power-ups or offers one shuffle, a refused block shakes and flashes, a line follows
// the finger, swaps fly, bombs blast, praise stands above the new block,
// the idle hint keeps out of the tutorial and of panels, refills come in from behind
// the frame without overlapping, and the small habits of the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <memory>

#include "chain/node_selection_controller.h"
#include "chain/pop_up_controller.h"
#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/haptic_controller.h"
#include "economy/score_manager.h"
#include "engine/audio.h"
#include "gameplay/board_moves.h"
#include "gameplay/idle_hint.h"
#include "gameplay/out_of_moves.h"
#include "meta/daily_reward.h"
#include "scenes/layout.h"
#include "services/adverts.h"
#include "tests/game/scene_fixture.h"
#include "tests/support/scripted_adverts.h"
#include "ui/confirm_panel.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace {

using scenetest::Game;

struct Play {
  std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
  std::unique_ptr<Game> g;
  explicit Play(int gems, bool tutorial = false) {
    store->SetInt(keys::totalGems, gems);
    g = std::make_unique<Game>(store, !tutorial);
    g->driver->wait(0.3);
    g->tap("Canvas/menuPanel/PlayButton");
    g->driver->wait(1.5);
  }
  // Gives every board block the exponent `id(column, row)`.
  void deal(const std::function<int(int, int)>& id) {
    auto cols = g->columns();
    for (int c = 0; c < static_cast<int>(cols.size()); ++c)
      for (int r = 0; r < static_cast<int>(cols[c].size()); ++r) cols[c][r]->UpdateNodeCharacteristics(id(c, r), 0);
  }
  // No two neighbours (the diagonals too) equal: four numbers in 2 x 2 tiles.
  void dealStuck() {
    deal([](int c, int r) { return c % 2 + 2 * (r % 2); });
  }
  bool panelUp(const char* path) {
    eng::GameObject* p = g->world.findPath(path);
    return p && p->activeInHierarchy();
  }
  float swapScale() {
    return g->world.findPath("Canvas/gameplayPanel/mainUiPanel/SwapButton")->transform().localScale.x;
  }
  int plays(const char* sound) {
    eng::GameObject* s = AudioManager::instance->gameObject().find(sound);
    return s ? s->getComponent<eng::AudioSource>()->playCount : -1;
  }
};

TEST(StuckBoard, WithGemsForAPowerUpTheButtonsPulseWithoutThemTheLevelEnds) {
  struct Case {
    int gems;
    bool pulses, fails;
  };
  for (const Case& c : {Case{150, true, false}, Case{99, false, true}}) {
    SCOPED_TRACE(c.gems);
    Play p(c.gems);
    EXPECT_FALSE(OutOfMoves::instance->pointingAtPowerUps());  // a fresh board has moves
    p.dealStuck();
    float smallest = 2, largest = 0;
    for (int i = 0; i < 90; ++i) {
      p.g->driver->frame();
      smallest = std::min(smallest, p.swapScale());
      if (p.swapScale() > largest && p.swapScale() > 1.09f) p.g->save("feel_stuck_pulse.png");
      largest = std::max(largest, p.swapScale());
    }
    EXPECT_EQ(OutOfMoves::instance->pointingAtPowerUps(), c.pulses);
    EXPECT_EQ(p.panelUp("Canvas/gameplayPanel/stuckHint"), c.pulses);
    EXPECT_EQ(largest > 1.05f && smallest < 1.02f, c.pulses) << smallest << " " << largest;
    p.g->driver->wait(2.0);
    EXPECT_EQ(GameManager::instance->gameState, c.fails ? GameStates::LevelFailed : GameStates::Running);
    EXPECT_EQ(p.panelUp("Canvas/levelFailedPanel"), c.fails);
    if (c.pulses) {
      // A swap makes a move again: the pulse stops and the buttons rest.
      p.deal([](int, int r) { return r; });
      p.g->driver->wait(0.6);
      EXPECT_FALSE(OutOfMoves::instance->pointingAtPowerUps());
      EXPECT_FLOAT_EQ(p.swapScale(), 1);
      EXPECT_FALSE(p.panelUp("Canvas/gameplayPanel/stuckHint"));
    }
  }
}

TEST(StuckBoard, TheBubbleGoesOnTheFrameASwapMakesAMove) {
  Play p(500);
  p.dealStuck();
  p.g->driver->wait(1.2);
  ASSERT_TRUE(p.panelUp("Canvas/gameplayPanel/stuckHint"));
  p.g->tap("Canvas/gameplayPanel/mainUiPanel/SwapButton");
  ASSERT_EQ(GameManager::instance->gameState, GameStates::powerUpState);
  // Columns 0 and 1 trade their bottom blocks: column 1's new bottom block then equals
  // its right-hand neighbour.
  auto cols = p.g->columns();
  for (NodeController* n : {cols[0][0], cols[1][0]}) {
    p.g->driver->pressWorld(n->transform().position());
    p.g->driver->frame();
    p.g->driver->release();
    p.g->driver->frame();
  }
  for (int i = 0; i < 90 && GameManager::instance->gameState != GameStates::Running; ++i) p.g->driver->frame();
  ASSERT_EQ(GameManager::instance->gameState, GameStates::Running);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(p.panelUp("Canvas/gameplayPanel/stuckHint"));
    p.g->driver->frame();
  }
  EXPECT_TRUE(moves::AnyMove(moves::SettledBlocks()));
  EXPECT_FALSE(OutOfMoves::instance->pointingAtPowerUps());
  EXPECT_FLOAT_EQ(p.swapScale(), 1);
}

TEST(StuckBoard, OutOfMovesShowsScoreAndBestAndShufflesOncePerBoard) {
  Play p(0);
  auto* ads = p.g->world.create("TestAdverts")->addComponent<ScriptedAdverts>();
  _Ads::instance->adverts = ads;
  ScoreManager::instance->score = 1234;
  p.store->SetInt(keys::highestBaseID, 6);  // best block 64
  p.dealStuck();
  p.g->driver->wait(3.0);
  ASSERT_TRUE(p.panelUp("Canvas/levelFailedPanel"));
  auto text = [&](const char* path) { return p.g->world.findPath(path)->getComponent<eng::Text>()->text; };
  EXPECT_EQ(text("Canvas/levelFailedPanel/Dialog/ScoreCard/Value"), "1,234");
  EXPECT_EQ(text("Canvas/levelFailedPanel/Dialog/BestCard/Badge/Text"), "64");
  eng::GameObject* shuffle = p.g->world.findPath("Canvas/levelFailedPanel/Dialog/ShuffleButton");
  ASSERT_TRUE(shuffle->activeInHierarchy());
  // No video ready: the offer waits, greyed.
  EXPECT_FALSE(shuffle->getComponent<eng::Button>()->interactable);
  ads->rewarded = true;
  p.g->driver->frame();
  ASSERT_TRUE(shuffle->getComponent<eng::Button>()->interactable);
  p.g->save("feel_out_of_moves.png");

  // A video closed early pays nothing; the offer stays.
  p.g->tap("Canvas/levelFailedPanel/Dialog/ShuffleButton");
  ASSERT_TRUE(ads->closeRewarded);
  ads->closeRewarded(false);
  p.g->driver->frame();
  EXPECT_TRUE(p.panelUp("Canvas/levelFailedPanel"));
  EXPECT_FALSE(OutOfMoves::instance->shuffleUsed());

  // A watched one deals the board again with a move, and play goes on.
  p.g->tap("Canvas/levelFailedPanel/Dialog/ShuffleButton");
  ads->closeRewarded(true);
  p.g->driver->wait(1.0);
  EXPECT_FALSE(p.panelUp("Canvas/levelFailedPanel"));
  EXPECT_EQ(GameManager::instance->gameState, GameStates::Running);
  EXPECT_TRUE(moves::AnyMove(moves::SettledBlocks()));
  EXPECT_TRUE(OutOfMoves::instance->shuffleUsed());

  // Stuck again on the same board: only the new board is offered.
  p.dealStuck();
  p.g->driver->wait(3.0);
  ASSERT_TRUE(p.panelUp("Canvas/levelFailedPanel"));
  EXPECT_FALSE(shuffle->activeInHierarchy());
  EXPECT_TRUE(p.g->world.findPath("Canvas/levelFailedPanel/Dialog/TryAgainButton")->activeInHierarchy());
  // A fresh board brings the offer back.
  p.g->tap("Canvas/levelFailedPanel/Dialog/TryAgainButton");
  p.g->driver->wait(0.5);
  p.g->tap("Canvas/menuPanel/PlayButton");
  p.g->driver->wait(1.0);
  EXPECT_FALSE(OutOfMoves::instance->shuffleUsed());
}

TEST(StuckBoard, TheShuffleFindsAMoveEvenWhenFewDealsHaveOne) {
  // Two of each number at most: few deals put a pair side by side.
  Play p(500);
  p.deal([](int c, int r) { return (5 * c + r) / 2; });
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    eng::Random rng(seed);
    moves::ShuffleForAMove(moves::SettledBlocks(), rng);
    EXPECT_TRUE(moves::AnyMove(moves::SettledBlocks())) << seed;
  }
}

TEST(DragFeel, ARefusedBlockShakesOnceAVisitAndTheLineFollowsTheFinger) {
  Play p(0);
  // Column 0 reads 2, 2, 8, 8, 8 from the bottom; the rest are 4s.
  p.deal([](int c, int r) { return c > 0 ? 1 : r < 2 ? 0 : 2; });
  auto cols = p.g->columns();
  NodeController* a = cols[0][0];
  NodeController* b = cols[0][1];
  NodeController* refused = cols[0][2];
  eng::GameObject* picture = refused->gameObject().find("node");
  int soft = p.plays("refuse");
  p.g->driver->pressWorld(a->transform().position());
  p.g->driver->frame();
  p.g->driver->moveWorld(b->transform().position());
  p.g->driver->frame();
  eng::Vec3 finger = refused->transform().position() + eng::Vec3{0.01f, 0, 0};
  p.g->driver->moveWorld(finger);
  p.g->driver->frames(3);
  EXPECT_EQ(NodeSelectionController::instance->allSelectedNodes.size(), 2u);
  EXPECT_EQ(p.plays("refuse"), soft + 1);
  EXPECT_GT(std::fabs(picture->transform().localPosition.x), 0.001f);  // mid-shake
  EXPECT_EQ(refused->transform().localPosition.x, 0);                   // the block itself stays in its column
  eng::SpriteRenderer* flash = picture->find("refuse")->getComponent<eng::SpriteRenderer>();
  EXPECT_TRUE(flash->rendering);  // flashing red over the block
  EXPECT_GT(flash->color.r, 0.9f);
  EXPECT_LT(flash->color.g, 0.3f);
  EXPECT_GT(flash->color.a, 0.3f);
  eng::LineRenderer* line = NodeSelectionController::instance->fingerLine.get();
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->rendering);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_LT(eng::distance2D(line->positions[0], b->transform().position()), 1e-4f);
  EXPECT_LT(eng::distance2D(line->positions[1], finger), 2e-3f);
  p.g->driver->frames(20);
  EXPECT_EQ(p.plays("refuse"), soft + 1);  // resting on it: one shake, one flash
  EXPECT_NEAR(picture->transform().localPosition.x, 0, 1e-4f);
  EXPECT_FALSE(flash->rendering);
  p.g->driver->moveWorld(b->transform().position());
  p.g->driver->frame();
  p.g->driver->moveWorld(finger);
  p.g->driver->frames(2);  // the sound starts on the frame after
  EXPECT_EQ(p.plays("refuse"), soft + 2);  // a second visit shakes and flashes again
  EXPECT_TRUE(flash->rendering);
  p.g->driver->release();
  p.g->driver->frame();
  EXPECT_FALSE(line->rendering);
}

TEST(IdleHint, WaitsFiveSecondsAndKeepsOutOfTheTutorialAndPanels) {
  {
    Play p(0);
    p.g->driver->wait(3.4);  // 5 s idle, counted from the scene's start
    EXPECT_TRUE(IdleHint::instance->showing().empty());
    p.g->driver->wait(0.2);
    ASSERT_GE(IdleHint::instance->showing().size(), 2u);
    UiManager::instance->TogglePausePanel(true);
    p.g->driver->frame();
    EXPECT_TRUE(IdleHint::instance->showing().empty());
    EXPECT_FALSE(IdleHint::instance->finger->rendering);  // nothing of it over the panel
    EXPECT_FALSE(IdleHint::instance->trail->rendering);
    UiManager::instance->TogglePausePanel(false);
    p.g->driver->wait(4.9);  // the panel time does not count
    EXPECT_TRUE(IdleHint::instance->showing().empty());
    p.g->driver->wait(0.2);
    EXPECT_FALSE(IdleHint::instance->showing().empty());
  }
  {
    Play p(0, true);
    ASSERT_TRUE(GameManager::instance->isToturial);
    p.g->driver->wait(8);
    EXPECT_TRUE(IdleHint::instance->showing().empty());
    EXPECT_FALSE(IdleHint::instance->finger->rendering);
  }
}

// The finger traces the first blocks of the chain in steps, then hides for a rest, and
// says when it next moves: a window can sleep through the rest instead of drawing.
TEST(IdleHint, AFingerTracesTheFirstBlocksInStepsThenRests) {
  Play p(0);
  // 2s everywhere: the best chain is long, the finger shows only its first four blocks.
  p.deal([](int, int) { return 0; });
  p.g->driver->wait(3.7);
  const auto& shown = IdleHint::instance->showing();
  ASSERT_EQ(shown.size(), 4u);
  eng::SpriteRenderer* finger = IdleHint::instance->finger.get();
  ASSERT_NE(finger, nullptr);
  EXPECT_GT(finger->sortingOrder, layout::kOrderLabel);  // over the blocks and their numbers
  std::vector<bool> visited(shown.size(), false);
  int held = 0, shortestHeld = 1 << 30, moves = 0, hidden = 0, longestHidden = 0;
  eng::Vec3 last = finger->transform().position();
  double waitInRest = 0;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    p.g->driver->frame();
    eng::Vec3 at = finger->transform().position();
    if (finger->rendering) {
      for (size_t i = 0; i < shown.size(); ++i)
        if (eng::distance2D(at, shown[i]->transform().position()) < 1e-4f) visited[i] = true;
      if (!(at == last)) {
        if (moves++ > 0) shortestHeld = std::min(shortestHeld, held);
        held = 0;
      }
      ++held;
      hidden = 0;
    } else {
      longestHidden = std::max(longestHidden, ++hidden);
      if (hidden > 30) waitInRest = std::max(waitInRest, IdleHint::instance->world().nextDue());
    }
    last = at;
  }
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(visited[i]) << "block " << i << " of the trace";
  EXPECT_GT(moves, 10);
  EXPECT_GE(shortestHeld, static_cast<int>(60 / IdleHint::kStepsPerSecond) - 1);  // in steps, not every frame
  EXPECT_GE(longestHidden, static_cast<int>(IdleHint::instance->restSeconds * 60) - 2);  // and rests
  EXPECT_GT(waitInRest, 0.05);  // where the loop may wait
  // A touch ends it at once.
  p.g->driver->press({5, 5});
  p.g->driver->frame();
  EXPECT_FALSE(finger->rendering);
  EXPECT_TRUE(IdleHint::instance->showing().empty());
}

// Untouched, the board asks for the frames of the finger's steps, the mascot's bob and
// blink and a size's settling, and for none between: a loop that sleeps until nextDue
// runs those frames only.
TEST(IdleHint, TheBoardAtRestAsksOnlyForTheFramesOfItsSteps) {
  Play p(0);
  p.deal([](int, int) { return 0; });
  p.g->driver->wait(3.7);
  ASSERT_FALSE(IdleHint::instance->showing().empty());
  eng::World& w = IdleHint::instance->world();
  constexpr int kFrames = 9 * 60;  // two bobs of the mascot and more than two traces
  // The frames such a loop runs: the first one at or after the time the last one it ran asked for.
  int due = 0;
  double wakeAt = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    p.g->driver->frame();
    if (w.time() + 0.25 / 60 < wakeAt) continue;
    ++due;
    wakeAt = w.time() + w.nextDue();
  }
  const double steps = 9 * (IdleHint::kStepsPerSecond + 2 * 4 / 4.5 + 2);  // finger, bob, settling
  EXPECT_LT(due, steps);
}

TEST(IdleHint, PicksTheChainThatMakesTheBiggestBlock) {
  Play p(0);
  // 2s everywhere but a pair of 16s (top left): sixteen 2s or the two 16s make a 32;
  // the shorter chain shows it.
  p.deal([](int c, int r) { return c == 0 && r >= 3 ? 3 : 0; });
  std::vector<NodeController*> best = moves::BestChain(moves::SettledBlocks());
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[0]->baseId, 3);
  // With a 32 beside the 16s, 16, 16, 32 makes a 64.
  p.deal([](int c, int r) { return c == 0 && r >= 3 ? 3 : c == 1 && r == 4 ? 4 : 0; });
  best = moves::BestChain(moves::SettledBlocks());
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best.back()->baseId, 4);
}

TEST(Refill, NewBlocksComeFromBehindTheFrameAndNeverOverlap) {
  Play p(0);
  auto store = p.store;
  eng::World& w = p.g->world;
  const float top = layout::kBoardCenterY + layout::kBoardHeight / 2;
  // The settled picture just above the frame, column by column.
  auto strip = [&] {
    std::vector<uint32_t> px;
    for (int c = 0; c < layout::kColumns; ++c)
      for (float dy = 0.01f; dy < 0.12f; dy += 0.02f) {
        eng::Vec2 s = p.g->driver->toScreen({layout::columnWorldX(c), top + dy, 0});
        px.push_back(p.g->driver->pixel(static_cast<int>(s.x), static_cast<int>(s.y)));
      }
    return px;
  };
  const std::vector<uint32_t> settled = strip();
  auto noOverlap = [&] {
    for (auto& col : p.g->columns())
      for (size_t i = 1; i < col.size(); ++i) {
        float gap = col[i]->transform().position().y - col[i - 1]->transform().position().y;
        if (gap < layout::kBlockDiameter * 0.98f) return false;
      }
    return true;
  };
  // Three blocks leave column 2 (as a merge or a bomb takes them) and it refills.
  auto cols = p.g->columns();
  for (int r : {0, 2, 3}) {
    eng::GameObject& b = cols[2][r]->gameObject();
    b.setParent(nullptr);
    w.destroy(&b);
  }
  // Frame by frame: the column's blocks keep a block apart, nothing shows above the frame.
  auto watch = [&](int frames) {
    bool apart = true, hidden = true;
    for (int i = 0; i < frames; ++i) {
      p.g->driver->frame();
      apart = apart && noOverlap();
      hidden = hidden && strip() == settled;
    }
    EXPECT_TRUE(apart);
    EXPECT_TRUE(hidden);
  };
  GameController::instance->Spawning();
  watch(60);
  EXPECT_EQ(p.g->columns()[2].size(), 5u);
  // The first fill of a new board too: the column comes down whole, clipped at the frame.
  UiManager::instance->RestartScene();
  p.g->driver->wait(0.3);
  p.g->tap("Canvas/menuPanel/PlayButton");
  watch(40);
}

// Where a block's picture is drawn (it flies and shakes while the block keeps its slot).
eng::Vec3 Drawn(NodeController* n) { return n->gameObject().find("node")->transform().position(); }

TEST(PowerUpFeel, SwappedBlocksFlyAlongAnArcAndTheBoardWaitsForThem) {
  Play p(500);
  p.deal([](int c, int r) { return c == 4 && r == 4 ? 3 : c == 0 && r == 0 ? 2 : (c + r) % 2; });
  auto cols = p.g->columns();
  NodeController* a = cols[0][0];
  NodeController* b = cols[4][4];
  eng::Vec3 placeA = a->transform().position(), placeB = b->transform().position();
  int pulses = HapticController::instance->pulseCount, swoosh = p.plays("swap");
  GameManager::instance->Swappig();
  p.g->driver->wait(0.4);
  for (NodeController* n : {a, b}) {
    p.g->driver->pressWorld(n->transform().position());
    p.g->driver->frame();
    p.g->driver->release();
    p.g->driver->frame();
  }
  // The second tap's release frame swapped the slots; the pictures are on their way.
  ASSERT_EQ(GameManager::instance->gameState, GameStates::Running);
  EXPECT_LT(eng::distance2D(a->transform().position(), placeB), 1e-4f);
  EXPECT_TRUE(NodeSelectionController::instance->swapFlying());
  EXPECT_GT(HapticController::instance->pulseCount, pulses);
  // A chain tried during the flight (two neighbouring equal blocks) takes nothing.
  NodeController* x = cols[1][1];
  NodeController* y = cols[2][2];
  ASSERT_EQ(x->value, y->value);
  double released = p.g->world.time();
  p.g->driver->pressWorld(x->transform().position());
  const double shotsAt[] = {0.05, 0.1};
  for (double at : shotsAt) {
    while (p.g->world.time() - released < at - 1e-6) {
      p.g->driver->moveWorld(y->transform().position());
      p.g->driver->frame();
    }
    SCOPED_TRACE(at);
    EXPECT_TRUE(NodeSelectionController::instance->allSelectedNodes.empty());
    // Both pictures are between their places: away from where they left and where they land.
    const float span = eng::distance2D(placeA, placeB);
    for (auto [n, from, to] : {std::tuple{a, placeA, placeB}, std::tuple{b, placeB, placeA}}) {
      eng::Vec3 d = Drawn(n);
      EXPECT_GT(eng::distance2D(d, from), span * 0.1f);
      EXPECT_GT(eng::distance2D(d, to), span * 0.1f);
      EXPECT_LT(eng::distance2D(d, from) + eng::distance2D(d, to), span * 1.5f);
    }
    p.g->save(at < 0.07 ? "feel_swap_flight_50ms.png" : "feel_swap_flight_100ms.png");
  }
  p.g->driver->release();
  p.g->driver->frame();
  EXPECT_EQ(p.plays("swap"), swoosh + 1);
  p.g->driver->wait(0.2);
  // Landed: the pictures sit on their blocks again, and the board takes a chain.
  EXPECT_FALSE(NodeSelectionController::instance->swapFlying());
  EXPECT_EQ(a->gameObject().find("node")->transform().localPosition, (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(b->gameObject().find("node")->transform().localPosition, (eng::Vec3{0, 0, 0}));
  EXPECT_TRUE(NodeSelectionController::instance->allSelectedNodes.empty());  // the held finger started nothing
  p.g->drag({x->transform().position(), y->transform().position()}, false);
  EXPECT_EQ(NodeSelectionController::instance->allSelectedNodes.size(), 2u);
}

TEST(PowerUpFeel, ABombBlastsWhereTheBlockWasAndShakesTheBoard) {
  Play p(500);
  auto cols = p.g->columns();
  NodeController* target = cols[2][2];
  eng::Vec3 place = target->transform().position();
  eng::GameObject* board = GameController::instance->gridObject.get();
  eng::Vec3 rest = board->transform().localPosition;
  int booms = p.plays("bomb");
  GameManager::instance->BustBlock();
  p.g->driver->wait(0.4);
  p.g->driver->pressWorld(place);
  p.g->driver->frame();
  p.g->driver->release();
  p.g->driver->frame();
  eng::GameObject* blast = NodeSelectionController::instance->blastEffect.get();
  ASSERT_NE(blast, nullptr);
  p.g->driver->wait(0.05 - 1.0 / 60);
  EXPECT_TRUE(blast->activeInHierarchy());
  EXPECT_LT(eng::distance2D(blast->transform().position(), place), 1e-4f);
  EXPECT_GT(eng::distance2D(board->transform().localPosition, rest), 1e-4f);  // shaking
  p.g->save("feel_bomb_blast_50ms.png");
  p.g->driver->frame();
  EXPECT_EQ(p.plays("bomb"), booms + 1);
  p.g->driver->wait(0.6);
  EXPECT_FALSE(blast->activeInHierarchy());
  EXPECT_EQ(board->transform().localPosition, rest);  // back at rest
  EXPECT_EQ(p.g->columns()[2].size(), 5u);               // and the column closed the gap
}

TEST(PraisePopUps, ThreeQuickMergesShowThreePopUpsEachAboveItsBlock) {
  Play p(0);
  p.deal([](int, int) { return 0; });
  eng::GameObject* popUp = ScriptController::instance->popUpController->popUpToEnable.get();
  ASSERT_NE(popUp, nullptr);
  auto* picture = popUp->getComponent<eng::SpriteRenderer>();
  // The lowest point of the pop-up picture's tilted rectangle (at its present scale,
  // burst included) over the width of a block's disc at `x`, in world units.
  auto bottomOfPopUp = [&](float x) {
    eng::Vec3 s = popUp->transform().lossyScale();
    float h = picture->sprite->size.y / picture->sprite->pixelsPerUnit * s.y;
    float tilt = popUp->transform().localEulerAngles.z * 3.14159265f / 180;
    eng::Vec3 c = popUp->transform().position();
    float lowest = std::min((x - layout::kBlockDiameter / 2 - c.x) * std::tan(tilt),
                            (x + layout::kBlockDiameter / 2 - c.x) * std::tan(tilt));
    return c.y - h / 2 / std::cos(tilt) + lowest;
  };
  // Three merges of two 2s, 0.4 s apart, in three places of the bottom rows.
  const std::pair<int, int> pairs[][2] = {{{0, 0}, {1, 0}}, {{3, 0}, {4, 0}}, {{2, 0}, {2, 1}}};
  std::vector<eng::Sprite> seen;
  double start = p.g->world.time();
  for (int m = 0; m < 3; ++m) {
    SCOPED_TRACE(m);
    while (p.g->world.time() - start < 0.4 * m - 1e-6) p.g->driver->frame();
    auto cols = p.g->columns();
    NodeController* from = cols[pairs[m][0].first][pairs[m][0].second];
    NodeController* head = cols[pairs[m][1].first][pairs[m][1].second];
    p.g->driver->pressWorld(from->transform().position());
    p.g->driver->frame();
    p.g->driver->moveWorld(head->transform().position());
    p.g->driver->frame();
    p.g->driver->release();
    p.g->driver->frame();
    eng::Vec3 headAt = head->transform().position();
    p.g->driver->wait(0.2);  // the merge lands 0.15 s after the release
    ASSERT_TRUE(popUp->activeInHierarchy());
    EXPECT_NEAR(popUp->transform().position().x, headAt.x, 0.16f);  // kept on screen at the edges
    // Above the new block, clear of its disc, for as long as it shows before the next.
    for (int f = 0; f < 8; ++f) {
      EXPECT_GT(bottomOfPopUp(headAt.x), headAt.y + layout::kBlockDiameter / 2);
      p.g->driver->frame();
    }
    EXPECT_TRUE(popUp->activeInHierarchy());
    seen.push_back(picture->sprite);
    p.g->save("feel_popup_" + std::to_string(m) + ".png");
  }
  // The last one stays its whole time: no earlier pop-up's end hides it.
  p.g->driver->wait(0.4);
  EXPECT_TRUE(popUp->activeInHierarchy());
  p.g->driver->wait(0.6);
  EXPECT_FALSE(popUp->activeInHierarchy());
  EXPECT_EQ(seen.size(), 3u);
}

TEST(MenuHabits, GiftDotTutorialBubbleAndBackAskingToQuit) {
  auto store = std::make_shared<eng::MemoryStore>();
  Game g(store, false);  // a first launch: the tutorial waits behind the menu
  g.driver->wait(0.5);
  eng::GameObject* bubble = g.world.findPath("TutorialCanvas/Hint");
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(bubble->activeInHierarchy());
  eng::GameObject* dot = g.world.findPath("Canvas/menuPanel/DailyRewardButton/Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->activeInHierarchy());  // a first day's gift is waiting
  g.save("feel_menu_first_launch.png");

  UiManager::instance->ToggleDailyReward(true);
  g.tap("Canvas/dailyRewardPanel/Dialog/ClaimButton");
  UiManager::instance->ToggleDailyReward(false);
  g.driver->wait(0.6);
  EXPECT_FALSE(dot->activeInHierarchy());

  // Back on the menu asks; No stays, Yes quits.
  g.world.pressBack();
  g.driver->frame();
  ASSERT_TRUE(ConfirmPanel::instance->asking());
  g.tap("Canvas/confirmPanel/Dialog/NoButton");
  EXPECT_FALSE(ConfirmPanel::instance->asking());
  EXPECT_FALSE(g.world.quitRequested());
  g.world.pressBack();
  g.driver->frame();
  g.world.pressBack();  // back answers No as well
  g.driver->frame();
  EXPECT_FALSE(ConfirmPanel::instance->asking());
  g.world.pressBack();
  g.driver->frame();
  g.tap("Canvas/confirmPanel/Dialog/YesButton");
  EXPECT_TRUE(g.world.quitRequested());

  // In play the hint bubble shows over the board.
  g.tap("Canvas/menuPanel/PlayButton");
  g.driver->wait(1.0);
  bubble = g.world.findPath("TutorialCanvas/Hint");
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->activeInHierarchy());
}

}  // namespace
