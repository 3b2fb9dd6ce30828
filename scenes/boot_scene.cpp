// The boot scene: the scene loader, the adverts root, and the template of the
// persistent tree (managers, the user interface, the praise pop-up).
#include <string>

#include "board/color_container.h"
#include "board/node_controller.h"
#include "chain/pop_up_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "economy/haptic_controller.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/art.h"
#include "scenes/block_template.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/scene_builders.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"
#include "services/adverts.h"
#include "services/analytics_controller.h"
#include "services/house_adverts.h"
#include "ui/dont_reload.h"
#include "ui/new_block_ui_controller.h"
#include "ui/ping_pong_movement.h"
#include "ui/scene_loader.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace scenes {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

constexpr float kTimerAdDelay = 45;  // seconds between timed interstitial requests

// Button actions of operations that are still being written elsewhere.
template <class T>
void callSwapT(T& g) {
  if constexpr (requires { g.Swappig(); }) g.Swappig();
}
template <class T>
void callBombT(T& g) {
  if constexpr (requires { g.BustBlock(); }) g.BustBlock();
}
template <class T>
void callClaimT(T& u) {
  if constexpr (requires { u.ToggleNewBlockPanelRV(true); }) u.ToggleNewBlockPanelRV(true);
}
template <class T>
void callNoThanksT(T& u) {
  if constexpr (requires { u.ToggleNewBlockPanel(false); }) u.ToggleNewBlockPanel(false);
}
void callSwap(GameManager& g) { callSwapT(g); }
void callBomb(GameManager& g) { callBombT(g); }
void callClaim(UiManager& u) { callClaimT(u); }
void callNoThanks(UiManager& u) { callNoThanksT(u); }

// Marks the persistent UI canvas root, so a new persistent tree can retire the old one.
class PersistentCanvas : public eng::Component {};

template <class T>
T* managerOn(GameObject* parent, const char* name) {
  return parent->createChild(name)->addComponent<T>();
}

// A dialog card centred on its panel.
GameObject* dialog(GameObject* panel, const char* name, Vec2 size, Vec2 pos = {0, 0}) {
  GameObject* d = kit::uiObject(panel, name, pos, size);
  kit::image(d, art::panel(size, 64, palette::kPanel, palette::kPanelBottom, palette::kPanelEdge));
  return d;
}

// A full-screen panel with a dimmed backdrop that takes the pointer.
GameObject* overlayPanel(GameObject* canvas, const char* name) {
  GameObject* p = kit::uiFill(canvas, name);
  kit::image(p, nullptr, palette::kOverlay);
  return p;
}

// A counter pill: an icon and a label; returns the label.
eng::Text* counter(GameObject* parent, const char* name, Vec2 pos, eng::Sprite icon) {
  GameObject* pill = kit::uiObject(parent, name, pos, {layout::kCounterWidth, layout::kCounterHeight});
  kit::image(pill, art::panel({layout::kCounterWidth, layout::kCounterHeight}, layout::kCounterHeight / 2,
                              palette::kCounter, palette::kCounter, palette::kPanelEdge.withAlpha(0.8f)));
  float iconX = -layout::kCounterWidth / 2 + layout::kIconSize / 2 + 4;
  GameObject* i = kit::uiObject(pill, "Icon", {iconX, 2}, {layout::kIconSize, layout::kIconSize});
  kit::image(i, std::move(icon))->raycastTarget = false;
  GameObject* t = kit::uiObject(pill, "Text", {layout::kIconSize / 2, 0},
                                {layout::kCounterWidth - layout::kIconSize - 20, layout::kCounterHeight});
  return kit::text(t, "0", layout::kCounterFont, palette::kText, 5);
}

// A hidden reference block: its colour and label feed a picture elsewhere.
NodeController* referenceBlock(GameObject* parent, const char* name, bool menu) {
  GameObject* g = parent->createChild(name);
  g->setActive(false);
  auto* nc = g->addComponent<NodeController>();
  nc->isRefObject = !menu;
  nc->isMenuObject = menu;
  auto* sr = g->addComponent<eng::SpriteRenderer>();
  sr->rendering = false;
  nc->sprite = sr;
  GameObject* label = g->createChild("valueText");
  label->setActive(false);  // only its text is read
  nc->valueText = label->addComponent<eng::Text>();
  g->setActive(true);
  return nc;
}

void buildMenu(GameObject* canvas, UiManager* ui) {
  GameObject* menu = overlayPanel(canvas, "menuPanel");
  ui->menuPanel = menu;
  GameObject* title = kit::uiObject(menu, "Title", layout::kTitlePos, {960, 470});
  kit::image(title, art::title())->raycastTarget = false;

  GameObject* card = kit::uiObject(menu, "BestCard", {0, layout::kBadgePos.y - 30}, {520, 420});
  kit::image(card, art::panel({520, 420}, 60, palette::kPanel, palette::kPanelBottom, palette::kPanelEdge));
  GameObject* caption = kit::uiObject(menu, "BestCaption", {0, layout::kBadgePos.y - layout::kBadgeSize / 2 - 50}, {700, 80});
  kit::text(caption, "BEST BLOCK", 54, palette::kTextSoft, 5);
  GameObject* badge = kit::uiObject(menu, "highestBlockImg", layout::kBadgePos, {layout::kBadgeSize, layout::kBadgeSize});
  ui->highestBlockImg = kit::image(badge, art::badgeDisc(layout::kBadgeSize), palette::kBlocks[3]);
  GameObject* badgeText = kit::uiFill(badge, "highestBlockTxt");
  ui->highestBlockTxt = kit::text(badgeText, "16", 96, palette::kLabel, 8);
  GameObject* crown = kit::uiObject(badge, "Crown", {0, layout::kBadgeSize * 0.55f}, {120, 120});
  kit::image(crown, art::crown(120))->raycastTarget = false;
  crown->transform().localEulerAngles = {0, 0, 12};
  ui->highestBlockRef = &referenceBlock(menu, "bestBlockRef", true)->gameObject();

  eng::Button* play = kit::button(menu, "PlayButton", layout::kPlayButtonPos, layout::kPlayButtonSize, "PLAY",
                                  palette::kButtonGreen, palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                                    if (UiManager* u = UiManager::instance.get()) u->OnPlay();
                                    if (GameManager* gm = GameManager::instance.get()) gm->GameStart();
                                  });
  (void)play;
  GameObject* tip = kit::uiObject(menu, "Tip", {0, layout::kPlayButtonPos.y - 200}, {1000, 80});
  kit::text(tip, "Drag across equal numbers to merge them", 44, palette::kTextSoft, 4);
}

void buildGameplay(GameObject* canvas, UiManager* ui, GameTextUpdater* texts) {
  GameObject* game = kit::uiFill(canvas, "gameplayPanel");
  ui->gameplayPanel = game;

  GameObject* bar = kit::uiObject(game, "TopBar", {0, layout::kTopBarY}, {1040, layout::kTopBarHeight});
  kit::image(bar, art::panel({1040, layout::kTopBarHeight}, 56, palette::kPanel, palette::kPanelBottom,
                             palette::kPanelEdge));
  GameObject* caption = kit::uiObject(bar, "ScoreCaption", {0, 52}, {300, 50});
  kit::text(caption, "SCORE", 38, palette::kTextSoft, 0);
  GameObject* score = kit::uiObject(bar, "scoreText", {0, -16}, {420, 110});
  ui->scoreText = kit::text(score, "0", layout::kScoreFont, palette::kText, 7);
  texts->gemsText = counter(bar, "Gems", {-layout::kCounterX, 0}, art::gem(layout::kIconSize));
  texts->crownsText = counter(bar, "Crowns", {layout::kCounterX, 0}, art::crown(layout::kIconSize));

  GameObject* bottom = kit::uiFill(game, "mainUiPanel");
  ui->mainUiPanel = bottom;
  float s = layout::kPowerButtonSize;
  kit::iconButton(bottom, "SwapButton", layout::kSwapButtonPos, s, art::swapIcon(s), palette::kButtonBlue,
                  palette::kButtonBlueBottom, palette::kButtonBlueLip, [] {
                    if (GameManager* gm = GameManager::instance.get()) callSwap(*gm);
                  });
  kit::iconButton(bottom, "BombButton", layout::kBombButtonPos, s, art::bombIcon(s), palette::kButtonOrange,
                  palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                    if (GameManager* gm = GameManager::instance.get()) callBomb(*gm);
                  });
  for (auto [name, pos] : {std::pair{"SwapPrice", layout::kSwapButtonPos}, std::pair{"BombPrice", layout::kBombButtonPos}}) {
    GameObject* price = kit::uiObject(bottom, name, {pos.x, pos.y - s * 0.62f}, {200, 50});
    kit::text(price, "100", 36, palette::kGem, 4);
  }
  kit::iconButton(bottom, "PauseButton", layout::kPauseButtonPos, layout::kPauseButtonSize,
                  art::pauseIcon(layout::kPauseButtonSize), palette::kPanelEdge, palette::kPanel, palette::kPanelBottom,
                  [] {
                    if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(true);
                  });

  auto banner = [&](const char* name, const char* line) {
    GameObject* p = kit::uiObject(game, name, layout::kHintBannerPos, layout::kHintBannerSize);
    kit::image(p, art::speechBubble(layout::kHintBannerSize));
    GameObject* t = kit::uiFill(p, "Text");
    t->transform().setAnchoredPosition({18, 0});
    kit::text(t, line, layout::kHintFont, palette::kMascotInk, 0);
    p->setActive(false);
    return p;
  };
  ui->swappingPanel = banner("swappingPanel", "Tap two blocks to swap them");
  ui->bustBlockPanel = banner("bustBlockPanel", "Tap a block to blow it up");
  game->setActive(false);
}

void buildPause(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "pausePanel");
  ui->pausePanel = p;
  GameObject* d = dialog(p, "Dialog", {760, 640});
  kit::text(kit::uiObject(d, "Title", {0, 200}, {700, 120}), "PAUSED", 100, palette::kText, 8);
  kit::button(d, "ResumeButton", {0, 20}, layout::kDialogButtonSize, "RESUME", palette::kButtonGreen,
              palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(false);
              });
  kit::button(d, "RestartButton", {0, -170}, layout::kDialogButtonSize, "RESTART", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->RestartScene();
              });
  p->setActive(false);
}

void buildShop(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "shopPanel");
  ui->shopPanel = p;
  GameObject* d = dialog(p, "Dialog", {820, 640});
  kit::text(kit::uiObject(d, "Title", {0, 210}, {760, 120}), "GEM SHOP", 90, palette::kText, 8);
  GameObject* g = kit::uiObject(d, "Gem", {0, 60}, {150, 150});
  kit::image(g, art::gem(150))->raycastTarget = false;
  kit::text(kit::uiObject(d, "Line", {0, -70}, {760, 80}), "Power-ups cost 100 gems", 46, palette::kTextSoft, 4);
  kit::button(d, "CloseButton", {0, -200}, layout::kDialogButtonSize, "CLOSE", palette::kButtonBlue,
              palette::kButtonBlueBottom, palette::kButtonBlueLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(false);
              });
  p->setActive(false);
}

void buildNewBlock(GameObject* canvas, UiManager* ui, ScriptController* scripts) {
  GameObject* p = overlayPanel(canvas, "newBlockUnlockedPanel");
  ui->newBlockUnlockedPanel = p;
  p->setActive(false);
  auto* nb = p->addComponent<NewBlockUiController>();
  scripts->newBlockUiController = nb;
  GameObject* d = dialog(p, "Dialog", layout::kDialogSize, {0, 40});
  kit::text(kit::uiObject(d, "Title", {0, 270}, {760, 120}), "NEW BLOCK!", 96, palette::kGold, 8);

  // Three pictures (previous, new and next best) start stacked at their markers.
  const char* names[] = {"previous", "current", "next"};
  eng::Ref<eng::Image>* pics[] = {&nb->previousHighBlock, &nb->currentHighBlock, &nb->nextHighBlock};
  eng::Ref<eng::Text>* texts[] = {&nb->previousHighBlockText, &nb->currentHighBlockText, &nb->nextHighBlockText};
  eng::Ref<GameObject>* markers[] = {&nb->initialPosPreviousNode, &nb->initialPosCurrentNode, &nb->initialPosNextNode};
  eng::Ref<NodeController>* refs[] = {&nb->previousHighNode, &nb->currentHighNode, &nb->nextHighNode};
  constexpr float kPic = 200;
  for (int i = 0; i < 3; ++i) {
    GameObject* m = kit::uiObject(d, std::string(names[i]) + "Marker", {0, 60}, {kPic, kPic});
    *markers[i] = m;
    GameObject* pic = kit::uiObject(d, std::string(names[i]) + "HighBlock", {0, 60}, {kPic, kPic});
    *pics[i] = kit::image(pic, art::badgeDisc(kPic), palette::kBlocks[i]);
    *texts[i] = kit::text(kit::uiFill(pic, "Text"), "", 80, palette::kLabel, 7);
    *refs[i] = referenceBlock(d, (std::string(names[i]) + "Ref").c_str(), false);
  }
  // The middle picture draws last, over the others.
  nb->currentHighBlock->gameObject().setSiblingIndex(d->childCount() - 1);
  GameObject* crown = kit::uiObject(&nb->currentHighBlock->gameObject(), "Crown", {0, kPic * 0.62f}, {130, 130});
  kit::image(crown, art::crown(130))->raycastTarget = false;
  crown->setActive(false);
  nb->crownImg = crown;

  // The reward meter: a bar of zones (2x at the ends, 5x in the middle) and a needle.
  GameObject* bar = kit::uiObject(d, "Meter", {0, -110}, {640, 56});
  kit::image(bar, art::panel({640, 56}, 28, palette::kCounter, palette::kCounter, palette::kPanelEdge));
  const char* zones[] = {"2x", "3x", "4x", "5x", "4x", "3x", "2x"};
  for (int i = 0; i < 7; ++i) {
    float x = (i - 3) * 86.f;
    GameObject* z = kit::uiObject(bar, std::string("Zone") + std::to_string(i), {x, 0}, {80, 44});
    Color c = i == 3 ? palette::kGold : i == 2 || i == 4 ? palette::kButtonGreen
                                      : i == 1 || i == 5 ? palette::kButtonBlue
                                                         : palette::kButtonOrange;
    kit::image(z, art::panel({80, 44}, 18, c, c, c));
    kit::text(kit::uiFill(z, "Text"), zones[i], 30, palette::kText, 3);
  }
  GameObject* needle = kit::uiObject(bar, "Needle", {0, 0}, {20, 90});
  kit::image(needle, art::panel({20, 90}, 9, palette::kText, palette::kTextSoft, palette::kTextOutline));
  auto* meter = needle->addComponent<PingPongMovement>();
  meter->type = PingPongMovement::Type::positon;
  meter->axis = PingPongMovement::Axis::x;
  meter->targetValue = 300;
  meter->speed = 3;
  meter->setEnabled(false);
  nb->meterValue = meter;
  ui->pingPongMovement = meter;

  eng::Button* claim = kit::button(d, "ClaimButton", {0, -240}, {460, 140}, "", palette::kButtonGreen,
                                   palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                                     if (UiManager* u = UiManager::instance.get()) callClaim(*u);
                                   });
  nb->claimBtn = &claim->gameObject();
  eng::GameObject* claimText = claim->gameObject().find("Text");
  if (auto* t = claimText ? claimText->getComponent<eng::Text>() : nullptr) {
    t->text = "CLAIM";
    t->alignment = eng::TextAlign::Center;
    claimText->transform().setAnchoredPosition({-50, 8});
  }
  GameObject* mult = kit::uiObject(&claim->gameObject(), "Multiplier", {130, 8}, {140, 100});
  nb->claimBtnTxtMultiplier = kit::text(mult, "5x", 64, palette::kGold, 6);
  GameObject* gemIcon = kit::uiObject(&claim->gameObject(), "Gem", {-185, 8}, {70, 70});
  kit::image(gemIcon, art::gem(70))->raycastTarget = false;

  eng::Button* noThanks = kit::button(d, "NoThanksButton", {0, -410}, {360, 100}, "NO, THANKS", palette::kPanelEdge,
                                      palette::kPanel, palette::kPanelBottom, [] {
                                        if (UiManager* u = UiManager::instance.get()) callNoThanks(*u);
                                      });
  noThanks->gameObject().setActive(false);
  nb->noThanksButton = &noThanks->gameObject();
}

// The persistent tree: managers on children of one root, the UI canvas as a root of
// its own (so its paths read "Canvas/..."), retired with the tree.
GameObject* buildPersistent(eng::World& w, GameObject* parent, const Options& opt) {
  for (auto& r : w.roots())
    if (r->getComponent<PersistentCanvas>()) w.destroy(r.get());

  GameObject* root = parent ? parent->createChild("Persistent") : w.create("Persistent");
  root->setActive(false);
  root->addComponent<DontReload>();

  auto* gm = managerOn<GameManager>(root, "GameManager");
  gm->gameState = GameStates::Loading;
  gm->powerUps = PowerUps::none;
  gm->gameScene = 1;
  gm->isToturial = !opt.noTutorial && w.store().GetInt(keys::tutorialDone, 0) == 0;

  auto* audio = managerOn<AudioManager>(root, "AudioManager");
  for (const char* name : {"firstclick", "secondclick", "thirdclick", "uiclick", "merge"}) {
    Sound s;
    s.name = name;
    s.clip = name;
    audio->sounds.push_back(s);
  }
  managerOn<HapticController>(root, "HapticController");
  managerOn<EconomyManager>(root, "EconomyManager");
  auto* colors = managerOn<ColorContainer>(root, "ColorContainer");
  colors->nodeColors.assign(palette::kBlocks.begin(), palette::kBlocks.end());
  managerOn<AnalyticsController>(root, "AnalyticsController");
  auto* ui = managerOn<UiManager>(root, "UiManager");
  ui->privacyPolicyUrl = "https://example.com/chain-merge/privacy";
  ui->rateUsUrl = "https://example.com/chain-merge";
  auto* scripts = managerOn<ScriptController>(root, "ScriptController");
  auto* texts = managerOn<GameTextUpdater>(root, "GameTextUpdater");
  scripts->textUpdater = texts;

  // The praise pop-up: a world sprite, hidden between pop-ups.
  auto* pops = managerOn<PopUpController>(root, "PopUpController");
  pops->great = art::praise("great");
  pops->awesome = art::praise("awesome");
  pops->nice = art::praise("nice");
  pops->wow = art::praise("wow");
  eng::SpriteRenderer* popSprite = kit::sprite(root, "PopUp", pops->great, layout::kOrderPopUp);
  popSprite->gameObject().transform().localEulerAngles = {0, 0, layout::kPopUpTilt};
  popSprite->gameObject().setActive(false);
  pops->popUpToEnable = &popSprite->gameObject();
  scripts->popUpController = pops;

  GameObject* canvasObj = w.create("Canvas");
  canvasObj->setActive(false);
  canvasObj->layer = eng::kUiLayer;
  canvasObj->addComponent<eng::Canvas>();
  canvasObj->addComponent<PersistentCanvas>();
  canvasObj->addComponent<DontReload>();
  buildGameplay(canvasObj, ui, texts);
  buildMenu(canvasObj, ui);
  buildPause(canvasObj, ui);
  buildShop(canvasObj, ui);
  buildNewBlock(canvasObj, ui, scripts);

  root->setActive(true);
  canvasObj->setActive(true);
  return root;
}

// The adverts root: the facade, the adverts behind it and the timed interstitial.
void buildAdverts(eng::World& w, const Options& opt) {
  if (_Ads::instance) return;
  GameObject* g = w.create("Ads");
  g->setActive(false);
  AdvertsComponent* adverts = nullptr;
  if (opt.ads == "none")
    adverts = g->addComponent<NoAdverts>();
  else
    adverts = g->addComponent<HouseAdverts>();
  auto* ads = g->addComponent<_Ads>();
  ads->adverts = adverts;
  ads->hasBanner = false;
  auto* timer = g->addComponent<TimerAd>();
  timer->delay = kTimerAdDelay;
  timer->timer = kTimerAdDelay;
  g->setActive(true);
}

}  // namespace

eng::Template persistentTemplate(const Options& opt) {
  return [opt](eng::World& w, GameObject* parent) { return buildPersistent(w, parent, opt); };
}

void buildBoot(eng::World& w, const Options& opt) {
  GameObject* cam = w.create("Main Camera");
  auto* c = cam->addComponent<eng::Camera>();
  c->orthographicSize = layout::kCameraSize;
  c->background = palette::kBackground;
  buildAdverts(w, opt);
  GameObject* loader = w.create("SceneLoader");
  loader->setActive(false);
  loader->addComponent<SceneLoader>()->dontDestroy = persistentTemplate(opt);
  loader->setActive(true);
}

}  // namespace scenes
