/*
 * Runs the profile panel: it shows the stored name and avatar, fills the picker and gallery, and
 * writes edits back to the settings store. An avatar pick is held only as the active selection
 * mark on a button until SaveSettings looks for that mark, so MarkAvatar keeps at most one of them
 * active. OpenNameEdit should run before each edit, since it resets the mark and records the text
 * that SaveSettings compares against.
 */
#include "meta/profile_manager.h"

#include "core/keys.h"
#include "core/strings.h"
#include "engine/unicode.h"
#include "ui/ui_manager.h"

// An index outside the avatar list falls back to 0. An empty list also gives 0, so callers check
// for that before indexing allAvatars.
int ProfileManager::StoredAvatar() {
  int i = world().store().GetInt(keys::currentAvatar, 0);
  return i >= 0 && static_cast<size_t>(i) < allAvatars.size() ? i : 0;
}

void ProfileManager::ShowAvatar() {
  eng::Image* img = currentAvatar ? currentAvatar->getComponent<eng::Image>() : nullptr;
  size_t i = static_cast<size_t>(StoredAvatar());
  // With no sprite for the index, the picture already shown stays.
  if (img && i < avatarSprites.size() && avatarSprites[i]) img->sprite = avatarSprites[i];
}

void ProfileManager::Start() {
  eng::SettingsStore& s = world().store();
  if (currentUserName) currentUserName->text = s.GetString(keys::currentUserName, "ooo");
  if (namePlaceHolder) namePlaceHolder->text = s.GetString(keys::currentUserName, "ooo");
  // Both ranks are drawn afresh at each Start and are not stored.
  if (countryRank) countryRank->text = std::to_string(world().random().range(29200, 33000));
  if (globalRank) globalRank->text = std::to_string(world().random().range(8200, 13000));
  if (nameInput) {
    // The field keeps this callback, so it holds a Ref and tests it instead of relying on a raw
    // pointer to a component that may be gone.
    eng::Ref<ProfileManager> self(this);
    nameInput->onEmojiRefused.push_back([self] {
      if (self) self->ShowEmojiRefused();
    });
  }
  InitialiseAvatars();
  InitialiseBigItemNodes();
  ShowAvatar();
  if (!allAvatars.empty()) MarkAvatar(allAvatars[static_cast<size_t>(StoredAvatar())].get());
}

void ProfileManager::InitialiseAvatars() {
  // Buttons, colours and sprites are matched by index; where a colour or sprite list is shorter,
  // the button keeps its scene look.
  for (size_t i = 0; i < allAvatars.size(); ++i) {
    eng::GameObject* a = allAvatars[i].get();
    if (!a) continue;
    if (auto* bg = a->getComponent<eng::Image>(); bg && i < avatarBgColors.size()) bg->color = avatarBgColors[i];
    eng::GameObject* pic = a->find("MainAvatar Image");
    if (auto* img = pic ? pic->getComponent<eng::Image>() : nullptr; img && i < avatarSprites.size()) {
      img->sprite = avatarSprites[i];
      img->SetNativeSize();
    }
  }
}

void ProfileManager::InitialiseBigItemNodes() {
  for (size_t i = 0; i < bigItemColors.size() && i < bigItemNodes.size(); ++i) {
    eng::GameObject* item = bigItemNodes[i].get();
    eng::GameObject* picture = item ? item->find("Reward Image One") : nullptr;
    if (!picture) continue;
    if (auto* img = picture->getComponent<eng::Image>()) {
      img->color = bigItemColors[i];
      img->SetNativeSize();
    }
    // The symbol is looked up under the picture, so an item without a picture gets neither colour
    // nor text.
    eng::GameObject* symbol = picture->find("HighNodeSymbol");
    if (auto* t = symbol ? symbol->getComponent<eng::Text>() : nullptr; t && i < bigItemSymbolTexts.size())
      t->text = bigItemSymbolTexts[i];
  }
}

void ProfileManager::OnAvatarClick() { MarkAvatar(world().ui().selected()); }

// Clears all the buttons before marking one. A null pick leaves none marked, and SaveSettings then
// keeps the stored avatar.
void ProfileManager::MarkAvatar(eng::GameObject* sel) {
  for (auto& ref : allAvatars) {
    eng::GameObject* a = ref.get();
    if (!a) continue;
    a->transform().localScale = {1, 1, 1};
    if (eng::GameObject* mark = a->find("MainAvatar Selection")) mark->setActive(false);
  }
  if (!sel) return;
  sel->transform().localScale = {1.3f, 1.3f, 1.3f};
  if (eng::GameObject* mark = sel->find("MainAvatar Selection")) mark->setActive(true);
}

void ProfileManager::ShowEmojiRefused() {
  eng::Text* t = nameNotice.get();
  if (!t) return;
  t->text = tr("profile.emojiRefused");
  t->gameObject().setActive(true);
  // Drops the hide still pending from an earlier refusal. Without this, a second refusal 2 s after
  // the first would lose its notice after 0.5 s instead of 2.5 s.
  world().cancelInvokes(*this);
  Invoke(
      [self = eng::Ref<ProfileManager>(this)] {
        if (self && self->nameNotice) self->nameNotice->gameObject().setActive(false);
      },
      2.5f);
}

void ProfileManager::OpenNameEdit() {
  if (nameNotice) nameNotice->gameObject().setActive(false);
  std::string name = world().store().GetString(keys::currentUserName, "ooo");
  if (eng::InputField* f = nameInput.get()) {
    f->setText(name);
    // Read back from the field, not taken from name: if a 12-character name is cut to 10, saving
    // it untouched must still match and leave the full 12 stored.
    openedWith_ = f->text;  // cut to the field's limit
    if (nameField) nameField->text = f->text;
  }
  // Discards a pick left marked by an earlier edit that was not saved.
  if (!allAvatars.empty()) MarkAvatar(allAvatars[static_cast<size_t>(StoredAvatar())].get());
}

void ProfileManager::SaveSettings() {
  eng::SettingsStore& s = world().store();
  eng::StoreBatch batch(s);  // the avatar and the name are saved together
  // The marked avatar is the picked one (the stored one until another is pressed).
  for (size_t i = 0; i < allAvatars.size(); ++i) {
    eng::GameObject* a = allAvatars[i].get();
    eng::GameObject* mark = a ? a->find("MainAvatar Selection") : nullptr;
    if (mark && mark->activeSelf()) {
      s.SetInt(keys::currentAvatar, static_cast<int>(i));
      break;
    }
  }
  // The input field is preferred to the plain text. The untouched test needs it too, as
  // openedWith_ is set only from that field.
  std::string typed = nameInput ? nameInput->text : nameField ? nameField->text : std::string();
  bool untouched = nameInput && typed == openedWith_;
  if (!untouched && !eng::unicode::isBlank(typed)) s.SetString(keys::currentUserName, typed);
  // Reads the store rather than the typed text, so a blank entry brings the kept name back on
  // screen.
  if (currentUserName) currentUserName->text = s.GetString(keys::currentUserName, "ooo");
  if (namePlaceHolder) namePlaceHolder->text = s.GetString(keys::currentUserName, "ooo");
  ShowAvatar();
  if (UiManager* ui = UiManager::instance.get()) ui->ToggleProfileEditPanel(false);
}
