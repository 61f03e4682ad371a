/*
 * Compares two UTF-8 texts by character, not by byte, so a match may pair sequences of different
 * lengths. CompareStrings settles ASCII pairs directly and sends the rest through DecodeChar and
 * then SimpleFold. Each decoded length is at least 1, even for malformed bytes, so the loop always
 * ends.
 */
#include "compare.hpp"

#include "case_fold.hpp"

namespace define {
namespace {

constexpr DecodedChar kBroken{kReplacementChar, 1};

constexpr bool IsContinuation(unsigned char byte) noexcept {
  return (byte & 0xC0U) == 0x80U;
}

constexpr char32_t Bits(unsigned char byte, unsigned mask, unsigned shift) noexcept {
  return static_cast<char32_t>((byte & mask) << shift);
}

// The range of the second byte after each lead byte, as the well-formed
// sequences allow: it is what rules out overlong forms, surrogates and
// values above U+10FFFF.
constexpr bool SecondByteFits(unsigned char lead, unsigned char byte) noexcept {
  switch (lead) {
    case 0xE0:
      return byte >= 0xA0 && byte <= 0xBF;
    case 0xED:
      return byte >= 0x80 && byte <= 0x9F;
    case 0xF0:
      return byte >= 0x90 && byte <= 0xBF;
    case 0xF4:
      return byte >= 0x80 && byte <= 0x8F;
    default:
      return IsContinuation(byte);
  }
}

}  // namespace

DecodedChar DecodeChar(std::string_view text) noexcept {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const std::size_t size = text.size();
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return {lead, 1};
  }
  // Leads below 0xC2 are stray continuation bytes or could only begin overlong forms. The size
  // test must precede byte(1), which would otherwise read past the end.
  if (lead < 0xC2 || lead > 0xF4 || size < 2 || !SecondByteFits(lead, byte(1))) {
    return kBroken;
  }
  if (lead < 0xE0) {
    return {Bits(lead, 0x1F, 6) | Bits(byte(1), 0x3F, 0), 2};
  }
  if (size < 3 || !IsContinuation(byte(2))) {
    return kBroken;
  }
  if (lead < 0xF0) {
    // For E2 82 AC: 0x2000 | 0x80 | 0x2C = U+20AC.
    return {Bits(lead, 0x0F, 12) | Bits(byte(1), 0x3F, 6) | Bits(byte(2), 0x3F, 0), 3};
  }
  if (size < 4 || !IsContinuation(byte(3))) {
    return kBroken;
  }
  return {Bits(lead, 0x07, 18) | Bits(byte(1), 0x3F, 12) | Bits(byte(2), 0x3F, 6) | Bits(byte(3), 0x3F, 0), 4};
}

bool CompareStrings(std::string_view stringA, std::string_view stringB) noexcept {
  // Invariant: the characters before stringA and stringB have matched one for one.
  while (!stringA.empty() && !stringB.empty()) {
    const auto x = static_cast<unsigned char>(stringA.front());
    const auto y = static_cast<unsigned char>(stringB.front());
    // Both must be ASCII here, since a longer sequence can fold to an ASCII letter: U+212A matches
    // "k".
    if (x < 0x80 && y < 0x80) {
      if (!AsciiMatch(x, y)) {
        return false;
      }
      stringA.remove_prefix(1);
      stringB.remove_prefix(1);
      continue;
    }
    const DecodedChar a = DecodeChar(stringA);
    const DecodedChar b = DecodeChar(stringB);
    // Equal codes skip the table lookups. Any two malformed bytes match, both being U+FFFD.
    if (a.code != b.code && SimpleFold(a.code) != SimpleFold(b.code)) {
      return false;
    }
    stringA.remove_prefix(a.length);
    stringB.remove_prefix(b.length);
  }
  // A text that is only a prefix of the other leaves a remainder, so it does not match.
  return stringA.empty() && stringB.empty();
}

}  // namespace define
