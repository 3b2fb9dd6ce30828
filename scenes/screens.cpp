// The screens of the persistent UI canvas: menu, in-game bar, pause, level end,
// settings, shop, daily gift, leaderboards, profile and the new-block panel.
#include "scenes/screens.h"

#include <functional>
#include <iterator>
#include <string>

#include "board/node_controller.h"
#include "core/localized_text.h"
#include "core/strings.h"
#include "core/game_manager.h"
#include "economy/game_text_updater.h"
#include "economy/settings_ui_controller.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "meta/collect_anim.h"
#include "meta/daily_reward.h"
#include "meta/decorations.h"
#include "meta/leader_board_manager.h"
#include "meta/profile_manager.h"
#include "meta/shop_controller.h"
#include "scenes/art.h"
#include "scenes/out_of_moves.h"
#include "scenes/scene_parts.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/ui_kit.h"
#include "ui/confirm_panel.h"
#include "ui/new_block_ui_controller.h"
#include "ui/ping_pong_movement.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace scenes {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// A dialog card centred on its panel.
GameObject* dialog(GameObject* panel, const char* name, Vec2 size, Vec2 pos = {0, 0}) {
  GameObject* d = kit::uiObject(panel, name, pos, size);
  kit::image(d, art::panel(size, layout::kDialogRadius, palette::kPanel, palette::kPanelBottom, palette::kPanelEdge));
  return d;
}

// A dialog's title (a string-table id), narrowed so that it keeps clear of the close
// button in the corner.
eng::Text* dialogTitle(GameObject* d, Vec2 dialogSize, float y, std::string line, float font, Color color,
                       float outline = 8) {
  float width = dialogSize.x - 2 * (layout::kCloseInset + layout::kCloseButtonSize / 2 + layout::kTitleGap);
  return kit::label(kit::uiObject(d, "Title", {0, y}, {width, 120}), std::move(line), font, color, outline);
}

// A full-screen panel with a dimmed backdrop that takes the pointer.
GameObject* overlayPanel(GameObject* canvas, const char* name) {
  GameObject* p = kit::uiFill(canvas, name);
  kit::image(p, nullptr, palette::kOverlay);
  return p;
}

// Makes a panel known to the panel stack; `back` is what the back action does while it
// is on top (none: it closes).
void stackPanel(UiManager* ui, GameObject* panel, std::function<void()> back = {}) {
  ui->RegisterPanel(panel, std::move(back));
}

// A counter pill: an icon and a label; returns the label.
eng::Text* counter(GameObject* parent, const char* name, Vec2 pos, eng::Sprite icon) {
  GameObject* pill = kit::uiObject(parent, name, pos, {layout::kCounterWidth, layout::kCounterHeight});
  kit::image(pill, art::panel({layout::kCounterWidth, layout::kCounterHeight}, layout::kCounterHeight / 2,
                              palette::kCounter, palette::kCounter, palette::kPanelEdge.withAlpha(0.8f)));
  float iconX = -layout::kCounterWidth / 2 + layout::kIconSize / 2 + 14;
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
  GameObject* title = kit::uiObject(menu, "Title", layout::kTitlePos, layout::kTitleSize);
  kit::image(title, art::title())->raycastTarget = false;

  GameObject* card = kit::uiObject(menu, "BestCard", {0, layout::kBadgePos.y - 30}, layout::kBestCardSize);
  kit::image(card, art::panel(layout::kBestCardSize, 60, palette::kPanel, palette::kPanelBottom, palette::kPanelEdge));
  GameObject* caption =
      kit::uiObject(menu, "BestCaption", {0, layout::kBadgePos.y - layout::kBadgeSize / 2 - 50}, {700, 80});
  kit::label(caption, "menu.bestBlock", 54, palette::kTextSoft, 5);
  GameObject* badge =
      kit::uiObject(menu, "highestBlockImg", layout::kBadgePos, {layout::kBadgeSize, layout::kBadgeSize});
  ui->highestBlockImg = kit::image(badge, art::badgeDisc(layout::kBadgeSize), palette::kBlocks[3]);
  GameObject* badgeText = kit::uiFill(badge, "highestBlockTxt");
  ui->highestBlockTxt = kit::text(badgeText, "16", 96, palette::kLabel, 8);
  GameObject* crown = kit::uiObject(badge, "Crown", {0, layout::kBadgeSize * 0.55f}, {120, 120});
  kit::image(crown, art::crown(120))->raycastTarget = false;
  crown->transform().localEulerAngles = {0, 0, 12};
  crown->addComponent<RotateSample>();  // a turn each time the menu shows
  ui->highestBlockRef = &referenceBlock(menu, "bestBlockRef", true)->gameObject();

  kit::button(menu, "PlayButton", layout::kPlayButtonPos, layout::kPlayButtonSize, "menu.play", palette::kButtonGreen,
              palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OnPlay();
                if (GameManager* gm = GameManager::instance.get()) gm->GameStart();
              });
  GameObject* tip = kit::uiObject(menu, "Tip", {0, layout::kPlayButtonPos.y - 150}, {1000, 110});  // room for two lines
  kit::label(tip, "menu.tip", 44, palette::kTextSoft, 4);

  // A row of round buttons to the other screens.
  struct Entry {
    const char* name;
    eng::Sprite icon;
    void (*action)();
  };
  const float s = layout::kMenuButtonSize;
  const Entry entries[] = {
      {"SettingsButton", art::gearIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleSettings(true);
       }},
      {"DailyRewardButton", art::giftIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleDailyReward(true);
       }},
      {"ShopButton", art::gem(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(true);
       }},
      {"LeaderBoardButton", art::trophyIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleLeaderBoard(true);
       }},
      {"ProfileButton", art::personIcon(s),
       [] {
         if (UiManager* u = UiManager::instance.get()) u->ToggleMainProfilePanel(true);
       }},
  };
  int n = static_cast<int>(std::size(entries));
  for (int i = 0; i < n; ++i) {
    float x = (i - (n - 1) / 2.f) * layout::kMenuButtonGap;
    kit::iconButton(menu, entries[i].name, {x, layout::kMenuRowY}, s, entries[i].icon, palette::kPanelEdge,
                    palette::kPanel, palette::kPanelBottom, entries[i].action);
  }
}

void buildGameplay(GameObject* canvas, UiManager* ui, GameTextUpdater* texts) {
  // over the safe area: the bar at its top, below a notch; the buttons at its bottom,
  // above the gesture bar
  GameObject* game = kit::uiFill(canvas, "gameplayPanel");
  game->addComponent<eng::SafeArea>();
  ui->gameplayPanel = game;

  GameObject* bar = kit::uiObject(game, "TopBar", {0, layout::kTopBarY}, {layout::kTopBarWidth, layout::kTopBarHeight});
  kit::pin(bar, {0.5f, 1});
  kit::image(bar, art::panel({layout::kTopBarWidth, layout::kTopBarHeight}, 56, palette::kPanel, palette::kPanelBottom,
                             palette::kPanelEdge));
  GameObject* caption = kit::uiObject(bar, "ScoreCaption", {0, 52}, {300, 50});
  kit::label(caption, "game.score", 38, palette::kTextSoft, 0);
  GameObject* score = kit::uiObject(bar, "scoreText", {0, -16}, {420, 110});
  ui->scoreText = kit::text(score, "0", layout::kScoreFont, palette::kText, 7);
  texts->gemsText = counter(bar, "Gems", {-layout::kCounterX, 0}, art::gem(layout::kIconSize));
  texts->gemsText->gameObject().parent()->addComponent<eng::Button>()->addListener([] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(true);
  });
  texts->crownsText = counter(bar, "Crowns", {layout::kCounterX, 0}, art::crown(layout::kIconSize));

  GameObject* bottom = kit::uiFill(game, "mainUiPanel");
  ui->mainUiPanel = bottom;
  float s = layout::kPowerButtonSize;
  std::vector<GameObject*> atBottom;
  atBottom.push_back(&kit::iconButton(bottom, "SwapButton", layout::kSwapButtonPos, s, art::swapIcon(s),
                                      palette::kButtonBlue, palette::kButtonBlueBottom, palette::kButtonBlueLip, [] {
                                        if (GameManager* gm = GameManager::instance.get()) gm->Swappig();
                                      })->gameObject());
  atBottom.push_back(&kit::iconButton(bottom, "BombButton", layout::kBombButtonPos, s, art::bombIcon(s),
                                      palette::kButtonOrange, palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                                        if (GameManager* gm = GameManager::instance.get()) gm->BustBlock();
                                      })->gameObject());
  for (auto [name, pos] :
       {std::pair{"SwapPrice", layout::kSwapButtonPos}, std::pair{"BombPrice", layout::kBombButtonPos}}) {
    GameObject* price = kit::uiObject(bottom, name, {pos.x, pos.y - s * 0.62f}, {200, 50});
    kit::text(price, "100", 36, palette::kGem, 4);
    atBottom.push_back(price);
  }
  atBottom.push_back(&kit::iconButton(bottom, "PauseButton", layout::kPauseButtonPos, layout::kPauseButtonSize,
                                      art::pauseIcon(layout::kPauseButtonSize), palette::kPanelEdge, palette::kPanel,
                                      palette::kPanelBottom, [] {
                                        if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(true);
                                      })->gameObject());
  for (GameObject* g : atBottom) kit::pin(g, {0.5f, 0});

  auto banner = [&](const char* name, const char* line) {
    GameObject* p = kit::uiObject(game, name, layout::kHintBannerPos, layout::kHintBannerSize);
    kit::image(p, art::speechBubble(layout::kHintBannerSize));
    GameObject* t = kit::uiFill(p, "Text");
    t->transform().setAnchoredPosition({18, 0});
    t->rect.sizeDelta = {-70, -16};
    kit::label(t, line, layout::kHintFont, palette::kMascotInk, 0);
    p->setActive(false);
    return p;
  };
  ui->swappingPanel = banner("swappingPanel", "game.swapHint");
  ui->bustBlockPanel = banner("bustBlockPanel", "game.bombHint");
  // A power-up mode ends with its banner's cancel as with back: the gems come back.
  auto cancel = [] {
    if (UiManager* u = UiManager::instance.get()) u->CancelPowerUpMode();
  };
  for (GameObject* b : {ui->swappingPanel.get(), ui->bustBlockPanel.get()}) {
    stackPanel(ui, b, cancel);
    // where the bar's buttons were, which hide while the mode lasts
    kit::button(b, "CancelButton", Vec2{layout::kBombButtonPos.x, layout::kBombButtonPos.y} - layout::kHintBannerPos,
                {320, 120}, "powerUp.cancel", palette::kPanelEdge, palette::kPanel, palette::kPanelBottom, cancel);
  }
  banner("stuckHint", "game.stuckHint");
  game->setActive(false);
}

void buildPause(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "pausePanel");
  ui->pausePanel = p;
  stackPanel(ui, p, [] {
    if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(false);
  });
  GameObject* d = dialog(p, "Dialog", layout::kPauseDialog);
  kit::label(kit::uiObject(d, "Title", {0, 330}, {700, 120}), "pause.title", 100, palette::kText, 8);
  kit::button(d, "ResumeButton", {0, 160}, layout::kDialogButtonSize, "pause.resume", palette::kButtonGreen,
              palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->TogglePausePanel(false);
              });
  kit::button(d, "RestartButton", {0, -10}, layout::kDialogButtonSize, "action.restart", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                if (ConfirmPanel* c = ConfirmPanel::instance.get())
                  c->Ask(tr("pause.restartAsk"), [] {
                    if (UiManager* u = UiManager::instance.get()) u->RestartScene();
                  });
              });
  kit::button(d, "SettingsButton", {-165, -170}, {300, 110}, "settings.title", palette::kPanelEdge, palette::kPanel,
              palette::kPanelBottom, [] {
                if (UiManager* u = UiManager::instance.get()) u->ToggleSettings(true);
              });
  kit::button(d, "HomeButton", {165, -170}, {300, 110}, "pause.home", palette::kPanelEdge, palette::kPanel,
              palette::kPanelBottom, [] {
                if (UiManager* u = UiManager::instance.get()) u->GoHome();
              });
  kit::button(d, "PrivacyButton", {-165, -320}, layout::kSmallButtonSize, "settings.privacy", palette::kButtonBlue, palette::kButtonBlueBottom,
              palette::kButtonBlueLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenPrivacyPolicy();
              });
  kit::button(d, "RateButton", {165, -320}, layout::kSmallButtonSize, "settings.rate", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenRateUs();
              });
  p->setActive(false);
}

// A close button in a dialog's top-right corner.
void closeButton(GameObject* dialogObj, Vec2 dialogSize, void (*action)()) {
  kit::iconButton(dialogObj, "CloseButton",
                  {dialogSize.x / 2 - layout::kCloseInset, dialogSize.y / 2 - layout::kCloseInset},
                  layout::kCloseButtonSize, art::closeIcon(layout::kCloseButtonSize), palette::kRuby,
                  Color::rgb(0xd6284e), Color::rgb(0x99163a), action);
}

// Out of moves: the score and the best block, a shuffle for a video (once a board) and
// a fresh board.
void buildOutOfMoves(GameObject* canvas, UiManager* ui) {
  GameObject* failed = overlayPanel(canvas, "levelFailedPanel");
  auto* panel = failed->addComponent<OutOfMovesPanel>();
  stackPanel(ui, failed, [] {});  // the board is over: only its buttons lead on
  Vec2 size = layout::kOutOfMovesDialog;
  GameObject* f = dialog(failed, "Dialog", size);
  kit::label(kit::uiObject(f, "Title", {0, 390}, {700, 120}), "outOfMoves.title", 80, palette::kText, 8);
  kit::label(kit::uiObject(f, "Subtitle", {0, 300}, {700, 60}), "outOfMoves.subtitle", 44, palette::kTextSoft,
            0);
  const Vec2 card{340, 230};
  for (float x : {-185.f, 185.f}) {
    bool score = x < 0;
    GameObject* c = kit::uiObject(f, score ? "ScoreCard" : "BestCard", {x, 120}, card);
    kit::image(c, art::panel(card, 40, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::label(kit::uiObject(c, "Caption", {0, 75}, {300, 56}), score ? "game.score" : "menu.bestBlock", 40,
              palette::kTextSoft, 0);
    if (score) {
      panel->scoreText = kit::text(kit::uiObject(c, "Value", {0, -25}, {300, 110}), "0", 80, palette::kText, 7);
    } else {
      GameObject* badge = kit::uiObject(c, "Badge", {0, -28}, {130, 130});
      panel->bestImg = kit::image(badge, art::badgeDisc(130), palette::kBlocks[3]);
      panel->bestText = kit::text(kit::uiFill(badge, "Text"), "16", 54, palette::kLabel, 5);
    }
  }
  panel->bestRef = referenceBlock(failed, "bestBlockRef", false);
  eng::Button* shuffle = kit::button(f, "ShuffleButton", {0, -90}, {560, 150}, "outOfMoves.shuffle", palette::kButtonGreen,
                                     palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                                       if (OutOfMoves* o = OutOfMoves::instance.get()) o->OfferShuffle();
                                     });
  if (eng::GameObject* label = shuffle->gameObject().find("Text")) label->transform().setAnchoredPosition({55, 8});
  GameObject* video = kit::uiObject(&shuffle->gameObject(), "Video", {-185, 8}, {96, 96});
  kit::image(video, art::videoIcon(96))->raycastTarget = false;
  panel->shuffleButton = &shuffle->gameObject();
  panel->note = kit::text(kit::uiObject(f, "Note", {0, -205}, {740, 56}), "", 38, palette::kTextSoft, 0);
  kit::button(f, "TryAgainButton", {0, -350}, {460, 130}, "outOfMoves.newBoard", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->RestartScene();
              });
  failed->setActive(false);
}

// A yes-or-no question over every other screen.
void buildConfirm(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "confirmPanel");
  auto* confirm = kit::uiObject(canvas, "ConfirmPanel", {0, 0}, {0, 0})->addComponent<ConfirmPanel>();
  confirm->panel = p;
  eng::Ref<ConfirmPanel> asking(confirm);
  stackPanel(ui, p, [asking] {
    if (asking) asking->Answer(false);
  });
  Vec2 size = layout::kConfirmDialog;
  GameObject* d = dialog(p, "Dialog", size);
  confirm->question = kit::text(kit::uiObject(d, "Title", {0, 110}, {700, 220}), "", 64, palette::kText, 6);
  eng::Ref<ConfirmPanel> ref(confirm);
  kit::button(d, "NoButton", {-185, -150}, {320, 140}, "confirm.no", palette::kButtonGreen, palette::kButtonGreenBottom,
              palette::kButtonGreenLip, [ref] {
                if (ref) ref->Answer(false);
              });
  kit::button(d, "YesButton", {185, -150}, {320, 140}, "confirm.yes", palette::kButtonOrange, palette::kButtonOrangeBottom,
              palette::kButtonOrangeLip, [ref] {
                if (ref) ref->Answer(true);
              });
  p->setActive(false);
}

// The end-of-level screens: complete (next level, or a bonus through a video) and failed.
void buildLevelEnd(GameObject* canvas, UiManager* ui) {
  GameObject* done = overlayPanel(canvas, "levelCOmpletePanel");
  ui->levelCOmpletePanel = done;
  stackPanel(ui, done, [] {});  // the level is over: only its buttons lead on
  GameObject* d = dialog(done, "Dialog", layout::kLevelDialog);
  kit::label(kit::uiObject(d, "Title", {0, 270}, {740, 120}), "levelComplete.title", 88, palette::kGold, 8)
      ->gameObject()
      .rect.sizeDelta = {740, 220};
  GameObject* doneCrown = kit::uiObject(d, "Crown", {0, 60}, {180, 180});
  kit::image(doneCrown, art::crown(180))->raycastTarget = false;
  doneCrown->addComponent<RotateSample>();
  kit::button(d, "NextButton", {0, -120}, layout::kDialogButtonSize, "levelComplete.next", palette::kButtonGreen,
              palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                if (UiManager* u = UiManager::instance.get()) {
                  u->OnNextLevel();
                  u->RestartScene();
                }
              });
  kit::button(d, "BonusButton", {0, -260}, {420, 110}, "levelComplete.bonusBomb", palette::kButtonOrange,
              palette::kButtonOrangeBottom, palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->ChangeBoxToBomb();
              });
  kit::button(d, "RestartButton", {0, -380}, {420, 100}, "action.restart", palette::kPanelEdge, palette::kPanel,
              palette::kPanelBottom, [] {
                if (UiManager* u = UiManager::instance.get()) u->RestartScene();
              });
  done->setActive(false);

  buildOutOfMoves(canvas, ui);
}

// The settings' language row: its caption and a button naming the language in use,
// which opens the list.
void buildLanguageRow(GameObject* d, SettingsUiController* sc, float y) {
  const Vec2 rowSize = layout::kSettingsRow;
  GameObject* row = kit::uiObject(d, "Language", {0, y}, rowSize);
  kit::image(row, art::panel(rowSize, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
  kit::label(kit::uiObject(row, "Label", {-150, 0}, {300, 100}), "settings.language", 52, palette::kText, 5, eng::TextAlign::Left);
  eng::Ref<SettingsUiController> ref(sc);
  eng::Button* pick = kit::button(row, "LanguageButton", {150, 0}, {300, 100}, "", palette::kButtonBlue,
                                  palette::kButtonBlueBottom, palette::kButtonBlueLip, [ref] {
                                    // on the panel stack: back closes the list first
                                    UiManager* u = UiManager::instance.get();
                                    if (ref && u && ref->languageList) u->Open(ref->languageList, false);
                                  });
  sc->languageName = pick->gameObject().find("Text")->getComponent<eng::Text>();
  sc->languageRow = row;
  sc->languageRowAt = {0, y};
}

// Every language in its own name, two columns over the settings; a pick puts it in use.
void buildLanguageList(GameObject* settingsPanel, SettingsUiController* sc, UiManager* ui) {
  GameObject* list = overlayPanel(settingsPanel, "languagePanel");
  stackPanel(ui, list);
  const auto& langs = strings::languages();
  const int rows = static_cast<int>((langs.size() + 1) / 2);
  const float step = 150, top = 300;
  const Vec2 size{900, top + (rows - 1) * step + 140};
  GameObject* d = dialog(list, "Dialog", size);
  dialogTitle(d, size, size.y / 2 - 110, "settings.language", layout::kDialogTitleFont, palette::kText);
  eng::Ref<SettingsUiController> ref(sc);
  kit::iconButton(d, "CloseButton", {size.x / 2 - layout::kCloseInset, size.y / 2 - layout::kCloseInset},
                  layout::kCloseButtonSize, art::closeIcon(layout::kCloseButtonSize), palette::kRuby,
                  Color::rgb(0xd6284e), Color::rgb(0x99163a), [ref] {
                    if (ref) ref->ToggleLanguageList(false);
                  });
  for (size_t i = 0; i < langs.size(); ++i) {
    const float x = i % 2 ? 205 : -205, y = size.y / 2 - top + 20 - static_cast<float>(i / 2) * step;
    const std::string tag = langs[i].tag;
    eng::Button* b = kit::button(d, "Language_" + tag, {x, y}, {380, 120}, "", palette::kPanelEdge, palette::kPanel,
                                 palette::kPanelBottom, [ref, tag] {
                                   if (ref) ref->PickLanguage(tag);
                                 });
    b->gameObject().find("Text")->getComponent<eng::Text>()->text = langs[i].name;
  }
  sc->languageList = list;
  list->setActive(false);
}

void buildSettings(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "settingsPanel");
  ui->settingsPanel = p;
  stackPanel(ui, p);
  p->setActive(false);
  auto* sc = p->addComponent<SettingsUiController>();
  float icon = layout::kSwitchSize;
  sc->soundOn = art::soundIcon(icon, true);
  sc->soundOff = art::soundIcon(icon, false);
  sc->vibrationOn = art::vibrationIcon(icon, true);
  sc->vibrationOff = art::vibrationIcon(icon, false);
  Vec2 size = layout::kSettingsDialog;
  GameObject* d = dialog(p, "Dialog", size);
  dialogTitle(d, size, 300, "settings.title", layout::kDialogTitleFont, palette::kText);
  closeButton(d, size, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleSettings(false);
  });
  struct Row {
    const char* name;
    const char* label;
    float y;
    bool sound;
  };
  const Vec2 rowSize = layout::kSettingsRow;
  for (const Row& r : {Row{"Sound", "settings.sound", 170, true}, Row{"Vibration", "settings.vibration", 25, false}}) {
    GameObject* row = kit::uiObject(d, r.name, {0, r.y}, rowSize);
    kit::image(row, art::panel(rowSize, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::label(kit::uiObject(row, "Label", {-110, 0}, {380, 100}), r.label, 60, palette::kText, 5, eng::TextAlign::Left);
    GameObject* sw = kit::uiObject(row, "Switch", {210, 0}, {icon, icon});
    auto* img = kit::image(sw, r.sound ? sc->soundOn : sc->vibrationOn);
    auto* b = sw->addComponent<eng::Button>();
    eng::Ref<SettingsUiController> ref(sc);
    if (r.sound) {
      sc->soundImg = img;
      b->addListener([ref] {
        if (ref) ref->OnAudioClick();
      });
    } else {
      sc->vibrationImg = img;
      sc->vibrationRow = row;
      b->addListener([ref] {
        if (ref) ref->OnHapticClick();
      });
    }
  }
  buildLanguageRow(d, sc, -120);
  kit::button(d, "PrivacyButton", {-165, -285}, layout::kSmallButtonSize, "settings.privacy", palette::kButtonBlue, palette::kButtonBlueBottom,
              palette::kButtonBlueLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenPrivacyPolicy();
              });
  kit::button(d, "RateButton", {165, -285}, layout::kSmallButtonSize, "settings.rate", palette::kButtonOrange, palette::kButtonOrangeBottom,
              palette::kButtonOrangeLip, [] {
                if (UiManager* u = UiManager::instance.get()) u->OpenRateUs();
              });
  buildLanguageList(p, sc, ui);
}

void buildShop(GameObject* canvas, UiManager* ui, GameTextUpdater* texts) {
  GameObject* p = overlayPanel(canvas, "shopPanel");
  ui->shopPanel = p;
  stackPanel(ui, p, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(false);
  });
  p->setActive(false);
  auto* shop = p->addComponent<ShopController>();
  Vec2 size = layout::kShopDialog;
  GameObject* d = dialog(p, "Dialog", size);
  dialogTitle(d, size, 420, "shop.title", layout::kDialogTitleFont, palette::kText);
  closeButton(d, size, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(false);
  });
  GameObject* have = kit::uiObject(d, "Balance", {0, 300}, {360, 100});
  kit::image(have, art::panel({360, 100}, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
  GameObject* gemIcon = kit::uiObject(have, "Icon", {-120, 2}, {86, 86});
  kit::image(gemIcon, art::gem(86))->raycastTarget = false;
  gemIcon->addComponent<RotateSample>();
  shop->gemsText = kit::text(kit::uiObject(have, "Text", {40, 0}, {240, 100}), "0", 56, palette::kText, 5);
  texts->gemsTextFromShop = shop->gemsText;

  // Longer watches give more gems a video, so every item is worth a look.
  struct Item {
    int gems, videos;
  };
  const Item items[] = {{50, 1}, {150, 2}, {300, 3}};
  for (int i = 0; i < 3; ++i) {
    float y = 130 - i * 200.f;
    GameObject* row = kit::uiObject(d, "Item" + std::to_string(i), {0, y}, {720, 170});
    kit::image(row, art::panel({720, 170}, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::image(kit::uiObject(row, "Gem", {-280, 0}, {110, 110}), art::gem(110))->raycastTarget = false;
    kit::text(kit::uiObject(row, "Amount", {-120, 22}, {220, 80}), "+" + std::to_string(items[i].gems), 60,
              palette::kGem, 5, eng::TextAlign::Left);
    eng::Text* price = kit::text(kit::uiObject(row, "Price", {-120, -38}, {260, 60}), "", 36, palette::kTextSoft, 0,
                                 eng::TextAlign::Left);
    shop->itemPrices.push_back(0);
    shop->itemPricesTxts.push_back(price);
    shop->rewardToGive.push_back(items[i].gems);
    shop->videosToWatch.push_back(items[i].videos);
    eng::Ref<ShopController> ref(shop);
    eng::Button* b = kit::iconButton(row, "WatchButton", {230, 0}, 130, art::videoIcon(130), palette::kButtonGreen,
                                     palette::kButtonGreenBottom, palette::kButtonGreenLip, [ref, i] {
                                       if (ref) ref->WatchVideoForItem(i);
                                     });
    b->gameObject().rect.sizeDelta = {200, 130};
    b->gameObject().getComponent<eng::Image>()->sprite =
        art::button({200, 130}, palette::kButtonGreen, palette::kButtonGreenBottom, palette::kButtonGreenLip);
  }
  kit::label(kit::uiObject(d, "Note", {0, -440}, {760, 60}), "shop.note", 40,
            palette::kTextSoft, 0);
}

void buildDailyReward(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "dailyRewardPanel");
  ui->dailyRewardPanel = p;
  stackPanel(ui, p);
  p->setActive(false);
  auto* daily = p->addComponent<DailyRewardController>();
  Vec2 size = layout::kDailyDialog;
  GameObject* d = dialog(p, "Dialog", size);
  dialogTitle(d, size, 500, "daily.title", layout::kDialogTitleFont, palette::kGold);
  closeButton(d, size, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleDailyReward(false);
  });
  for (int i = 0; i < DailyRewardController::kDays; ++i) {
    bool last = i == DailyRewardController::kDays - 1;
    int row = i / 3, col = i % 3;
    Vec2 tileSize = last ? Vec2{720, 180} : Vec2{220, 210};
    Vec2 pos = last ? Vec2{0, -200} : Vec2{(col - 1) * 250.f, 320 - row * 240.f};
    GameObject* tile = kit::uiObject(d, "Day" + std::to_string(i + 1), pos, tileSize);
    kit::image(tile, art::panel(tileSize, 40, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    // Today's tile glows gold under its content.
    GameObject* today = kit::uiObject(tile, "Today", {0, 0}, tileSize + Vec2{16, 16});
    kit::image(today,
               art::panel(tileSize + Vec2{16, 16}, 46, Color::rgb(0x3b4aa8), Color::rgb(0x2f3c8f), palette::kGold))
        ->raycastTarget = false;
    today->setActive(false);
    Localize(kit::text(kit::uiObject(tile, "Label", {last ? -230.f : 0.f, last ? 0.f : 70.f}, {200, 60}), "", 40,
                       palette::kTextSoft, 0),
             [day = i + 1] { return tr("daily.day", fmt::arg("day", day)); });
    kit::image(kit::uiObject(tile, "Gem", {last ? -20.f : -40.f, last ? 0.f : -10.f}, {80, 80}), art::gem(80))
        ->raycastTarget = false;
    kit::text(kit::uiObject(tile, "Amount", {last ? 120.f : 50.f, last ? 0.f : -10.f}, {140, 70}),
              std::to_string(daily->rewards[static_cast<size_t>(i)]), 48, palette::kText, 4);
    GameObject* done = kit::uiObject(tile, "Done", {0, 0}, tileSize);
    kit::image(done, art::panel(tileSize, 40, palette::kOverlay, palette::kOverlay, palette::kOverlay))->raycastTarget =
        false;
    kit::image(kit::uiObject(done, "Check", {0, 0}, {100, 100}), art::checkIcon(100))->raycastTarget = false;
    done->setActive(false);
    daily->dayTiles[static_cast<size_t>(i)] = tile;
  }
  daily->statusText = kit::text(kit::uiObject(d, "Status", {0, -340}, {760, 60}), "", 40, palette::kTextSoft, 0);
  eng::Ref<DailyRewardController> ref(daily);
  eng::Button* claim = kit::button(d, "ClaimButton", {0, -470}, {420, 140}, "action.claim", palette::kButtonGreen,
                                   palette::kButtonGreenBottom, palette::kButtonGreenLip, [ref] {
                                     if (ref) ref->Claim();
                                   });
  daily->claimButton = claim;
  daily->claimText = claim->gameObject().find("Text")->getComponent<eng::Text>();
}

// The avatars of the profile and the leaderboards.
const Color kAvatarColors[] = {palette::kMascotBody, Color::rgb(0x8fd3ff), Color::rgb(0xffd46b), Color::rgb(0xa8e6a1)};

void buildLeaderBoard(GameObject* canvas, UiManager* ui) {
  GameObject* p = overlayPanel(canvas, "leaderBoardPanel");
  ui->leaderBoardPanel = p;
  stackPanel(ui, p);
  p->setActive(false);
  auto* lb = p->addComponent<LeaderBoardManager>();
  lb->avatarImg = art::avatarFace(64, kAvatarColors[1]);
  const Vec2 rowSize{820, 104};
  lb->selectedSprite = art::panel(rowSize, 40, Color::rgb(0x3b4aa8), Color::rgb(0x2f3c8f), palette::kGold);
  lb->leaguePlayerNames = {"Mira", "Tobias", "Aiko", "Lena", "Omar", "Sofia", "Jun"};
  lb->countryPlayerNames = {"Ravi", "Priya", "Arjun", "Meera", "Kabir", "Anaya", "Dev"};
  lb->leaderBoardNodeController = referenceBlock(p, "displayBlock", false);
  Vec2 size = layout::kLeaderBoardDialog;
  GameObject* d = dialog(p, "Dialog", size, {0, -10});
  dialogTitle(d, size, 600, "leaderboard.title", 88, palette::kGold);
  closeButton(d, size, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleLeaderBoard(false);
  });

  eng::Ref<LeaderBoardManager> ref(lb);
  struct Tab {
    const char* name;
    const char* label;
    float x;
    bool league;
  };
  for (const Tab& t : {Tab{"LeagueTab", "leaderboard.league", -200, true}, Tab{"CountryTab", "leaderboard.country", 200, false}}) {
    eng::Button* b = kit::button(d, t.name, {t.x, 470}, {360, 110}, t.label, palette::kButtonBlue,
                                 palette::kButtonBlueBottom, palette::kButtonBlueLip, [ref, league = t.league] {
                                   if (!ref) return;
                                   if (league)
                                     ref->OnLeagueBtn();
                                   else
                                     ref->OnCountryBtn();
                                 });
    GameObject* mark = kit::uiObject(&b->gameObject(), "SelectionImage", {0, -62}, {220, 14});
    kit::image(mark, art::panel({220, 14}, 7, palette::kGold, palette::kGold, palette::kGold))->raycastTarget = false;
    mark->setActive(t.league);
    lb->btnSelectionImgs.push_back(mark);
  }
  for (bool league : {true, false}) {
    GameObject* content = kit::uiObject(d, league ? "LeagueContent" : "CountryContent", {0, -40}, {840, 840});
    (league ? lb->leagueContent : lb->countryContent) = content;
    auto& rows = league ? lb->leagueItems : lb->countryItems;
    for (int i = 0; i < 7; ++i) {
      GameObject* row = kit::uiObject(content, "Row" + std::to_string(i), {0, 350 - i * 116.f}, rowSize);
      kit::image(row, art::panel(rowSize, 40, palette::kCounter, palette::kCounter, palette::kPanelEdge));
      GameObject* bg = kit::uiObject(row, "AvatarBG", {-340, 0}, {84, 84});
      kit::image(bg, art::badgeDisc(84), palette::kPanelEdge)->raycastTarget = false;
      kit::image(kit::uiObject(bg, "Avatar", {0, 0}, {64, 64}), nullptr)->raycastTarget = false;
      kit::text(kit::uiObject(row, "Name", {-100, 0}, {340, 80}), "", 46, palette::kText, 4, eng::TextAlign::Left);
      GameObject* badge = kit::uiObject(row, "Highest Block", {180, 0}, {86, 86});
      kit::image(badge, art::badgeDisc(86))->raycastTarget = false;
      kit::text(kit::uiFill(badge, "Text"), "", 34, palette::kLabel, 4);
      GameObject* crowns = kit::uiObject(row, "Crown", {290, 0}, {60, 60});
      kit::image(crowns, art::crown(60))->raycastTarget = false;
      kit::text(kit::uiObject(row, "TotalBlock No", {360, 0}, {80, 70}), "", 42, palette::kText, 4);
      rows.push_back(row);
    }
    GameObject* rank = kit::uiObject(content, "Rank", {0, -470}, {760, 70});
    kit::label(kit::uiObject(rank, "Caption", {-120, 0}, {400, 70}), "leaderboard.yourRank", 44, palette::kTextSoft, 0);
    (league ? lb->leagueRankText : lb->countryRankText) =
        kit::text(kit::uiObject(rank, "Text", {160, 0}, {300, 70}), "", 52, palette::kGold, 5);
  }
}

void buildProfile(GameObject* canvas, UiManager* ui, GameTextUpdater* texts) {
  GameObject* p = overlayPanel(canvas, "mainprofilePanel");
  ui->mainprofilePanel = p;
  stackPanel(ui, p);
  GameObject* edit = overlayPanel(canvas, "profileEditPanel");
  ui->profileEditPanel = edit;
  stackPanel(ui, edit);
  // The manager lives on the canvas root's child that stays active, so it starts once.
  auto* pm = kit::uiObject(canvas, "ProfileManager", {0, 0}, {0, 0})->addComponent<ProfileManager>();
  for (const Color& c : kAvatarColors) {
    pm->avatarBgColors.push_back(palette::kPanelEdge);
    pm->avatarSprites.push_back(art::avatarFace(120, c));
  }
  Vec2 size = layout::kProfileDialog;
  GameObject* d = dialog(p, "Dialog", size);
  dialogTitle(d, size, 540, "profile.title", layout::kDialogTitleFont, palette::kText);
  closeButton(d, size, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleMainProfilePanel(false);
  });
  GameObject* shownAvatar = kit::uiObject(d, "Avatar", {0, 370}, {190, 190});
  kit::image(shownAvatar, art::avatarFace(190, kAvatarColors[0]))->raycastTarget = false;
  pm->currentAvatar = shownAvatar;
  pm->currentUserName = kit::text(kit::uiObject(d, "Name", {0, 220}, {760, 90}), "", 64, palette::kText, 6);
  pm->currentUserName->minShrink = layout::kNameMinShrink;
  eng::Ref<ProfileManager> ref(pm);
  kit::button(d, "EditButton", {0, 120}, {260, layout::kSmallButtonSize.y}, "profile.edit", palette::kButtonBlue,
              palette::kButtonBlueBottom, palette::kButtonBlueLip, [ref] {
                if (UiManager* u = UiManager::instance.get()) u->ToggleProfileEditPanel(true);
                if (ref) ref->OpenNameEdit();
              });
  struct Stat {
    const char* name;
    const char* caption;  // its text's id
    float y;
    eng::Ref<eng::Text>* slot;
  };
  eng::Ref<eng::Text> best;
  for (const Stat& st : {Stat{"profile.globalRank", "profile.globalRank", 0, &pm->globalRank},
                         Stat{"profile.countryRank", "profile.countryRank", -110, &pm->countryRank},
                         Stat{"profile.bestScore", "profile.bestScore", -220, &best}}) {
    GameObject* row = kit::uiObject(d, st.name, {0, st.y}, {760, 96});
    kit::image(row, art::panel({760, 96}, 40, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::label(kit::uiObject(row, "Caption", {-150, 0}, {420, 80}), st.caption, 42, palette::kTextSoft, 0,
              eng::TextAlign::Left);
    *st.slot = kit::text(kit::uiObject(row, "Value", {230, 0}, {260, 80}), "", 50, palette::kGold, 5);
  }
  texts->bestScoreFromProfile = best;
  kit::label(kit::uiObject(d, "GalleryCaption", {0, -340}, {760, 60}), "profile.bigBlocks", 42, palette::kTextSoft, 0);
  const char* symbols[] = {"1K", "2K", "4K", "8K", "16K", "32K"};
  for (int i = 0; i < 6; ++i) {
    GameObject* item = kit::uiObject(d, "BigItem" + std::to_string(i), {(i - 2.5f) * 130, -450}, {120, 120});
    GameObject* pic = kit::uiObject(item, "Reward Image One", {0, 0}, {110, 110});
    kit::image(pic, art::badgeDisc(110))->raycastTarget = false;
    kit::text(kit::uiFill(pic, "HighNodeSymbol"), "", 38, palette::kLabel, 4);
    pm->bigItemNodes.push_back(item);
    pm->bigItemColors.push_back(palette::kBlocks[static_cast<size_t>(9 + i) % palette::kBlocks.size()]);
    pm->bigItemSymbolTexts.push_back(symbols[i]);
  }
  p->setActive(false);

  // The name edit: a field, the avatar picker, save.
  Vec2 esize = layout::kProfileEditDialog;
  GameObject* e = dialog(edit, "Dialog", esize);
  dialogTitle(e, esize, 360, "profile.editTitle", 84, palette::kText, 7);
  closeButton(e, esize, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleProfileEditPanel(false);
  });
  GameObject* field = kit::uiObject(e, "NameField", {0, 210}, {680, 120});
  kit::image(field, art::panel({680, 120}, 40, Color::rgb(0xffffff), Color::rgb(0xe4e8ff), palette::kPanelEdge));
  auto* input = field->addComponent<eng::InputField>();
  input->characterLimit = layout::kNameCharacterLimit;
  eng::Text* typed = kit::text(kit::uiObject(field, "Text", {0, 0}, {620, 100}), "", 52, palette::kMascotInk, 0);
  eng::Text* hint = kit::text(kit::uiObject(field, "Placeholder", {0, 0}, {620, 100}), "", 52,
                              palette::kMascotInk.withAlpha(0.45f), 0);
  input->textComponent = typed;
  input->placeholder = hint;
  typed->minShrink = hint->minShrink = layout::kNameMinShrink;
  pm->nameField = typed;
  pm->namePlaceHolder = hint;
  pm->nameInput = input;
  eng::Text* notice = kit::text(kit::uiObject(e, "NameNotice", {0, 130}, {680, 50}), "", 36, palette::kRuby, 0);
  notice->gameObject().setActive(false);
  pm->nameNotice = notice;
  kit::label(kit::uiObject(e, "AvatarCaption", {0, 70}, {760, 60}), "profile.pickAvatar", 42, palette::kTextSoft, 0);
  for (int i = 0; i < 4; ++i) {
    GameObject* a = kit::uiObject(e, "Avatar" + std::to_string(i), {(i - 1.5f) * 180, -70}, {150, 150});
    kit::image(a, art::badgeDisc(150));
    a->addComponent<eng::Button>()->addListener([ref] {
      if (ref) ref->OnAvatarClick();
    });
    GameObject* sel = kit::uiObject(a, "MainAvatar Selection", {0, 0}, {170, 170});
    kit::image(sel, art::circleFrame(170, 12, palette::kGold))->raycastTarget = false;
    sel->setActive(i == 0);
    kit::image(kit::uiObject(a, "MainAvatar Image", {0, 0}, {120, 120}), nullptr)->raycastTarget = false;
    pm->allAvatars.push_back(a);
  }
  kit::button(e, "SaveButton", {0, -300}, {400, 140}, "profile.save", palette::kButtonGreen, palette::kButtonGreenBottom,
              palette::kButtonGreenLip, [ref] {
                if (ref) ref->SaveSettings();
              });
  edit->setActive(false);
}

void buildNewBlock(GameObject* canvas, UiManager* ui, ScriptController* scripts, GameTextUpdater* texts) {
  GameObject* p = overlayPanel(canvas, "newBlockUnlockedPanel");
  ui->newBlockUnlockedPanel = p;
  stackPanel(ui, p, [] {
    if (UiManager* u = UiManager::instance.get()) u->NewBlockBack();
  });
  p->setActive(false);
  auto* nb = p->addComponent<NewBlockUiController>();
  scripts->newBlockUiController = nb;
  GameObject* d = dialog(p, "Dialog", layout::kDialogSize, {0, 20});
  dialogTitle(d, layout::kDialogSize, 390, "newBlock.title", layout::kDialogTitleFont, palette::kGold);

  // Three pictures (previous, new and next best) start stacked at their markers.
  const char* names[] = {"previous", "current", "next"};
  eng::Ref<eng::Image>* pics[] = {&nb->previousHighBlock, &nb->currentHighBlock, &nb->nextHighBlock};
  eng::Ref<eng::Text>* labels[] = {&nb->previousHighBlockText, &nb->currentHighBlockText, &nb->nextHighBlockText};
  eng::Ref<GameObject>* markers[] = {&nb->initialPosPreviousNode, &nb->initialPosCurrentNode, &nb->initialPosNextNode};
  eng::Ref<NodeController>* refs[] = {&nb->previousHighNode, &nb->currentHighNode, &nb->nextHighNode};
  constexpr float kPic = 200;
  for (int i = 0; i < 3; ++i) {
    GameObject* m = kit::uiObject(d, std::string(names[i]) + "Marker", {0, 150}, {kPic, kPic});
    *markers[i] = m;
    GameObject* pic = kit::uiObject(d, std::string(names[i]) + "HighBlock", {0, 150}, {kPic, kPic});
    *pics[i] = kit::image(pic, art::badgeDisc(kPic), palette::kBlocks[i]);
    *labels[i] = kit::text(kit::uiFill(pic, "Text"), "", 80, palette::kLabel, 7);
    *refs[i] = referenceBlock(d, (std::string(names[i]) + "Ref").c_str(), false);
  }
  // The middle picture draws last, over the others.
  nb->currentHighBlock->gameObject().setSiblingIndex(d->childCount() - 1);
  GameObject* crown = kit::uiObject(&nb->currentHighBlock->gameObject(), "Crown", {0, kPic * 0.62f}, {130, 130});
  kit::image(crown, art::crown(130))->raycastTarget = false;
  crown->addComponent<RotateSample>();  // one turn each time it appears
  crown->setActive(false);
  nb->crownImg = crown;

  // The reward meter: a bar of zones (2x at the ends, 5x in the middle) and a needle
  // swinging 300 units each way; a zone spans the needle positions of one reading.
  GameObject* bar = kit::uiObject(d, "Meter", {0, -30}, {660, 60});
  kit::image(bar, art::panel({660, 60}, 30, palette::kCounter, palette::kCounter, palette::kPanelEdge));
  const char* zones[] = {"2x", "3x", "4x", "5x", "4x", "3x", "2x"};
  const float zoneX[] = {-288, -200, -100, 0, 100, 200, 288};
  const float zoneW[] = {70, 96, 96, 96, 96, 96, 70};
  for (int i = 0; i < 7; ++i) {
    float x = zoneX[i];
    GameObject* z = kit::uiObject(bar, std::string("Zone") + std::to_string(i), {x, 0}, {zoneW[i], 46});
    Color c = i == 3             ? palette::kGold
              : i == 2 || i == 4 ? palette::kButtonGreen
              : i == 1 || i == 5 ? palette::kButtonBlue
                                 : palette::kButtonOrange;
    kit::image(z, art::panel({zoneW[i], 46}, 18, c, c, c));
    kit::text(kit::uiFill(z, "Text"), zones[i], 30, palette::kText, 3);
  }
  // The needle points down at the bar from above it, so the zone it stands on stays readable.
  GameObject* needle = kit::uiObject(bar, "Needle", {0, 0}, {layout::kMeterPointerSize.x, 60});
  GameObject* pointer = kit::uiObject(needle, "Pointer", {0, layout::kMeterPointerY}, layout::kMeterPointerSize);
  kit::image(pointer, art::meterPointer(layout::kMeterPointerSize))->raycastTarget = false;
  auto* meter = needle->addComponent<PingPongMovement>();
  meter->type = PingPongMovement::Type::positon;
  meter->axis = PingPongMovement::Axis::x;
  meter->targetValue = 300;
  meter->speed = layout::kMeterSpeed;
  meter->setEnabled(false);
  nb->meterValue = meter;
  ui->pingPongMovement = meter;

  eng::Button* claim = kit::button(d, "ClaimButton", {0, -175}, {560, 140}, "", palette::kButtonGreen,
                                   palette::kButtonGreenBottom, palette::kButtonGreenLip, [] {
                                     if (UiManager* u = UiManager::instance.get()) u->ToggleNewBlockPanelRV(true);
                                   });
  nb->claimBtn = &claim->gameObject();
  // "CLAIM 60" beside a gem, and the multiplier as a tag on the button's corner.
  eng::GameObject* claimText = claim->gameObject().find("Text");
  if (auto* t = claimText ? claimText->getComponent<eng::Text>() : nullptr) {
    t->text = tr("newBlock.claimGems", fmt::arg("gems", layout::kNewBlockBaseGems * 5));
    t->alignment = eng::TextAlign::Center;
    t->fontSize = 58;
    claimText->transform().setAnchoredPosition({30, 8});
    claimText->rect.sizeDelta = {-180, 0};  // clear of the gem
    nb->claimBtnTxtAmount = t;
  }
  nb->claimBaseGems = layout::kNewBlockBaseGems;
  GameObject* gemIcon = kit::uiObject(&claim->gameObject(), "Gem", {-190, 8}, {70, 70});
  kit::image(gemIcon, art::gem(70))->raycastTarget = false;
  GameObject* tag = kit::uiObject(&claim->gameObject(), "MultiplierTag", {268, 66}, {120, 76});
  kit::image(tag, art::panel({120, 76}, 38, palette::kButtonOrange, palette::kButtonOrangeBottom, palette::kButtonOrangeLip))
      ->raycastTarget = false;
  GameObject* mult = kit::uiObject(tag, "Multiplier", {0, 2}, {120, 76});
  nb->claimBtnTxtMultiplier = kit::text(mult, "5x", 50, palette::kText, 5);

  eng::Button* noThanks = kit::button(d, "NoThanksButton", {0, -340}, {380, 100}, "newBlock.noThanks", palette::kPanelEdge,
                                      palette::kPanel, palette::kPanelBottom, [] {
                                        if (UiManager* u = UiManager::instance.get()) u->ToggleNewBlockPanel(false);
                                      });
  noThanks->gameObject().setActive(false);
  nb->noThanksButton = &noThanks->gameObject();
  closeButton(d, layout::kDialogSize, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleNewBlockPanel(false);
  });
  nb->closeButton = d->find("CloseButton");

  // The gem burst of the reward, flying from the claim button to the gem counter.
  GameObject* burst = kit::uiObject(p, "GemBurst", {0, -155}, {10, 10});
  auto* anim = burst->addComponent<CollectAnim>();
  anim->itemTemplate = [](eng::World&, GameObject* parent) {
    GameObject* g = kit::uiObject(parent, "Gem", {0, 0}, {72, 72});
    kit::image(g, art::gem(72))->raycastTarget = false;
    return g;
  };
  anim->noOfItemsToGenerate = 12;
  anim->spawnRadius = 30;
  anim->moveRadius = 230;
  anim->timeToAnimate = 0.6f;
  if (texts->gemsText) anim->endTarget = texts->gemsText->gameObject().parent();
  ui->collectAnim = anim;
}

// A short message over every screen (it takes no pointer), hidden between messages.
void buildMessage(GameObject* canvas, UiManager* ui) {
  const Vec2 size{900, 140};
  GameObject* m = kit::uiObject(canvas, "messagePanel", {0, -560}, size);
  kit::image(m, art::panel(size, size.y / 2, palette::kPanel, palette::kPanelBottom, palette::kGold))->raycastTarget =
      false;
  ui->messageText = kit::text(kit::uiFill(m, "Text"), "", 46, palette::kText, 5);
  ui->messagePanel = m;
  m->setActive(false);
}

}  // namespace

void buildScreens(GameObject* canvas, UiManager* ui, ScriptController* scripts, GameTextUpdater* texts) {
  buildGameplay(canvas, ui, texts);
  buildMenu(canvas, ui);
  buildPause(canvas, ui);
  buildLevelEnd(canvas, ui);
  buildSettings(canvas, ui);
  buildShop(canvas, ui, texts);
  buildDailyReward(canvas, ui);
  buildLeaderBoard(canvas, ui);
  buildProfile(canvas, ui, texts);
  buildNewBlock(canvas, ui, scripts, texts);
  buildConfirm(canvas, ui);
  // The gift button's dot, once the gift screen it asks exists.
  if (GameObject* gift = canvas->find("menuPanel/DailyRewardButton")) {
    GameObject* dot = kit::uiObject(gift, "Dot", {layout::kMenuButtonSize * 0.36f, layout::kMenuButtonSize * 0.36f},
                                    {layout::kGiftDotSize, layout::kGiftDotSize});
    kit::image(dot, art::badgeDisc(layout::kGiftDotSize), palette::kRuby)->raycastTarget = false;
    auto* marker = gift->addComponent<GiftDot>();
    marker->dot = dot;
    if (GameObject* daily = ui->dailyRewardPanel.get()) marker->daily = daily->getComponent<DailyRewardController>();
    dot->setActive(false);
  }
  buildMessage(canvas, ui);
}

}  // namespace scenes
