/*
 * Picks the string table from the stored tag and the platform's locales; a new choice that matches
 * no table changes nothing.
 */
#include "core/language.h"

#include "core/keys.h"
#include "core/strings.h"

void ApplyLanguage(eng::World& w) {
  strings::use(strings::pick(w.store().GetString(keys::language, ""), w.platform()->locales()));
  w.rightToLeft = strings::current().rtl;
}

void ChooseLanguage(eng::World& w, std::string_view tag) {
  const std::string m = strings::match(tag);
  if (m.empty()) return;
  w.store().SetString(keys::language, m);
  ApplyLanguage(w);
}
