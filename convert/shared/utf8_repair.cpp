/*
 * Checks and repairs UTF-8 by one rule, Utf8SequenceLength, so that what the repair lets through
 * the check accepts too. The repair copies well-formed runs whole and puts U+FFFD for each byte it
 * cannot place; the check stops at the first such byte.
 */
#include "utf8_repair.hpp"

#include <cstdint>
#include <cstring>

namespace define::convert {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

// The bounds of the second byte rule out overlong forms, surrogates and
// code points past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    // ED A0 80 would be the surrogate U+D800: its A0 is above 9F, so it is refused.
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The size is compared first, so that a sequence cut short is refused before its missing bytes
  // are read.
  if (text.size() < length || byte(1) < low || byte(1) > high)
    return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF)
      return 0;
  }
  return length;
}

namespace {

// Only bytes past ASCII have the top bit set, so one mask tests eight at once, in either byte
// order. The view must hold eight bytes, which the caller checks.
bool AllAscii(std::string_view eight) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, eight.data(), sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

std::size_t AppendRepairedUtf8(std::string_view text, std::string& out) {
  std::size_t replaced = 0;
  std::size_t clean = 0;  // start of the run not yet appended
  std::size_t at = 0;
  while (at < text.size()) {
    if (at + 8 <= text.size() && AllAscii(text.substr(at, 8))) {
      at += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text.substr(at));
    if (length > 0) {
      at += length;
      continue;
    }
    out.append(text.substr(clean, at - clean));
    out.append(kReplacement);
    ++replaced;
    // Only one byte is passed over, so the next is judged afresh: E2 82 41 gives two replacements,
    // then "A".
    clean = ++at;
  }
  out.append(text.substr(clean));
  return replaced;
}

bool IsValidUtf8(std::string_view text) noexcept {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(at));
    if (length == 0)
      return false;
    at += length;
  }
  return true;
}

}  // namespace define::convert
