/*
 * Cuts an entry into typed fields and tells how each type is to be rendered. SplitFields takes the
 * types from the given sequence or from the entry itself, and TakeField consumes one field at a
 * time from the front of the remaining bytes. The fields are views into the entry, so its bytes
 * must outlive them.
 */
#include "stardict_entry.hpp"

#include <cstdint>

namespace define::convert {

namespace {

bool IsLower(char c) noexcept {
  return c >= 'a' && c <= 'z';
}

bool IsUpper(char c) noexcept {
  return c >= 'A' && c <= 'Z';
}

// The field of type `type` at the front of `rest`, which it leaves after
// it; `last` when it is the last of a sequence, which has no end mark.
MaybeFailure TakeField(char type, bool last, std::string_view& rest, std::vector<StarDictField>& fields) {
  // Tested before the type, so a last field may be empty, and any NUL in it stays part of its
  // data.
  if (last) {
    fields.push_back({type, rest});
    rest = {};
    return std::nullopt;
  }
  if (IsLower(type)) {
    const std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos)
      return Failure{std::string("a field of type ") + type + " has no NUL at its end"};
    fields.push_back({type, rest.substr(0, nul)});
    rest.remove_prefix(nul + 1);
    return std::nullopt;
  }
  if (rest.size() < 4)
    return Failure{std::string("the size of a field of type ") + type + " is cut short"};
  // The bytes 00 00 01 02 give 258. The cast to unsigned char keeps a byte from 0x80 up from being
  // sign-extended over the higher bits.
  std::uint64_t size = 0;
  for (std::size_t i = 0; i < 4; ++i)
    size = (size << 8U) | static_cast<unsigned char>(rest[i]);
  rest.remove_prefix(4);
  // Must precede the cut: substr would silently shorten the field, and remove_prefix past the end
  // is undefined.
  if (size > rest.size()) {
    return Failure{std::string("a field of type ") + type + " of " + std::to_string(size) +
                   " bytes runs past the entry's end"};
  }
  fields.push_back({type, rest.substr(0, static_cast<std::size_t>(size))});
  rest.remove_prefix(static_cast<std::size_t>(size));
  return std::nullopt;
}

}  // namespace

MaybeFailure SplitFields(std::string_view entry, std::string_view sameTypeSequence,
                         std::vector<StarDictField>& fields) {
  fields.clear();
  std::string_view rest = entry;
  if (!sameTypeSequence.empty()) {
    // With the types "tm", the entry "a", NUL, "b" gives "a" for t and "b" for m.
    for (std::size_t i = 0; i < sameTypeSequence.size(); ++i) {
      if (auto failure = TakeField(sameTypeSequence[i], i + 1 == sameTypeSequence.size(), rest, fields))
        return failure;
    }
    return std::nullopt;
  }
  // An empty entry gives no fields and is no failure. Here even the final field needs its NUL or
  // size.
  while (!rest.empty()) {
    const char type = rest.front();
    if (!IsLower(type) && !IsUpper(type))
      return Failure{"a field's type byte " + std::to_string(static_cast<unsigned char>(type)) + " is no letter"};
    rest.remove_prefix(1);
    if (auto failure = TakeField(type, false, rest, fields))
      return failure;
  }
  return std::nullopt;
}

FieldKind KindOfField(char type) noexcept {
  switch (type) {
    case 'g':
      return FieldKind::kPango;
    case 'h':
      return FieldKind::kHtml;
    case 'x':
    case 'k':  // XML too, whose tags are dropped alike
      return FieldKind::kXdxf;
    case 'r':
      return FieldKind::kResource;
    default:
      // Other lower case letters are taken as plain text, so an unfamiliar text type is still
      // shown.
      return IsLower(type) ? FieldKind::kText : FieldKind::kResource;
  }
}

}  // namespace define::convert
