/*
 * Keeps a label in step with the string table by comparing revision numbers each frame, so a
 * language change needs no list of labels to notify.
 */
#include "core/localized_text.h"

#include "core/strings.h"

void LocalizedText::Apply() {
  revision_ = strings::revision();
  // A composed label has an empty id, so only labels without a composer are looked up.
  if (!compose && !strings::lookup(strings::current().tag, id))
    world().warn("The text \"" + id + "\" is missing from the " + strings::current().tag + " table; it shows in English.");
  if (auto* t = gameObject().getComponent<eng::Text>()) t->text = compose ? compose() : tr(id);
}

void LocalizedText::Update() {
  if (revision_ != strings::revision()) Apply();
}

namespace {
eng::Text* Attach(eng::Text* t, std::string id, std::function<std::string()> compose) {
  if (!t) return t;
  auto* l = t->gameObject().addComponent<LocalizedText>();
  l->id = std::move(id);
  l->compose = std::move(compose);
  // Fills the label now instead of at its first update.
  l->Apply();
  return t;
}
}  // namespace

eng::Text* Localize(eng::Text* t, std::string id) { return Attach(t, std::move(id), nullptr); }
eng::Text* Localize(eng::Text* t, std::function<std::string()> compose) { return Attach(t, "", std::move(compose)); }
