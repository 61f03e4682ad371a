#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

struct SourceFormat;

// One dictionary to convert: the name the user gave, the path it is read
// from (the same, or where the name was found), and the label its lines
// carry after their headwords when several are merged (empty for none).
struct Source {
  std::string path;
  const SourceFormat* format = nullptr;
  std::string label;
  std::string given;
};

// The name a source's lines are labelled with unless the user gives one:
// its format's (a dictd database's own name without "freedict-", a
// StarDict dictionary's .ifo file's name, "wordnet"), repaired as a
// headword is, a byte that is not UTF-8 made U+FFFD, white space, a
// control character or a bracket '_'.
std::string DefaultLabel(const Source& source);

// Why `label` cannot stand in a line after a headword, or nothing: it must
// be a short word of printable characters in UTF-8, without a bracket.
std::optional<std::string> LabelProblem(std::string_view label);

// The labels of the sources: the ones given as SOURCE=NAME (SOURCE as the
// user gave it), the others their default ones; with a single source and
// no label given, none. A failure for a label given for no source, a bad
// label, or two sources of one label.
std::optional<std::string> AssignLabels(const std::vector<std::string>& given, std::vector<Source>& sources);

}  // namespace define::convert
