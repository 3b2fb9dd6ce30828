// The profile screen.
#include <functional>
#include <string>

#include "economy/game_text_updater.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "meta/profile_manager.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// Builds two hidden panels, the profile and its editor, around one ProfileManager that both feed.
// The manager sits on an object of its own, outside both panels, so hiding either does not
// deactivate it. The editor's panel is created second and so draws above the profile.
void buildProfile(GameObject* canvas, UiManager* ui, GameTextUpdater* texts) {
  GameObject* p = overlayPanel(canvas, "mainprofilePanel");
  ui->mainprofilePanel = p;
  // No back handler is given for either panel, so the back action simply closes the one on top.
  stackPanel(ui, p);
  GameObject* edit = overlayPanel(canvas, "profileEditPanel");
  ui->profileEditPanel = edit;
  stackPanel(ui, edit);
  // The manager lives on the canvas root's child that stays active, so it starts once.
  auto* pm = kit::uiObject(canvas, "ProfileManager", {0, 0}, {0, 0})->addComponent<ProfileManager>();
  // Background and face are pushed together, so one index fits both lists. The backgrounds are all
  // alike; only the faces differ.
  for (const Color& c : kAvatarColors) {
    pm->avatarBgColors.push_back(palette::kPanelEdge);
    pm->avatarSprites.push_back(art::avatarFace(120, c));
  }
  Vec2 size = layout::kProfileDialog;
  GameObject* d = closableDialog(p, size, 540, "profile.title", layout::kDialogTitleFont, palette::kText, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleMainProfilePanel(false);
  });
  // Starts with the first avatar colour, which matches the ring shown on the first choice in the
  // editor.
  GameObject* shownAvatar = kit::uiObject(d, "Avatar", {0, 370}, {190, 190});
  kit::image(shownAvatar, art::avatarFace(190, kAvatarColors[0]))->raycastTarget = false;
  pm->currentAvatar = shownAvatar;
  pm->currentUserName = kit::text(kit::uiObject(d, "Name", {0, 220}, {760, 90}), "", 64, palette::kText, 6);
  pm->currentUserName->minShrink = layout::kNameMinShrink;
  // The listeners below run long after this function, so they capture a Ref they can test instead
  // of the raw pointer.
  eng::Ref<ProfileManager> ref(pm);
  kit::button(d, "EditButton", {0, 120}, {260, layout::kSmallButtonSize.y}, "profile.edit", palette::kButtonBlue,
              palette::kButtonBlueBottom, palette::kButtonBlueLip, [ref] {
                // The editor is opened first and OpenNameEdit runs after it, so the fields are
                // prepared with their panel already asked to show.
                if (UiManager* u = UiManager::instance.get()) u->ToggleProfileEditPanel(true);
                if (ref) ref->OpenNameEdit();
              });
  struct Stat {
    const char* name;
    const char* caption;  // its text's id
    float y;
    // Points to the reference that is to receive the row's value text, which lets one loop fill
    // fields of different owners.
    eng::Ref<eng::Text>* slot;
  };
  // The best score's text belongs to GameTextUpdater and not to the manager, so it is caught in a
  // local that has to outlive the loop.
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
  // Must follow the loop: before it, best refers to nothing.
  texts->bestScoreFromProfile = best;
  kit::label(kit::uiObject(d, "GalleryCaption", {0, -340}, {760, 60}), "profile.bigBlocks", 42, palette::kTextSoft, 0);
  const char* symbols[] = {"1K", "2K", "4K", "8K", "16K", "32K"};
  for (int i = 0; i < 6; ++i) {
    // Subtracting 2.5, half of 6 - 1, centres the six items: they run from -325 to 325 in steps of
    // 130, with gaps of 10 between items 120 wide.
    GameObject* item = kit::uiObject(d, "BigItem" + std::to_string(i), {(i - 2.5f) * 130, -450}, {120, 120});
    GameObject* pic = kit::uiObject(item, "Reward Image One", {0, 0}, {110, 110});
    kit::image(pic, art::badgeDisc(110))->raycastTarget = false;
    kit::text(kit::uiFill(pic, "HighNodeSymbol"), "", 38, palette::kLabel, 4);
    // The item, its colour and its symbol are pushed in the same pass, so the three lists share an
    // index. The symbol's text in the item itself is left empty here.
    pm->bigItemNodes.push_back(item);
    // Index 9 belongs to 1K, as 1024 is the tenth power of two, and 32K needs index 14. The
    // remainder wraps round when the palette is shorter: with 12 colours, 14 would become 2.
    pm->bigItemColors.push_back(palette::kBlocks[static_cast<size_t>(9 + i) % palette::kBlocks.size()]);
    pm->bigItemSymbolTexts.push_back(symbols[i]);
  }
  p->setActive(false);

  // The name edit: a field, the avatar picker, save.
  Vec2 esize = layout::kProfileEditDialog;
  // The offset is spelled out only to reach the last argument, a title outline of 7 in place of
  // the default 8.
  GameObject* e = closableDialog(edit, esize, 360, "profile.editTitle", 84, palette::kText, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleProfileEditPanel(false);
  }, {0, 0}, 7);
  GameObject* field = kit::uiObject(e, "NameField", {0, 210}, {680, 120});
  kit::image(field, art::panel({680, 120}, 40, Color::rgb(0xffffff), Color::rgb(0xe4e8ff), palette::kPanelEdge));
  auto* input = field->addComponent<eng::InputField>();
  input->characterLimit = layout::kNameCharacterLimit;
  // The typed text and the hint have the same box and font size, so one appears exactly where the
  // other was. They differ only in opacity.
  eng::Text* typed = kit::text(kit::uiObject(field, "Text", {0, 0}, {620, 100}), "", 52, palette::kMascotInk, 0);
  eng::Text* hint = kit::text(kit::uiObject(field, "Placeholder", {0, 0}, {620, 100}), "", 52,
                              palette::kMascotInk.withAlpha(0.45f), 0);
  // The field needs both texts: one to write into and one to show while nothing has been typed.
  input->textComponent = typed;
  input->placeholder = hint;
  // The same shrink limit as the name on the profile, so a long name is treated alike in both
  // places.
  typed->minShrink = hint->minShrink = layout::kNameMinShrink;
  pm->nameField = typed;
  pm->namePlaceHolder = hint;
  pm->nameInput = input;
  eng::Text* notice = kit::text(kit::uiObject(e, "NameNotice", {0, 130}, {680, 50}), "", 36, palette::kRuby, 0);
  // The notice starts hidden and empty; the manager holds its text and so can fill and show it.
  notice->gameObject().setActive(false);
  pm->nameNotice = notice;
  kit::label(kit::uiObject(e, "AvatarCaption", {0, 70}, {760, 60}), "profile.pickAvatar", 42, palette::kTextSoft, 0);
  // Four choices, one for each entry of kAvatarColors, so a fifth colour needs this count raised
  // too. They stand at -270, -90, 90 and 270.
  for (int i = 0; i < 4; ++i) {
    GameObject* a = kit::uiObject(e, "Avatar" + std::to_string(i), {(i - 1.5f) * 180, -70}, {150, 150});
    kit::image(a, art::badgeDisc(150));
    // The listener does not pass on which avatar it belongs to, so OnAvatarClick has to find that
    // out itself.
    a->addComponent<eng::Button>()->addListener([ref] {
      if (ref) ref->OnAvatarClick();
    });
    // The ring is 170 wide around a disc of 150. With 180 between centres, neighbouring rings
    // would still be 10 apart.
    GameObject* sel = kit::uiObject(a, "MainAvatar Selection", {0, 0}, {170, 170});
    kit::image(sel, art::circleFrame(170, 12, palette::kGold))->raycastTarget = false;
    sel->setActive(i == 0);
    // Created after the ring, so it draws over it; its picture is left empty here.
    kit::image(kit::uiObject(a, "MainAvatar Image", {0, 0}, {120, 120}), nullptr)->raycastTarget = false;
    // The order of pushing matches avatarSprites, so one index stands for the same avatar in both
    // lists.
    pm->allAvatars.push_back(a);
  }
  kit::button(e, "SaveButton", {0, -300}, {400, layout::kTouchMin}, "profile.save", palette::kButtonGreen, palette::kButtonGreenBottom,
              palette::kButtonGreenLip, [ref] {
                // The handler only saves; it does not itself close the editor.
                if (ref) ref->SaveSettings();
              });
  edit->setActive(false);
}

}  // namespace scenes
