#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "failure.hpp"

namespace define::convert {

// One field of a StarDict entry: its type letter and its bytes. A lower
// case type is text, an upper case one binary data.
struct StarDictField {
  char type = 0;
  std::string_view data;
};

// Splits an entry into its fields: with `sameTypeSequence` the fields of
// those types, without type bytes, the last one running to the end of the
// entry; without it, fields each led by a type byte. A text field ends at
// a NUL (the last of a sequence at the entry's end), a binary one is led
// by its size, 32 bits big-endian (the last of a sequence runs to the
// end). Fails on a text without its NUL, a size past the entry's end, and
// a type byte that is no ASCII letter.
MaybeFailure SplitFields(std::string_view entry, std::string_view sameTypeSequence, std::vector<StarDictField>& fields);

// How a field is made into text: as one of the markups, as text that is
// already plain, or not at all (sounds, pictures, lists of resource files).
enum class FieldKind : unsigned char { kText, kPango, kHtml, kXdxf, kResource };
FieldKind KindOfField(char type) noexcept;

}  // namespace define::convert
