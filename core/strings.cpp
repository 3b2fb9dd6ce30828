/*
 * Parses the built-in JSON tables once, at first use, and answers every text query from them.
 * entryOf searches the table in use, notes a miss and falls back to the first table; text and
 * pluralText build on it, while lookup and ids read one named table with no fallback. use moves
 * the index that current and entryOf share and bumps the revision, by which labels learn that they
 * are stale.
 */
#include "core/strings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>


// The language files, built in by the build (scenes/strings/*.json).
struct EmbeddedStrings {
  const char* tag;
  const char* json;
};
extern const EmbeddedStrings kEmbeddedStrings[];
extern const int kEmbeddedStringCount;

namespace strings {

namespace {

struct Entry {
  std::string text;                          // a plain text
  // Empty for a plain text, which is how the code below tells the two kinds apart.
  std::map<std::string, std::string> forms;  // a plural text: its forms
};
struct Table {
  Language lang;
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, Entry, std::less<>> entries;
};

std::string lower(std::string_view s) {
  std::string o(s);
  // std::tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

std::vector<Table> load() {
  std::vector<Table> tables;
  for (int i = 0; i < kEmbeddedStringCount; ++i) {
    Table t;
    // Broken JSON, or a table without its tag, name or strings, throws from here out to the first
    // caller that needs a table; only "rtl" may be left out.
    const nlohmann::json j = nlohmann::json::parse(kEmbeddedStrings[i].json);
    t.lang.tag = j.at("tag").get<std::string>();
    t.lang.name = j.at("name").get<std::string>();
    t.lang.rtl = j.value("rtl", false);
    for (const auto& [id, v] : j.at("strings").items()) {
      Entry e;
      if (v.is_object())
        for (const auto& [form, text] : v.items()) e.forms[form] = text.get<std::string>();
      else
        e.text = v.get<std::string>();
      t.entries.emplace(id, std::move(e));
    }
    tables.push_back(std::move(t));
  }
  // English has to stand at index 0, because current_ starts there and entryOf falls back to t[0].
  // The stable partition keeps the other languages in their built-in order.
  std::stable_partition(tables.begin(), tables.end(), [](const Table& t) { return t.lang.tag == "en"; });
  return tables;
}

const std::vector<Table>& tables() {
  // Nothing changes the tables after this, so pointers and references into them stay valid.
  static const std::vector<Table> t = load();
  return t;
}

const Table* tableOf(std::string_view tag) {
  for (const Table& t : tables())
    if (t.lang.tag == tag) return &t;
  return nullptr;
}

size_t current_ = 0;
int revision_ = 0;
std::vector<std::string> missing_;
std::mutex missingMutex_;

void noteMissing(std::string_view id) {
  std::lock_guard<std::mutex> lock(missingMutex_);
  if (std::find(missing_.begin(), missing_.end(), id) != missing_.end()) return;
  missing_.emplace_back(id);
  if (warning) warning(fmt::format("The text \"{}\" is missing from the {} table.", id, current().tag));
}

const Entry* entryOf(std::string_view id) {
  const auto& t = tables();
  if (t.empty()) return nullptr;
  const auto& in = t[current_].entries;
  if (auto it = in.find(id); it != in.end()) return &it->second;
  noteMissing(id);
  // With English in use this repeats the failed search and ends in nullptr.
  const auto& en = t[0].entries;
  if (auto it = en.find(id); it != en.end()) return &it->second;
  return nullptr;
}

}  // namespace

const std::vector<Language>& languages() {
  static const std::vector<Language> l = [] {
    std::vector<Language> out;
    for (const Table& t : tables()) out.push_back(t.lang);
    return out;
  }();
  return l;
}

const Language& current() {
  static const Language none{"en", "English", false};
  return tables().empty() ? none : tables()[current_].lang;
}

bool use(std::string_view tag) {
  const std::string m = match(tag);
  if (m.empty()) return false;
  for (size_t i = 0; i < tables().size(); ++i)
    if (tables()[i].lang.tag == m && i != current_) {
      current_ = i;
      ++revision_;
    }
  return true;
}

std::string match(std::string_view locale) {
  // "de_DE.UTF-8@euro" -> "de-de"
  std::string l = lower(locale.substr(0, locale.find_first_of(".@")));
  std::replace(l.begin(), l.end(), '_', '-');
  // "C.UTF-8" arrives here as "c", which names no language.
  if (l.empty() || l == "c" || l == "posix") return {};
  for (const Table& t : tables())
    if (lower(t.lang.tag) == l) return t.lang.tag;
  std::string lang = l.substr(0, l.find('-'));
  if (lang == "in") lang = "id";  // Indonesian's old code
  // No exact tag, so the language alone decides: "pt-PT" is cut to "pt" and takes a "pt-BR" table
  // if that is the first one for "pt".
  for (const Table& t : tables()) {
    const std::string tag = lower(t.lang.tag);
    if (tag.substr(0, tag.find('-')) == lang) return t.lang.tag;
  }
  return {};
}

std::string pick(std::string_view stored, const std::vector<std::string>& preferred) {
  if (std::string m = match(stored); !m.empty()) return m;
  for (const std::string& p : preferred)
    if (std::string m = match(p); !m.empty()) return m;
  return "en";
}

int revision() { return revision_; }

const char* pluralForm(std::string_view tag, long long n) {
  const std::string lang(tag.substr(0, tag.find('-')));
  // The sign is dropped, so -1 takes the form of 1.
  const long long a = n < 0 ? -n : n, d10 = a % 10, d100 = a % 100;
  if (lang == "ja" || lang == "ko" || lang == "zh" || lang == "id") return "other";
  if (lang == "fr" || lang == "hi" || lang == "pt") return a <= 1 ? "one" : "other";
  // The tens are checked as well as the last digit: 21 gives "one" and 22 "few", but 11 and 12
  // give "many".
  if (lang == "ru") {
    if (d10 == 1 && d100 != 11) return "one";
    if (d10 >= 2 && d10 <= 4 && (d100 < 12 || d100 > 14)) return "few";
    return "many";
  }
  if (lang == "ar") {
    if (a == 0) return "zero";
    if (a == 1) return "one";
    if (a == 2) return "two";
    // From here a is at least 3, so a d100 of 0 to 2, as in 100 or 102, falls through to "other".
    if (d100 >= 3 && d100 <= 10) return "few";
    if (d100 >= 11) return "many";
    return "other";
  }
  return a == 1 ? "one" : "other";  // en, de, es, it, tr
}

std::vector<std::string> pluralForms(std::string_view tag) {
  std::set<std::string> forms;
  // The rules look at small values and the last two digits, so 200 numbers meet every form.
  // Stopping at 99 would lose the Arabic "other", which first comes at 100.
  for (long long n = 0; n < 200; ++n) forms.insert(pluralForm(tag, n));
  return {forms.begin(), forms.end()};
}

std::string text(std::string_view id) {
  const Entry* e = entryOf(id);
  if (!e) return std::string(id);
  // No number is given here, so a plural text answers with "other", or with its alphabetically
  // first form.
  if (!e->forms.empty()) return e->forms.count("other") ? e->forms.at("other") : e->forms.begin()->second;
  return e->text;
}

const std::string& pluralText(std::string_view id, long long n) {
  // Static because a reference is returned. An unknown id gives this empty pattern, where text
  // gives the id itself.
  static const std::string empty;
  const Entry* e = entryOf(id);
  if (!e) return empty;
  if (e->forms.empty()) return e->text;
  // The form follows the language in use even when the entry came from English: a Russian 3 asks
  // for "few", and an entry without it goes on to "other".
  if (auto it = e->forms.find(pluralForm(current().tag, n)); it != e->forms.end()) return it->second;
  if (auto it = e->forms.find("other"); it != e->forms.end()) return it->second;
  return e->forms.begin()->second;
}

const std::string* lookup(std::string_view tag, std::string_view id, std::string_view form) {
  const Table* t = tableOf(tag);
  if (!t) return nullptr;
  auto it = t->entries.find(id);
  if (it == t->entries.end()) return nullptr;
  // A form asked of a plain text gives nullptr, and a plural text's form must match exactly, with
  // no step to "other".
  if (it->second.forms.empty()) return form.empty() ? &it->second.text : nullptr;
  auto f = it->second.forms.find(std::string(form));
  return f == it->second.forms.end() ? nullptr : &f->second;
}

std::vector<std::pair<std::string, bool>> ids(std::string_view tag) {
  std::vector<std::pair<std::string, bool>> out;
  if (const Table* t = tableOf(tag))
    for (const auto& [id, e] : t->entries) out.emplace_back(id, !e.forms.empty());
  return out;
}

const std::vector<std::string>& missing() { return missing_; }

std::function<void(const std::string&)> warning;

std::string formatPattern(const std::string& pattern, fmt::format_args args) {
  try {
    // Patterns come from the tables at run time, so a bad placeholder shows up here as an
    // exception.
    return fmt::vformat(pattern, args);
  } catch (const fmt::format_error& e) {
    if (warning) warning(fmt::format("The text \"{}\" has a placeholder that cannot be filled: {}", pattern, e.what()));
    return pattern;
  }
}

}  // namespace strings
