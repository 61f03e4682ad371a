/*
 * Matches a path or a format name to one entry of a fixed table, and builds the wording for
 * messages and usage from that same table. FormatOf asks the entries' claims functions and, when
 * it returns nullptr, leaves the reason in the caller's string. The pointers handed out belong to
 * the table, so callers must not free them.
 */
#include "formats.hpp"

#include <array>

#include "dictd_source.hpp"
#include "dsl_convert.hpp"
#include "dsl_source.hpp"
#include "edict/edict_format.hpp"
#include "edict/edict_source.hpp"
#include "read_file.hpp"
#include "stardict_source.hpp"
#include "tei/tei_convert.hpp"
#include "tei/tei_source.hpp"
#include "wiktionary/wiktionary_source.hpp"
#include "wordnet_source.hpp"
#include "xdxf/xdxf_convert.hpp"
#include "xdxf/xdxf_source.hpp"

namespace define::convert {

namespace {

// The first is the one a missing path is taken for.
constexpr std::array<const SourceFormat*, 8> kFormats = {&kDictdFormat,      &kStarDictFormat, &kDslFormat,
                                                         &kEdictFormat,      &kTeiFormat,      &kWordNetFormat,
                                                         &kWiktionaryFormat, &kXdxfFormat};

}  // namespace

std::span<const SourceFormat* const> Formats() {
  return kFormats;
}

// These tests are listed apart from kFormats, so a new format with file names of its own needs one
// here too.
bool HasAFormatsName(std::string_view path) noexcept {
  return HasDictdName(path) || path.ends_with(".ifo") || HasDslName(path) || IsEdictName(path) || IsCedictName(path) ||
         HasTeiName(path) || HasXdxfName(path) || HasWiktionaryName(path);
}

const SourceFormat* FormatNamed(std::string_view name) {
  for (const SourceFormat* format : kFormats) {
    if (format->name == name)
      return format;
  }
  return nullptr;
}

const SourceFormat* FormatOf(const std::string& path, std::string& problem) {
  const SourceFormat* found = nullptr;
  for (const SourceFormat* format : kFormats) {
    if (!format->claims(path))
      continue;
    // The loop runs on after a first claim, so a second one gives an error instead of letting
    // table order decide.
    if (found != nullptr) {
      problem = "is both " + std::string(found->noun) + " (" + found->mainFile(path) + ") and " +
                std::string(format->noun) + " (" + format->mainFile(path) + "); give the one to read";
      return nullptr;
    }
    found = format;
  }
  if (found != nullptr)
    return found;
  // Must come before the PathExists test, since a folder exists too and would get the dictd
  // message.
  if (IsFolder(path)) {
    problem = "is a folder without WordNet's data files; " + WhatSourceIs();
    return nullptr;
  }
  if (PathExists(path)) {
    problem = "is not a dictd index; " + WhatSourceIs();
    return nullptr;
  }
  // Reached only when nothing claims the path and it does not exist; `problem` stays untouched.
  return kFormats.front();
}

std::string WhatSourceIs() {
  std::string text = "SOURCE is ";
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    // With 8 formats, i = 0 gets no separator, 1 to 6 get a comma and 7 gets " or ".
    text.append(i == 0 ? "" : i + 1 == kFormats.size() ? " or " : ", ");
    text.append(kFormats[i]->help);
  }
  return text;
}

std::string FormatNames() {
  std::string names;
  for (const SourceFormat* format : kFormats)
    names.append(names.empty() ? "" : ", ").append(format->name);
  return names;
}

}  // namespace define::convert
