#include "core/localized_text.h"

#include "core/strings.h"

void LocalizedText::Apply() {
  revision_ = strings::revision();
  if (auto* t = gameObject().getComponent<eng::Text>()) t->text = tr(id);
}

void LocalizedText::Update() {
  if (revision_ != strings::revision()) Apply();
}

eng::Text* Localize(eng::Text* t, std::string id) {
  if (!t) return t;
  auto* l = t->gameObject().addComponent<LocalizedText>();
  l->id = std::move(id);
  l->Apply();
  return t;
}
