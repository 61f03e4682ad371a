#include "wiktionary/wiktionary_entry.hpp"

// A 32-bit build runs simdjson's portable kernel, slower but right; the
// header's note of that at every build says nothing new.
#define SIMDJSON_NO_PORTABILITY_WARNING
#include <simdjson.h>

#include <algorithm>
#include <array>

#include "utf8_repair.hpp"

namespace define::convert {

namespace {

using simdjson::error_code;
using simdjson::SUCCESS;
namespace ondemand = simdjson::ondemand;

// The tags of a form that is the word spelled otherwise.
constexpr std::array<std::string_view, 3> kSpellingTags = {"alternative", "canonical", "romanization"};

// The tags of an inflection: a form that has one is not another spelling,
// whatever else it is tagged (an alternative plural is a plural).
constexpr std::array<std::string_view, 40> kInflectionTags = {
    "ablative",     "accusative",   "active",        "augmentative", "comparative",
    "conditional",  "dative",       "definite",      "diminutive",   "dual",
    "feminine",     "first-person", "future",        "genitive",     "gerund",
    "imperative",   "imperfect",    "indefinite",    "infinitive",   "inflection-template",
    "instrumental", "locative",     "masculine",     "neuter",       "nominative",
    "participle",   "passive",      "past",          "perfect",      "plural",
    "possessive",   "present",      "second-person", "singular",     "subjunctive",
    "superlative",  "table-tags",   "third-person",  "vocative",     "class",
};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) noexcept {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The value's text where it is a string; nothing, and no failure, where it
// is of another type.
error_code String(ondemand::value value, std::string_view& text) noexcept {
  text = {};
  ondemand::json_type type = ondemand::json_type::null;
  if (const error_code error = value.type().get(type))
    return error;
  if (type != ondemand::json_type::string)
    return SUCCESS;
  return value.get_string().get(text);
}

// Calls `each` on every element of the value where it is an array.
template <typename Each>
error_code ForEach(ondemand::value value, Each each) noexcept {
  ondemand::json_type type = ondemand::json_type::null;
  if (const error_code error = value.type().get(type))
    return error;
  if (type != ondemand::json_type::array)
    return SUCCESS;
  ondemand::array array;
  if (const error_code error = value.get_array().get(array))
    return error;
  for (auto element : array) {
    ondemand::value item;
    if (const error_code error = element.get(item))
      return error;
    if (const error_code error = each(item))
      return error;
  }
  return SUCCESS;
}

// Calls `each` with the key and value of every field where the value is an
// object.
template <typename Each>
error_code ForEachField(ondemand::value value, Each each) noexcept {
  ondemand::json_type type = ondemand::json_type::null;
  if (const error_code error = value.type().get(type))
    return error;
  if (type != ondemand::json_type::object)
    return SUCCESS;
  ondemand::object object;
  if (const error_code error = value.get_object().get(object))
    return error;
  for (auto field : object) {
    std::string_view key;
    if (const error_code error = field.unescaped_key().get(key))
      return error;
    ondemand::value item;
    if (const error_code error = field.value().get(item))
      return error;
    if (const error_code error = each(key, item))
      return error;
  }
  return SUCCESS;
}

// Appends the array's non-empty strings to `list`.
error_code Strings(ondemand::value value, std::vector<std::string_view>& list) noexcept {
  return ForEach(value, [&list](ondemand::value item) {
    std::string_view text;
    const error_code error = String(item, text);
    if (error == SUCCESS && !text.empty())
      list.push_back(text);
    return error;
  });
}

error_code Example(ondemand::value value, WiktionaryEntry& entry) noexcept {
  WiktionaryExample example;
  const error_code error = ForEachField(value, [&example](std::string_view key, ondemand::value item) {
    if (key == "text")
      return String(item, example.text);
    // Wiktionary's English editions call the translation "english", the others "translation".
    if ((key == "english" || key == "translation") && example.translation.empty())
      return String(item, example.translation);
    return SUCCESS;
  });
  if (error == SUCCESS && !example.text.empty())
    entry.examples.push_back(example);
  return error;
}

error_code Sense(ondemand::value value, WiktionaryEntry& entry) noexcept {
  // A sense's lists, gathered apart so that its tags come before its
  // glosses whatever the order of its keys.
  std::vector<std::string_view>& tags = entry.tags;
  const std::size_t tagsBegin = tags.size();
  std::vector<std::string_view>& glosses = entry.glosses;
  const std::size_t glossesBegin = glosses.size();
  const std::size_t examplesBegin = entry.examples.size();
  const error_code error = ForEachField(value, [&](std::string_view key, ondemand::value item) {
    if (key == "glosses")
      return Strings(item, glosses);
    if (key == "tags" || key == "raw_tags")
      return Strings(item, tags);
    if (key == "examples")
      return ForEach(item, [&entry](ondemand::value example) { return Example(example, entry); });
    return SUCCESS;
  });
  if (error != SUCCESS)
    return error;
  if (glosses.size() == glossesBegin) {
    tags.resize(tagsBegin);
    entry.examples.resize(examplesBegin);
    return SUCCESS;
  }
  entry.senses.push_back({tagsBegin, tags.size(), glossesBegin, glosses.size(), examplesBegin, entry.examples.size()});
  return SUCCESS;
}

error_code Sound(ondemand::value value, WiktionaryEntry& entry) noexcept {
  return ForEachField(value, [&entry](std::string_view key, ondemand::value item) {
    if (key != "ipa")
      return SUCCESS;
    std::string_view ipa;
    const error_code error = String(item, ipa);
    if (error == SUCCESS && !ipa.empty() && std::find(entry.ipa.begin(), entry.ipa.end(), ipa) == entry.ipa.end())
      entry.ipa.push_back(ipa);
    return error;
  });
}

error_code Form(ondemand::value value, WiktionaryEntry& entry, std::vector<std::string_view>& tags) noexcept {
  std::string_view form;
  tags.clear();
  const error_code error = ForEachField(value, [&](std::string_view key, ondemand::value item) {
    if (key == "form")
      return String(item, form);
    if (key == "tags")
      return Strings(item, tags);
    return SUCCESS;
  });
  if (error == SUCCESS && !form.empty() && IsOtherSpelling(tags))
    entry.spellings.push_back(form);
  return error;
}

}  // namespace

void WiktionaryEntry::Clear() noexcept {
  word = pos = {};
  spellings.clear();
  ipa.clear();
  senses.clear();
  tags.clear();
  glosses.clear();
  examples.clear();
  bytesReplaced = 0;
}

bool IsOtherSpelling(const std::vector<std::string_view>& tags) noexcept {
  const auto spelling = [](std::string_view tag) { return Holds(kSpellingTags, tag); };
  const auto inflection = [](std::string_view tag) { return Holds(kInflectionTags, tag); };
  return std::any_of(tags.begin(), tags.end(), spelling) && std::none_of(tags.begin(), tags.end(), inflection);
}

struct WiktionaryReader::Parser {
  ondemand::parser parser;
  std::vector<std::string_view> formTags;

  error_code Object(std::string_view line, std::size_t capacity, WiktionaryEntry& entry) noexcept {
    ondemand::document document;
    if (const error_code error = parser.iterate(line.data(), line.size(), capacity).get(document))
      return error;
    ondemand::object object;
    if (const error_code error = document.get_object().get(object))
      return error;
    for (auto field : object) {
      std::string_view key;
      if (const error_code error = field.unescaped_key().get(key))
        return error;
      ondemand::value value;
      if (const error_code error = field.value().get(value))
        return error;
      if (const error_code error = Field(key, value, entry))
        return error;
    }
    // Anything after the object is no line of JSON lines.
    // (the document is at its end when it has no location left).
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS ? SUCCESS : simdjson::TRAILING_CONTENT;
  }

  error_code Field(std::string_view key, ondemand::value value, WiktionaryEntry& entry) noexcept {
    if (key == "word")
      return String(value, entry.word);
    if (key == "pos")
      return String(value, entry.pos);
    if (key == "senses")
      return ForEach(value, [&entry](ondemand::value sense) { return Sense(sense, entry); });
    if (key == "sounds")
      return ForEach(value, [&entry](ondemand::value sound) { return Sound(sound, entry); });
    if (key == "forms")
      return ForEach(value, [this, &entry](ondemand::value form) { return Form(form, entry, formTags); });
    return SUCCESS;
  }
};

WiktionaryReader::WiktionaryReader() : parser_(std::make_unique<Parser>()) {}

WiktionaryReader::~WiktionaryReader() = default;

std::size_t WiktionaryReader::Padding() noexcept {
  return simdjson::SIMDJSON_PADDING;
}

bool WiktionaryReader::Read(std::string_view line, WiktionaryEntry& entry) {
  entry.Clear();
  error_code error = parser_->Object(line, line.size() + Padding(), entry);
  if (error != simdjson::UTF8_ERROR)
    return error == SUCCESS;
  // Rare: a line that is JSON but for bytes of no UTF-8 character.
  repaired_.clear();
  const std::size_t replaced = AppendRepairedUtf8(line, repaired_);
  repaired_.append(Padding(), ' ');
  entry.Clear();
  error = parser_->Object(std::string_view(repaired_).substr(0, repaired_.size() - Padding()), repaired_.size(), entry);
  entry.bytesReplaced = replaced;
  return error == SUCCESS;
}

}  // namespace define::convert
