#pragma once

// The kinds of source the converter reads, one entry of a table each, so
// that the command itself names none of them: a new format is a file that
// fills in a SourceFormat and one line in the table.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "line_store.hpp"
#include "outputs.hpp"

namespace define::convert {

// What the conversion of one source gave, beyond its lines.
struct SourceResult {
  // For the user's report, in brackets, given the repeated lines left out
  // when the lines were written.
  std::function<std::string(std::size_t repeats)> counts;
  std::size_t rows = 0;  // index rows, where the format has an index
  // The lines the format added to say what the source is (its name, its
  // description), which no entry of its own gave.
  std::size_t information = 0;
  std::string licence;  // a note of where the data's licence is, told once the lines are written
  std::string extra;    // the text of the file written beside the output, if the format has one
  std::string reading;  // the file being read, for a failure that comes from outside the format
};

struct SourceFormat {
  std::string_view name;  // as --format takes it
  std::string_view noun;  // "a dictd database", for messages
  std::string_view help;  // what to give, for the usage
  // Whether `path` names a source of this format, by its name and the
  // files beside it (and, for some, its first bytes).
  bool (*claims)(const std::string& path);
  // The file that a source given as `path` is read from and named by: an
  // index, an .ifo, a folder.
  std::string (*mainFile)(const std::string& path);
  // The files the conversion opens, in that order; and every file that
  // belongs to the source, read or not (the other forms that could stand
  // in their place).
  std::vector<std::string> (*filesRead)(const std::string& path);
  std::vector<std::string> (*filesOf)(const std::string& path);
  // The name its lines are labelled with unless the user gives one, as
  // the files have it (not yet repaired).
  std::string (*defaultLabel)(const std::string& path);
  // The name of a file written beside the output (a licence), or empty.
  std::string_view extraName;
  // Whether a source is a folder every file of which is an input.
  bool folder;
  // Makes the source's lines into `store`, sorted.
  MaybeNamedFailure (*make)(const std::string& path, LineStore& store, SourceResult& result);
};

std::span<const SourceFormat* const> Formats();

// Whether `path` has a name that a format knows its files by (NAME.index,
// NAME.ifo, NAME.dsl, edict, NAME.tei, NAME.xdxf, NAME.jsonl ...): such a
// file is that format's, whatever its first bytes are.
bool HasAFormatsName(std::string_view path) noexcept;

// The format of that --format name, or nothing.
const SourceFormat* FormatNamed(std::string_view name);

// The format that `path` is, by what the formats claim; nothing, with why
// in `problem`, where it is plainly none of them or more than one. A path
// that is not there is taken for the first format's, so that its message
// names the file it lacks.
const SourceFormat* FormatOf(const std::string& path, std::string& problem);

// "SOURCE is a dictd index (...), ... or a folder of ...", for messages.
std::string WhatSourceIs();

// The formats' names, "dictd, stardict, wordnet", for the usage.
std::string FormatNames();

}  // namespace define::convert
