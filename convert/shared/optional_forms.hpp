#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

// The most forms that one headword with optional parts gives; one with
// more parts gives these and is counted.
inline constexpr std::size_t kMostOptionalForms = 16;

// A run of a headword: text always in, or an optional part.
struct FormPiece {
  std::string_view text;
  bool optional = false;
};

// Appends `text` with each run of blanks (spaces, tabs) one space, none at
// the start of `out`.
void AppendSpaced(std::string_view text, std::string& out);

// Appends to `forms` each combination of the headword's optional parts
// with and without them (all of them first, none next), its blanks made
// single spaces and trimmed: never one that `forms` has, nor one that is
// empty. Gives whether there were more than kMostOptionalForms
// combinations, of which only that many are made.
bool AppendOptionalForms(std::span<const FormPiece> pieces, std::vector<std::string>& forms);

}  // namespace define::convert
