// Every text the player sees, from one table per language keyed by id: placeholders
// in fmt's syntax ("{n}", "{name}"), plural forms chosen by each language's rules, and
// the language in use. The tables are the files of scenes/strings/, built into the game.
#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace strings {

struct Language {
  std::string tag;   // BCP 47
  std::string name;  // in the language itself
  bool rtl = false;
};

// Every language there is a table for, English first.
const std::vector<Language>& languages();
// The language in use (English until one is picked).
const Language& current();
// Puts the language of `tag` in use (see match); false, and nothing changes, when
// there is no table for it.
bool use(std::string_view tag);
// The tag of the table that serves a locale ("de_DE.UTF-8", "pt-PT", "zh-CN"), or ""
// when none does.
std::string match(std::string_view locale);
// The language for a player: the stored choice when it is served, else the first of
// the system's preferred locales that is, else English.
std::string pick(std::string_view stored, const std::vector<std::string>& preferred);
// Counts language changes: a label set from the table is stale when it differs.
int revision();

// The plural form of a whole number in a language: "zero", "one", "two", "few",
// "many" or "other" (the forms its table must give).
const char* pluralForm(std::string_view tag, long long n);
// The forms a language's table gives for each plural text.
std::vector<std::string> pluralForms(std::string_view tag);

// The text of an id in the language in use.
std::string text(std::string_view id);
// The text of an id in a language, or nullptr when its table lacks it; for plural
// texts `form` picks the form.
const std::string* lookup(std::string_view tag, std::string_view id, std::string_view form = {});
// Every id of a language's table, and whether each is a plural text.
std::vector<std::pair<std::string, bool>> ids(std::string_view tag);
// The ids asked for that the table in use lacks (each is logged once as it happens).
const std::vector<std::string>& missing();

// Hears what went wrong with a text (a missing id, a placeholder that cannot be
// filled), one sentence each; empty: nobody listens.
extern std::function<void(const std::string&)> warning;

// fmt over a pattern; a pattern that fmt refuses comes back as it is (and is logged).
std::string formatPattern(const std::string& pattern, fmt::format_args args);

}  // namespace strings

// The text of an id, its placeholders filled: tr("daily.ready", fmt::arg("day", 3)).
inline std::string tr(std::string_view id) { return strings::text(id); }
template <typename... Args>
std::string tr(std::string_view id, const Args&... args) {
  return strings::formatPattern(strings::text(id), fmt::make_format_args(args...));
}
namespace strings {
// The pattern of a plural id's form for n in the language in use.
const std::string& pluralText(std::string_view id, long long n);
}  // namespace strings

// The plural form of an id for n, with {n} and the other placeholders filled.
template <typename... Args>
std::string trn(std::string_view id, long long n, const Args&... args) {
  const auto count = fmt::arg("n", n);
  return strings::formatPattern(strings::pluralText(id, n), fmt::make_format_args(count, args...));
}
