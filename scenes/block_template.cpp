/*
 * Builds one block as a tree of objects: the root holds the controller and physics, "line" draws
 * the chain segment, and "node" holds the disc, its effects and the label. The controller is
 * handed pointers to the line, disc, selection ring and label as they are made. The role decides
 * the start position and which parts are left out, and blockTemplate wraps the board version as a
 * factory.
 */
#include "scenes/block_template.h"

#include "board/node_controller.h"
#include "chain/drag_feel.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "gameplay/scene_parts.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {
// Where a refill block appears under its column: one slot above the top one.
constexpr float kSpawnLocalY = layout::kFirstSlot + layout::kSlotStep * layout::kColumnCapacity;
constexpr float kPulseRestScale = 2;
constexpr float kLabelFont = 52;
}  // namespace

eng::GameObject* buildBlock(eng::World& w, eng::GameObject* parent, BlockRole role, int baseId) {
  eng::GameObject* root = parent ? parent->createChild("Block") : w.create("Block");
  bool wasActive = root->activeSelf();
  root->setActive(false);  // components wake once the whole block exists
  // Tutorial and preview blocks keep the default position, leaving their placement to the caller.
  if (role == BlockRole::Board) root->transform().localPosition = {0, kSpawnLocalY, 0};

  auto* nc = root->addComponent<NodeController>();
  nc->isToturialNode = role == BlockRole::Tutorial;
  nc->isRefObject = role == BlockRole::Preview;
  nc->SetIdentity(baseId);  // the numbers only: the disc and the label come below
  // A preview block gets neither body nor collider, so it takes no part in physics.
  if (role != BlockRole::Preview) {
    root->addComponent<eng::Rigidbody2D>()->bodyType = eng::BodyType::Dynamic;
    root->addComponent<eng::CircleCollider2D>()->radius = layout::kBlockRadius;
  }

  // The chain segment and its rim.
  eng::GameObject* lineObj = root->createChild("line");
  auto* line = lineObj->addComponent<eng::LineRenderer>();
  line->width = layout::kLineWidth;
  line->sortingOrder = layout::kOrderLine;
  // Line and rim both start hidden; a fresh block belongs to no chain.
  line->rendering = false;
  eng::GameObject* rimObj = lineObj->createChild("rim");
  auto* rimLine = rimObj->addComponent<eng::LineRenderer>();
  rimLine->width = layout::kLineRimWidth;
  rimLine->sortingOrder = layout::kOrderLineRim;
  rimLine->startColor = rimLine->endColor = palette::kLineRim;
  rimLine->rendering = false;
  // The rim is tied to its line through this pointer, so both must live together; being a child of
  // the line object ensures that.
  rimObj->addComponent<LineRim>()->source = line;
  nc->nodeLineRenderer = line;

  // The disc and its parts, in the order the chain step counts them.
  eng::GameObject* node = root->createChild("node");
  auto* disc = node->addComponent<eng::SpriteRenderer>();
  disc->sprite = art::blockDisc();
  disc->sortingOrder = layout::kOrderDisc;
  disc->color = palette::kBlocks[0];
  nc->sprite = disc;
  // Hint, pulse, ring and select are created in this order. Put new parts after them, or the
  // positions the chain step relies on will shift.
  auto* hint = kit::sprite(node, "hint", art::blockHint(), layout::kOrderHint);
  hint->rendering = false;
  // Preview blocks keep the hint sprite but get no ChainGlow to drive it.
  if (role != BlockRole::Preview) {
    auto* glow = hint->gameObject().addComponent<ChainGlow>();
    glow->block = nc;
    glow->glow = hint;
  }
  auto* pulse = kit::sprite(node, "pulse", art::blockPulse(), layout::kOrderPulse);
  pulse->transform().localScale = {kPulseRestScale, kPulseRestScale, kPulseRestScale};
  kit::sprite(node, "ring", art::blockRim(), layout::kOrderRing);
  auto* select = kit::sprite(node, "select", art::blockSelection(), layout::kOrderSelection);
  select->rendering = false;
  nc->selectionSprite = select;
  // The red flash of a block the chain refuses (after the parts the chain step counts).
  auto* refuse = kit::sprite(node, drag::kRefuseFlash, art::blockDisc(), layout::kOrderRefuseFlash);
  // The flash is hidden twice, by zero alpha and by rendering being off, so showing it means
  // changing both.
  refuse->color = palette::kRefuseTint.withAlpha(0);
  refuse->rendering = false;

  // The label on a small world-space canvas.
  eng::GameObject* canvasObj = node->createChild("Canvas");
  auto* canvas = canvasObj->addComponent<eng::Canvas>();
  canvas->worldSpace = true;
  canvas->sortingOrder = layout::kOrderLabel;
  canvasObj->rect.sizeDelta = {layout::kLabelCanvasSize, layout::kLabelCanvasSize};
  // Sizes inside the canvas, font size included, are in canvas units; this scale shrinks them to
  // the block's world size.
  canvasObj->transform().localScale = {layout::kLabelCanvasScale, layout::kLabelCanvasScale, 1};
  eng::GameObject* labelObj = canvasObj->createChild("valueText");
  // Anchors at opposite corners with a zero sizeDelta stretch the label over the whole canvas.
  labelObj->rect.anchorMin = {0, 0};
  labelObj->rect.anchorMax = {1, 1};
  labelObj->rect.sizeDelta = {0, 0};
  auto* label = labelObj->addComponent<eng::Text>();
  label->text = "";
  label->fontSize = kLabelFont;
  label->color = palette::kLabel;
  label->outline = palette::kLabelOutline;
  label->outlineWidth = 5;
  auto* fit = labelObj->addComponent<LabelFit>();
  fit->label = label;
  // Same constant as the label's fontSize above, so the fitting starts from the size actually set.
  fit->baseSize = kLabelFont;
  nc->valueText = label;

  // Puts back the earlier flag instead of forcing true, so a block created inactive stays
  // inactive.
  root->setActive(wasActive);
  return root;
}

// The lambda captures nothing, so it can be kept and called at any time; each call builds a
// separate block with the default baseId.
eng::Template blockTemplate() {
  return [](eng::World& w, eng::GameObject* parent) {
    return buildBlock(w, parent, BlockRole::Board);
  };
}

}  // namespace scenes
