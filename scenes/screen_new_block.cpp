// The new block screen.
#include <functional>
#include <string>

#include "board/node_controller.h"
#include "core/strings.h"
#include "economy/game_text_updater.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "meta/decorations.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/collect_anim.h"
#include "ui/new_block_ui_controller.h"
#include "ui/ping_pong_movement.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::Color;
using eng::GameObject;

// Builds the new block screen and wires one set of objects to several owners: NewBlockUiController
// gets the pictures, buttons and labels, UiManager the meter, the base reward and the gem burst,
// and ScriptController the new controller. texts->gemsText is read during this call, so it must be
// set beforehand if the burst is to have a target.
void buildNewBlock(GameObject* canvas, UiManager* ui, ScriptController* scripts, GameTextUpdater* texts) {
  GameObject* p = overlayPanel(canvas, "newBlockUnlockedPanel");
  ui->newBlockUnlockedPanel = p;
  p->showsSoon = layout::kSoonNewBlock;
  // Back has its own entry point, NewBlockBack, while the close and no-thanks buttons call
  // ToggleNewBlockPanel(false) directly.
  stackPanel(ui, p, [] {
    if (UiManager* u = UiManager::instance.get()) u->NewBlockBack();
  });
  // Hidden before the controller is added, so that it is not active while the fields assigned
  // below are still empty.
  p->setActive(false);
  auto* nb = p->addComponent<NewBlockUiController>();
  scripts->newBlockUiController = nb;
  GameObject* d = dialog(p, "Dialog", layout::kDialogSize, {0, 20});
  dialogTitle(d, layout::kDialogSize, 390, "newBlock.title", layout::kDialogTitleFont, palette::kGold);

  // Three pictures (previous, new and next best) start stacked at their markers.
  const char* names[] = {"previous", "current", "next"};
  // These tables hold pointers to the controller's fields, so the loop can assign them by index.
  // All five must keep the order previous, current, next.
  eng::Ref<eng::Image>* pics[] = {&nb->previousHighBlock, &nb->currentHighBlock, &nb->nextHighBlock};
  eng::Ref<eng::Text>* labels[] = {&nb->previousHighBlockText, &nb->currentHighBlockText, &nb->nextHighBlockText};
  eng::Ref<GameObject>* markers[] = {&nb->initialPosPreviousNode, &nb->initialPosCurrentNode, &nb->initialPosNextNode};
  eng::Ref<NodeController>* refs[] = {&nb->previousHighNode, &nb->currentHighNode, &nb->nextHighNode};
  constexpr float kPic = 200;
  for (int i = 0; i < 3; ++i) {
    // The marker has no image and only holds a place. It is a sibling of the picture and not its
    // child, so moving the picture leaves the marker where it was.
    GameObject* m = kit::uiObject(d, std::string(names[i]) + "Marker", {0, 150}, {kPic, kPic});
    *markers[i] = m;
    GameObject* pic = kit::uiObject(d, std::string(names[i]) + "HighBlock", {0, 150}, {kPic, kPic});
    *pics[i] = kit::image(pic, art::badgeDisc(kPic), palette::kBlocks[i]);
    *labels[i] = kit::text(kit::uiFill(pic, "Text"), "", 80, palette::kLabel, 7);
    *refs[i] = referenceBlock(d, (std::string(names[i]) + "Ref").c_str(), false);
  }
  // The middle picture draws last, over the others.
  nb->currentHighBlock->gameObject().setSiblingIndex(d->childCount() - 1);
  // As a child of the middle picture the crown moves with it. Its centre is at 200 * 0.62 = 124,
  // which is 24 above the picture's top edge.
  GameObject* crown = kit::uiObject(&nb->currentHighBlock->gameObject(), "Crown", {0, kPic * 0.62f}, {130, 130});
  kit::image(crown, art::crown(130))->raycastTarget = false;
  crown->addComponent<RotateSample>();  // one turn each time it appears
  crown->setActive(false);
  nb->crownImg = crown;

  // The reward meter: a bar of zones (2x at the ends, 5x in the middle) and a needle
  // swinging 300 units each way; a zone spans the needle positions of one reading.
  GameObject* bar = kit::uiObject(d, "Meter", {0, -30}, {660, 60});
  kit::image(bar, art::panel({660, 60}, 30, palette::kCounter, palette::kCounter, palette::kPanelEdge));
  // The three tables are read by one index and mirror each other around the middle entry.
  const char* zones[] = {"2x", "3x", "4x", "5x", "4x", "3x", "2x"};
  const float zoneX[] = {-288, -200, -100, 0, 100, 200, 288};
  // The widths leave small gaps around the limits between readings: the middle zone covers -48 to
  // 48 and the next one starts at 52, so the limit lies near 50. The end zones are narrower,
  // covering 253 to 323, which keeps them inside the bar's half width of 330.
  const float zoneW[] = {70, 96, 96, 96, 96, 96, 70};
  for (int i = 0; i < 7; ++i) {
    float x = zoneX[i];
    GameObject* z = kit::uiObject(bar, std::string("Zone") + std::to_string(i), {x, 0}, {zoneW[i], 46});
    // The colour depends on the distance from the middle, so both zones with the same multiplier
    // look alike.
    Color c = i == 3             ? palette::kGold
              : i == 2 || i == 4 ? palette::kButtonGreen
              : i == 1 || i == 5 ? palette::kButtonBlue
                                 : palette::kButtonOrange;
    kit::image(z, art::panel({zoneW[i], 46}, 18, c, c, c));
    kit::text(kit::uiFill(z, "Text"), zones[i], 30, palette::kText, 3);
  }
  // The needle points down at the bar from above it, so the zone it stands on stays readable.
  GameObject* needle = kit::uiObject(bar, "Needle", {0, 0}, {layout::kMeterPointerSize.x, 60});
  // The pointer is a child with its own height offset, so the movement only has to change the
  // needle's x, which is measured from the bar's centre just like zoneX.
  GameObject* pointer = kit::uiObject(needle, "Pointer", {0, layout::kMeterPointerY}, layout::kMeterPointerSize);
  kit::image(pointer, art::meterPointer(layout::kMeterPointerSize))->raycastTarget = false;
  auto* meter = needle->addComponent<PingPongMovement>();
  meter->type = PingPongMovement::Type::positon;
  meter->axis = PingPongMovement::Axis::x;
  // At 300 the needle is still over an end zone, which reaches 323, so both turning points read
  // 2x.
  meter->targetValue = 300;
  meter->speed = layout::kMeterSpeed;
  // The needle rests at 0, in the 5x zone, until the movement is enabled.
  meter->setEnabled(false);
  // The controller and UiManager refer to the same component, so stopping or reading it through
  // one is seen by the other.
  nb->meterValue = meter;
  ui->pingPongMovement = meter;

  // The label is passed empty because the amount has to be formatted into it below.
  eng::Button* claim = kit::button(d, "ClaimButton", {0, -175}, {560, layout::kTouchMin}, "", palette::kButtonGreen,
                                   palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                                     if (UiManager* u = UiManager::instance.get()) u->ToggleNewBlockPanelRV(true);
                                   });
  nb->claimBtn = &claim->gameObject();
  // "CLAIM 60" beside a gem, and the multiplier as a tag on the button's corner.
  eng::GameObject* claimText = claim->gameObject().find("Text");
  // Both the child and its text component may be absent; the label is then left alone and
  // claimBtnTxtAmount stays unset.
  if (auto* t = claimText ? claimText->getComponent<eng::Text>() : nullptr) {
    // The first amount uses five times the base, in step with the needle's starting zone and the
    // 5x tag. A base of 12 would read 60.
    t->text = tr("newBlock.claimGems", fmt::arg("gems", layout::kNewBlockBaseGems * 5));
    t->alignment = eng::TextAlign::Center;
    t->fontSize = 58;
    claimText->transform().setAnchoredPosition({30, 8});
    claimText->rect.sizeDelta = {-180, 0};  // clear of the gem
    nb->claimBtnTxtAmount = t;
  }
  nb->claimBaseGems = layout::kNewBlockBaseGems;  // the label shows what the screen manager pays
  ui->newBlockGems = layout::kNewBlockBaseGems;
  GameObject* gemIcon = kit::uiObject(&claim->gameObject(), "Gem", {-190, 8}, {70, 70});
  kit::image(gemIcon, art::gem(70))->raycastTarget = false;
  GameObject* tag = kit::uiObject(&claim->gameObject(), "MultiplierTag", {268, 66}, {120, 76});
  kit::image(tag, art::panel({120, 76}, 38, palette::kButtonOrange, palette::kButtonOrangeBottom, palette::kButtonOrangeLip))
      ->raycastTarget = false;
  GameObject* mult = kit::uiObject(tag, "Multiplier", {0, 2}, {120, 76});
  // Kept apart from the amount label, so the multiplier and the gem count can be changed
  // separately.
  nb->claimBtnTxtMultiplier = kit::text(mult, "5x", 50, palette::kText, 5);

  eng::Button* noThanks = kit::button(d, "NoThanksButton", {0, -340}, {380, layout::kTouchMin}, "newBlock.noThanks", palette::kPanelEdge,
                                      palette::kPanel, palette::kPanelBottom, [] {
                                        if (UiManager* u = UiManager::instance.get()) u->ToggleNewBlockPanel(false);
                                      });
  // Starts hidden; the controller holds the object so that it can be shown later.
  noThanks->gameObject().setActive(false);
  nb->noThanksButton = &noThanks->gameObject();
  closeButton(d, layout::kDialogSize, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleNewBlockPanel(false);
  });
  // closeButton returns nothing, so the button is fetched by name. The string must match the one
  // used in closeButton.
  nb->closeButton = d->find("CloseButton");

  // The gem burst of the reward, flying from the claim button to the gem counter.
  GameObject* burst = kit::uiObject(p, "GemBurst", {0, -155}, {10, 10});
  // The burst hangs on the panel, not on the dialog, so its height includes the dialog's offset:
  // 20 - 175 = -155 is the claim button's centre.
  auto* anim = burst->addComponent<CollectAnim>();
  // Builds one gem under the parent it is given. It captures nothing, so it can be called long
  // after this function has returned.
  anim->itemTemplate = [](eng::World&, GameObject* parent) {
    GameObject* g = kit::uiObject(parent, "Gem", {0, 0}, {72, 72});
    kit::image(g, art::gem(72))->raycastTarget = false;
    return g;
  };
  anim->noOfItemsToGenerate = 12;
  anim->spawnRadius = 30;
  anim->moveRadius = 230;
  anim->timeToAnimate = 0.6f;
  // The target is the label's parent. For a label made by counter() that is the whole pill, not
  // just its text. Without a gems label, endTarget is left as it was.
  if (texts->gemsText) anim->endTarget = texts->gemsText->gameObject().parent();
  ui->collectAnim = anim;
}

}  // namespace scenes
