// The game scene: camera, board, columns, chain controller and preview, score, level
// flow, the tutorial batches and the mascot.
#include <string>
#include <vector>

#include "board/character_spawner.h"
#include "board/game_controller.h"
#include "board/level_manager.h"
#include "board/node_controller.h"
#include "board/player_controller.h"
#include "board/toturiol_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/score_manager.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "gameplay/idle_hint.h"
#include "gameplay/mascot_pose.h"
#include "gameplay/out_of_moves.h"
#include "gameplay/scene_parts.h"
#include "scenes/art.h"
#include "scenes/block_template.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/scene_builders.h"
#include "scenes/ui_kit.h"
#include "services/adverts.h"
#include "ui/level_controller.h"
#include "ui/ui_manager.h"

namespace scenes {

// Lessons run until the store holds a nonzero tutorialDone; a missing key reads as 0, so a fresh
// store gets them. The persistent tree keeps this answer in GameManager::isToturial, which
// buildGame prefers over asking again.
bool tutorialMode(eng::World& w, const Options& opt) {
  // The demo bot plays the real board, so it skips the lessons.
  return !opt.noTutorial && !opt.autoplay && w.store().GetInt(keys::tutorialDone, 0) == 0;
}

// Blocks are {column, row, exponent index}; chain entries are {column, row} in the order the
// finger visits them, and each must name a cell that holds a block of the batch. A chain follows
// the board's own rules: an equal pair first, then the same number or its double. The third one
// reads 2, 2, 2, 2, 4, 4: its head has index 1, log2 of 6 rounds down to 2, and index 3 is 16.
const std::vector<TutorialBatch>& tutorialBatches() {
  // Exponent indices: 0 is 2, 1 is 4, 2 is 8, 3 is 16. No lesson makes more than 16,
  // so the tutorial never opens the new-block panel.
  static const std::vector<TutorialBatch> batches{
      {"tutorial.first",
       {{1, 1, 0}, {2, 1, 0}, {0, 0, 2}, {1, 0, 3}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {3, 1, 3}, {0, 1, 1}},
       {{1, 1}, {2, 1}}},
      {"tutorial.second",
       {{1, 1, 0}, {2, 1, 0}, {3, 1, 1}, {0, 0, 3}, {1, 0, 2}, {2, 0, 3}, {3, 0, 2}, {4, 0, 3}, {4, 1, 2}},
       {{1, 1}, {2, 1}, {3, 1}}},
      {"tutorial.third",
       {{0, 1, 0},
        {1, 1, 0},
        {2, 1, 0},
        {3, 1, 0},
        {4, 1, 1},
        {4, 2, 1},
        {0, 0, 3},
        {1, 0, 2},
        {2, 0, 3},
        {3, 0, 2},
        {4, 0, 3}},
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}},
  };
  return batches;
}

namespace {

using eng::GameObject;
using eng::Vec3;

// A cell's centre in world space. Objects whose parent is moved must take the parent's offset out
// again, as buildBoard does; the tutorial batches hang under unmoved parents and use the value as
// it is.
Vec3 cellPos(int column, int row) {
  return {layout::columnWorldX(column), layout::slotWorldY(row), 0};
}

// The board: backdrop, cells and the columns, so that squashing it takes the blocks along.
GameObject* buildBoard(eng::World& w, GameController* gc) {
  GameObject* board = w.create("Board");
  // The board's origin is its own middle, not the world's, so scaling this object squashes it
  // about its centre.
  board->transform().localPosition = {0, layout::kBoardCenterY, 0};
  auto* back = board->addComponent<eng::SpriteRenderer>();
  back->sprite = art::boardBackdrop();
  back->sortingOrder = layout::kOrderBoard;
  back->still = true;
  for (int c = 0; c < layout::kColumns; ++c)
    for (int r = 0; r < layout::kColumnCapacity; ++r) {
      // cellPos gives a world height, while the cell is a child of the raised board, hence the
      // subtraction of kBoardCenterY below.
      Vec3 p = cellPos(c, r);
      kit::sprite(board, "cell", art::boardCell(), layout::kOrderBoardCell, {p.x, p.y - layout::kBoardCenterY, 0})
          ->still = true;
    }
  // buildBlast reads gridObject to find what to shake, so the board has to be built before the
  // chain controller.
  gc->gridObject = board;
  return board;
}

void buildColumns(GameObject* board, GameController* gc, bool tutorial) {
  GameObject* columns = board->createChild("Columns");
  // Cancels the board's offset: the columns stay children of the board and move with it, yet their
  // positions and the clip below can be given in world heights.
  columns->transform().localPosition = {0, -layout::kBoardCenterY, 0};
  // New blocks come in from behind the frame's top edge: nothing of a column shows above it.
  auto* clip = columns->addComponent<eng::ClipRect2D>();
  // Only the top edge is meant to cut. The sides reach a full camera half-height from the middle
  // and the bottom twice that, well clear of the columns; the top is the board's centre plus half
  // its height.
  clip->min = {-layout::kCameraSize, -2 * layout::kCameraSize};
  clip->max = {layout::kCameraSize, layout::kBoardCenterY + layout::kBoardHeight / 2};
  for (int c = 0; c < layout::kColumns; ++c) {
    GameObject* col = columns->createChild("Column" + std::to_string(c));
    col->transform().localPosition = {layout::columnWorldX(c), layout::kColumnY, 0};
    auto* sp = col->addComponent<CharacterSpawner>();
    // In the tutorial the prepared batches are the board: the columns stay empty.
    sp->totalNumberOfCharactors = tutorial ? 0 : layout::kColumnCapacity;
    sp->firstPosition = layout::kFirstSlot;
    // Pushed from left to right, so an index in characterSpawners is also the column number used
    // by columnWorldX.
    gc->characterSpawners.push_back(sp);
  }
}

// The idle hint's finger over the blocks and its trail along the chain's segments.
void buildIdleHint(eng::World& w) {
  GameObject* g = w.create("IdleHint");
  auto* hint = g->addComponent<IdleHint>();
  hint->finger = kit::sprite(g, "finger", art::hintFinger(), layout::kOrderIdleFinger);
  // The finger and the trail start with their renderers off while the object itself stays active,
  // so IdleHint can keep counting idle time and show them later.
  hint->finger->rendering = false;
  auto* trail = g->createChild("trail")->addComponent<eng::LineRenderer>();
  trail->width = layout::kIdleTrailWidth;
  trail->sortingOrder = layout::kOrderLine;
  trail->startColor = palette::kIdleTrail;
  trail->endColor = palette::kIdleTrail;
  trail->rendering = false;
  hint->trail = trail;
  hint->idleSeconds = layout::kIdleHintSeconds;
  hint->blocksShown = layout::kIdleHintBlocks;
}

// The bomb's blast, hidden until a bomb goes off; it shakes the board.
GameObject* buildBlast(eng::World& w) {
  GameObject* g = w.create("Blast");
  // Switched off before its parts are added and returned that way: the blast must not play while
  // the scene is being built.
  g->setActive(false);
  auto* blast = g->addComponent<Blast>();
  blast->ring = kit::sprite(g, "ring", art::blastRing(), layout::kOrderBlast);
  blast->flash = kit::sprite(g, "flash", art::blastFlash(), layout::kOrderBlast + 1);
  for (int i = 0; i < layout::kBlastSparks; ++i)
    blast->sparks.push_back(kit::sprite(g, "spark" + std::to_string(i), art::blastSpark(), layout::kOrderBlast + 1));
  // Needs the GameController and its gridObject to exist already, which the order in buildGame
  // ensures. Without a controller the blast keeps no board to shake.
  if (GameController* gc = GameController::instance.get()) blast->board = gc->gridObject;
  blast->seconds = layout::kBlastSeconds;
  blast->flashSeconds = layout::kBlastFlashSeconds;
  blast->ringReach = layout::kBlastRingReach;
  blast->sparkReach = layout::kBlastSparkReach;
  blast->shakeSeconds = layout::kBlastShakeSeconds;
  blast->shakeWidth = layout::kBlastShakeWidth;
  return g;
}

void buildChain(eng::World& w) {
  GameObject* g = w.create("NodeSelectionController");
  auto* line = g->addComponent<eng::LineRenderer>();
  line->width = layout::kLineWidth;
  line->sortingOrder = layout::kOrderLine;
  auto* nsc = g->addComponent<NodeSelectionController>();
  // The finger's line sits on a child because the controller's own object already carries the
  // LineRenderer of the chain.
  auto* finger = g->createChild("fingerLine")->addComponent<eng::LineRenderer>();
  finger->width = layout::kFingerLineWidth;
  finger->sortingOrder = layout::kOrderLine;
  finger->rendering = false;
  nsc->fingerLine = finger;

  // A faint slot under the preview, so the space reads as "what you will make".
  GameObject* holder = w.create("PreviewSlot");
  // The slot is a root of its own, not a child of the preview, so its ring stays visible while the
  // preview block is inactive.
  holder->transform().localPosition = layout::kPreviewPos;
  kit::sprite(holder, "ring", art::previewSlot(), layout::kOrderBoardCell)->still = true;

  // Exponent index 1 (the number 4) is just a starting value; the block is hidden a few lines
  // below. It is a root, so its position and scale are world values.
  GameObject* preview = buildBlock(w, nullptr, BlockRole::Preview, 1);
  preview->name = "demoNode";
  preview->transform().localPosition = layout::kPreviewPos;
  preview->transform().localScale = {layout::kPreviewScale, layout::kPreviewScale, 1};
  preview->setActive(false);
  nsc->demoNode = preview->getComponent<NodeController>();

  GameObject* dummy = w.create("dummyParent");
  dummy->transform().localPosition = layout::kDummyParentPos;
  nsc->dummyParent = dummy;

  nsc->swapSeconds = layout::kSwapSeconds;
  nsc->swapArc = layout::kSwapArc;
  nsc->swapArcMost = layout::kSwapArcMost;
  nsc->swapOrderLift = layout::kSwapOrderLift;
  nsc->refuseTint = palette::kRefuseTint;
  // Built last, yet still after the board, whose object the blast picks up through GameController.
  nsc->blastEffect = buildBlast(w);
}

// Always returns a controller, so toturialSpawners is set in both modes. Without lessons it has
// zero steps and no batches, and neither guide nor bubble is built.
ToturiolController* buildTutorial(eng::World& w, bool tutorial) {
  GameObject* root = w.create("Tutorial");
  auto* tc = root->addComponent<ToturiolController>();
  tc->totalTutorialSteps = 0;
  if (!tutorial) return tc;

  auto* guide = root->addComponent<TutorialGuide>();
  guide->tutorial = tc;
  const auto& batches = tutorialBatches();
  // Batches, hints and paths are filled in step: index b must mean the same lesson in all three
  // lists, so a new lesson has to add to each of them.
  for (size_t b = 0; b < batches.size(); ++b) {
    GameObject* batch = root->createChild("Batch" + std::to_string(b));
    for (const TutorialBlock& tb : batches[b].blocks) {
      GameObject* block = buildBlock(w, batch, BlockRole::Tutorial, tb.baseId);
      block->name = "TutorialBlock";
      block->transform().localPosition = cellPos(tb.column, tb.row);
    }
    // All batches occupy the same cells, so one at a time may be active; play begins with the
    // first.
    batch->setActive(b == 0);
    tc->batches.push_back(batch);
    guide->hints.push_back(batches[b].hint);
    std::vector<Vec3> path;
    // The guide gets the chain as world positions in touch order, so it needs no knowledge of
    // columns and rows.
    for (auto [c, r] : batches[b].chain) path.push_back(cellPos(c, r));
    guide->paths.push_back(std::move(path));
  }
  // One order below the pop-ups, so the "ready" banner covers the marker where they overlap.
  guide->marker = kit::sprite(root, "TouchMarker", art::touchMarker(), layout::kOrderPopUp - 1);
  guide->marker->rendering = false;
  eng::SpriteRenderer* done =
      kit::sprite(root, "WellDone", art::praise("ready"), layout::kOrderPopUp, {0, layout::kBoardCenterY, 0});
  done->gameObject().transform().localEulerAngles = {0, 0, layout::kPopUpTilt};
  done->gameObject().setActive(false);
  guide->doneBanner = &done->gameObject();

  // The hint, in the mascot's speech bubble.
  GameObject* canvas = w.create("TutorialCanvas");
  canvas->layer = eng::kUiLayer;
  canvas->addComponent<eng::Canvas>();
  GameObject* bubble = kit::uiObject(canvas, "Hint", layout::kHintBannerPos, layout::kHintBannerSize);
  kit::image(bubble, art::speechBubble(layout::kHintBannerSize))->raycastTarget = false;
  GameObject* text = kit::uiFill(bubble, "Text");
  text->transform().setAnchoredPosition({18, 0});
  // The negative size is an inset from the bubble: 70 off the width and 16 off the height. The
  // shift of 18 to the right leaves the larger share of the side gap on the left.
  text->rect.sizeDelta = {-70, -16};
  guide->hintText = kit::text(text, batches[0].hint, layout::kHintFont, palette::kMascotInk, 0);
  guide->bubble = bubble;
  bubble->setActive(false);  // until the board is in play
  return tc;
}

PlayerController* buildMascot(eng::World& w) {
  GameObject* m = w.create("Mascot");
  m->transform().localPosition = layout::kMascotPos;
  m->transform().localScale = {layout::kMascotScale, layout::kMascotScale, 1};
  // One Animator is shared: PlayerController and MascotPose both hold this pointer, so what the
  // first triggers the second can turn into a pose.
  auto* anim = m->addComponent<eng::Animator>();
  auto* pc = m->addComponent<PlayerController>();
  pc->animator = anim;
  auto* pose = m->addComponent<MascotPose>();
  pose->animator = anim;
  int o = layout::kOrderMascot;
  // Orders rise from o to o + 4: the left hand lies behind the body, the face above it, the right
  // hand over the face and the heart on top. Open and closed eyes share a place, as do smile and
  // kiss, so one of each pair starts with rendering off.
  pose->handLeft = kit::sprite(m, "handLeft", art::mascotHand(), o, {-0.074f, -0.038f, 0});
  pose->body = kit::sprite(m, "body", art::mascotBody(), o + 1);
  pose->eyesOpen = kit::sprite(m, "eyes", art::mascotEyesOpen(), o + 2, {0, 0.016f, 0});
  pose->eyesClosed = kit::sprite(m, "eyesClosed", art::mascotEyesClosed(), o + 2, {0, 0.016f, 0});
  pose->eyesClosed->rendering = false;
  pose->smile = kit::sprite(m, "smile", art::mascotSmile(), o + 2, {0, -0.014f, 0});
  pose->kiss = kit::sprite(m, "kiss", art::mascotKiss(), o + 2, {0, -0.014f, 0});
  pose->kiss->rendering = false;
  pose->handRight = kit::sprite(m, "handRight", art::mascotHand(), o + 3, {0.074f, -0.038f, 0});
  pose->heart = kit::sprite(m, "heart", art::heart(), o + 4);
  pose->heart->rendering = false;
  return pc;
}

// The board is in play: play runs and nothing of the UI (the menu, a panel) covers it.
bool boardPlaying(eng::World& w) {
  // Without a GameManager this answers false, so the advert timer's callbacks can ask at any
  // moment, also before the managers exist.
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->gameState != GameStates::Running) return false;
  return GameController::instance && !NodeSelectionController::BoardCovered(w);
}

// A calm moment for a full-screen advert: the board in play, no finger down, no merge
// in flight.
bool boardCalm(eng::World& w) {
  // The cheap pointer test comes first. A missing selection controller counts as "no merge in
  // flight" and does not block the advert.
  if (w.pointer().held || !boardPlaying(w)) return false;
  NodeSelectionController* sel = NodeSelectionController::instance.get();
  return !(sel && sel->merging());
}

}  // namespace

// The order matters: the board fills gridObject before buildChain makes the blast that reads it,
// and the persistent tree should already be up, since the flow at the end looks for its panels.
void buildGame(eng::World& w, const Options& opt) {
  // The flag decided with the persistent tree wins, so columns and lessons agree with the
  // managers; the store is asked just when the scene runs without a GameManager.
  bool tutorial = GameManager::instance ? GameManager::instance->isToturial : tutorialMode(w, opt);

  GameObject* cam = w.create("Main Camera");
  auto* camera = cam->addComponent<eng::Camera>();
  camera->orthographicSize = layout::kCameraSize;
  camera->background = palette::kBackground;
  eng::SpriteRenderer* backdrop = kit::sprite(cam, "Backdrop", art::backdrop(), layout::kOrderBackdrop);
  backdrop->still = true;
  backdrop->gameObject().addComponent<CoverView>();

  GameObject* level = w.create("LevelManager");
  // Kept inactive until the template is assigned, so LevelManager does not go live without the
  // factory that the columns copy.
  level->setActive(false);
  level->addComponent<LevelManager>()->characterTemplate = blockTemplate();
  level->setActive(true);

  GameObject* controller = w.create("GameController");
  auto* gc = controller->addComponent<GameController>();
  buildColumns(buildBoard(w, gc), gc, tutorial);
  gc->toturialSpawners = buildTutorial(w, tutorial);
  gc->playerController = buildMascot(w);
  buildChain(w);

  GameObject* score = w.create("ScoreManager");
  score->addComponent<ScoreManager>();
  score->addComponent<ScoreInit>();
  score->addComponent<MergeSound>();

  // A board without a legal chain: the power-ups pulse, or (no gems) the level ends.
  w.create("OutOfMoves")->addComponent<OutOfMoves>();
  buildIdleHint(w);

  // The timed interstitial lives with the game scene: each load restarts its countdown.
  GameObject* timerObj = w.create("TimerAd");
  timerObj->setActive(false);
  auto* timer = timerObj->addComponent<TimerAd>();
  timer->delay = layout::kTimerAdDelay;
  // Both callbacks hold the world by reference, so the world must outlive this timer. `calm` is
  // the stricter one: it adds no held pointer and no running merge to what `playing` asks.
  timer->calm = [&w] { return boardCalm(w); };
  timer->playing = [&w] { return boardPlaying(w); };
  timerObj->setActive(true);

  GameObject* flow = w.create("LevelController");
  auto* lc = flow->addComponent<LevelController>();
  lc->levelSequence = {1};
  // The panels belong to the persistent canvas. Without a UiManager panel_LC keeps its default,
  // and the failed panel is looked up by path, so renaming "Canvas" or that child breaks the link.
  if (UiManager* ui = UiManager::instance.get()) lc->panel_LC = ui->levelCOmpletePanel;
  lc->panel_LF = w.findPath("Canvas/levelFailedPanel");
  flow->addComponent<LevelStarter>();
}

}  // namespace scenes
