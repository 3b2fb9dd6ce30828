// The string tables: every language gives every text of the English table, with the
// same placeholders and the plural forms its rules need; locales find their table;
// plural rules pick the right form.
#include <gtest/gtest.h>

#include <fmt/args.h>

#include <regex>
#include <set>
#include <string>

#include "core/strings.h"

namespace {

// Collects the name at the start of each brace group and skips what follows it, so "{n:,}" gives
// "n". The set drops order and repeats, which leaves a translation free to move a placeholder or
// use it twice.
std::set<std::string> placeholders(const std::string& s) {
  std::set<std::string> out;
  static const std::regex re(R"(\{([a-zA-Z_]+)[^}]*\})");
  for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) out.insert((*it)[1]);
  return out;
}

TEST(Strings, EveryLanguageGivesEveryTextWithItsPlaceholders) {
  const auto& langs = strings::languages();
  // Adding or removing a language means changing this count as well.
  ASSERT_EQ(langs.size(), 14u);
  EXPECT_EQ(langs[0].tag, "en");
  const auto english = strings::ids("en");
  ASSERT_FALSE(english.empty());
  std::set<std::string> names;
  for (const strings::Language& l : langs) {
    SCOPED_TRACE(l.tag);
    EXPECT_TRUE(names.insert(l.name).second) << "two languages named " << l.name;
    EXPECT_EQ(l.rtl, l.tag == "ar");
    const auto mine = strings::ids(l.tag);
    // Equal counts alone would let a renamed id through. Together with the lookup of each English
    // id below, they show that both tables hold the same ids.
    EXPECT_EQ(mine.size(), english.size()) << "a text too many or too few";
    for (const auto& [id, plural] : english) {
      std::set<std::string> want;
      if (plural) {
        want = placeholders(*strings::lookup("en", id, "other"));
        // The count itself is allowed in every form, even if the English "other" form does not
        // show it.
        want.insert("n");
        for (const std::string& form : strings::pluralForms(l.tag)) {
          const std::string* t = strings::lookup(l.tag, id, form);
          // An assert rather than an expect, since the pointer is dereferenced on the next line.
          ASSERT_TRUE(t) << id << " lacks its " << form << " form";
          // A plural form may leave a placeholder out, but it may not use one that is not in the
          // allowed set. Texts without plural forms must match the English set exactly.
          for (const std::string& p : placeholders(*t)) EXPECT_TRUE(want.count(p)) << id << "." << form << ": {" << p << "}";
        }
        continue;
      }
      const std::string* en = strings::lookup("en", id);
      const std::string* t = strings::lookup(l.tag, id);
      ASSERT_TRUE(t) << id << " is missing";
      EXPECT_FALSE(t->empty()) << id;
      EXPECT_EQ(placeholders(*t), placeholders(*en)) << id << ": " << *t;
      // fills without a complaint from fmt
      fmt::dynamic_format_arg_store<fmt::format_context> args;
      // Every argument is the int 7, passed by name. A misspelt name, a broken brace or a format
      // that does not suit an int makes vformat throw.
      for (const std::string& p : placeholders(*en)) args.push_back(fmt::arg(p.c_str(), 7));
      EXPECT_NO_THROW(fmt::vformat(*t, args)) << id << ": " << *t;
    }
  }
}

TEST(Strings, LocalesFindTheirTable) {
  struct Case {
    const char* locale;
    const char* tag;
  } cases[] = {
      {"de_DE.UTF-8", "de"}, {"de", "de"},       {"en_US", "en"},          {"pt-BR", "pt-BR"}, {"pt_PT", "pt-BR"},
      {"zh-CN", "zh-Hans"},  {"zh-Hans", "zh-Hans"}, {"zh_TW", "zh-Hans"}, {"in", "id"},       {"ja_JP.UTF-8", "ja"},
      {"ar-EG", "ar"},       {"C", ""},         {"POSIX", ""},            {"sv-SE", ""},       {"", ""},
  };
  // Hyphen and underscore both work and an encoding suffix is ignored. A region without its own
  // table gets the one for its language, so pt_PT finds pt-BR, and an empty tag means no match.
  for (const Case& c : cases) EXPECT_EQ(strings::match(c.locale), c.tag) << c.locale;
  EXPECT_EQ(strings::pick("ja", {"de-DE"}), "ja");          // the player's choice wins
  EXPECT_EQ(strings::pick("xx", {"sv", "fr-CA"}), "fr");    // else the first the game speaks
  // With neither a choice nor a locale, English is the fallback.
  EXPECT_EQ(strings::pick("", {}), "en");
}

TEST(Strings, PluralRulesPickEachLanguagesForm) {
  struct Case {
    const char* tag;
    long long n;
    const char* form;
  } cases[] = {
      {"en", 0, "other"}, {"en", 1, "one"},    {"en", 2, "other"},  {"de", 1, "one"},    {"fr", 0, "one"},
      {"fr", 1, "one"},   {"fr", 2, "other"},  {"pt-BR", 0, "one"}, {"hi", 1, "one"},    {"tr", 1, "one"},
      {"ru", 1, "one"},   {"ru", 2, "few"},    {"ru", 5, "many"},   {"ru", 11, "many"},  {"ru", 21, "one"},
      {"ru", 22, "few"},  {"ru", 112, "many"}, {"ar", 0, "zero"},   {"ar", 1, "one"},    {"ar", 2, "two"},
      {"ar", 3, "few"},   {"ar", 11, "many"},  {"ar", 100, "other"}, {"ar", 103, "few"}, {"ja", 1, "other"},
      {"ko", 1, "other"}, {"zh-Hans", 1, "other"}, {"id", 1, "other"},
  };
  // The Russian rows show that the last two digits matter: 21 takes "one" but 11 takes "many", and
  // 22 takes "few" but 112 "many". Arabic 103 takes "few" as 3 does.
  for (const Case& c : cases) EXPECT_STREQ(strings::pluralForm(c.tag, c.n), c.form) << c.tag << " " << c.n;
}

}  // namespace
