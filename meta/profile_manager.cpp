#include "meta/profile_manager.h"

#include "core/keys.h"
#include "ui/ui_manager.h"

void ProfileManager::Start() {
  eng::SettingsStore& s = world().store();
  if (currentUserName) currentUserName->text = s.GetString(keys::currentUserName, "ooo");
  if (namePlaceHolder) namePlaceHolder->text = s.GetString(keys::currentUserName, "ooo");
  if (countryRank) countryRank->text = std::to_string(world().random().range(29200, 33000));
  if (globalRank) globalRank->text = std::to_string(world().random().range(8200, 13000));
  InitialiseAvatars();
  InitialiseBigItemNodes();
}

void ProfileManager::InitialiseAvatars() {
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
    eng::GameObject* symbol = picture->find("HighNodeSymbol");
    if (auto* t = symbol ? symbol->getComponent<eng::Text>() : nullptr; t && i < bigItemSymbolTexts.size())
      t->text = bigItemSymbolTexts[i];
  }
}

void ProfileManager::OnAvatarClick() {
  for (auto& ref : allAvatars) {
    eng::GameObject* a = ref.get();
    if (!a) continue;
    a->transform().localScale = {1, 1, 1};
    if (eng::GameObject* mark = a->find("MainAvatar Selection")) mark->setActive(false);
  }
  eng::GameObject* sel = world().ui().selected();
  if (!sel) return;
  sel->transform().localScale = {1.3f, 1.3f, 1.3f};
  if (eng::GameObject* mark = sel->find("MainAvatar Selection")) mark->setActive(true);
}

void ProfileManager::SaveSettings() {
  eng::SettingsStore& s = world().store();
  s.SetInt(keys::currentAvatar, 0);
  s.SetString(keys::currentUserName, nameField ? nameField->text : std::string());
  if (currentUserName) currentUserName->text = s.GetString(keys::currentUserName, "ooo");
  if (namePlaceHolder) namePlaceHolder->text = s.GetString(keys::currentUserName, "ooo");
  if (UiManager* ui = UiManager::instance.get()) ui->ToggleProfileEditPanel(false);
}
