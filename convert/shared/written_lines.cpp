/*
 * Tells a repeated line by a binary key, made of the headword's folded characters and the address
 * and size of its text, that is already in the set.
 */
#include "written_lines.hpp"

#include <cstdint>

#include "case_fold.hpp"
#include "compare.hpp"

namespace define::convert {

namespace {

void AppendBytes(std::string& key, std::uint64_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i)
    key.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
}

}  // namespace

bool WrittenLines::Add(std::string_view headword, std::string_view text) {
  std::string key;
  key.reserve(headword.size() * 4 + 16);
  while (!headword.empty()) {
    const DecodedChar decoded = DecodeChar(headword);
    headword.remove_prefix(decoded.length);
    AppendBytes(key, SimpleFold(decoded.code), 4);
  }
  // These last sixteen bytes have a fixed width, so headword and text cannot run together in a
  // key.
  AppendBytes(key, reinterpret_cast<std::uintptr_t>(text.data()), 8);
  AppendBytes(key, text.size(), 8);
  return lines_.insert(std::move(key)).second;
}

}  // namespace define::convert
