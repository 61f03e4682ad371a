#include "eucjp.hpp"

#include <cstdint>

#include "eucjp_data.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool InRange(unsigned char byte) noexcept {
  return byte >= 0xA1 && byte != 0xFF;
}

// The table's cell of two bytes in range.
std::size_t Cell(unsigned char row, unsigned char cell) noexcept {
  return std::size_t{94} * (row - 0xA1U) + (cell - 0xA1U);
}

// The character at the start of `bytes` (not empty), and how many bytes it
// takes; U+FFFD for none. A byte after a lead that cannot follow it is left
// for the next character when it is ASCII, so that a cut code does not eat
// the line's end.
char32_t Decode(std::string_view bytes, std::size_t& taken) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  taken = 1;
  if (lead < 0x80)
    return lead;
  if (lead == 0x8E) {
    if (bytes.size() < 2 || byte(1) < 0x80)
      return kReplacement;
    taken = 2;
    return byte(1) >= 0xA1 && byte(1) <= 0xDF ? 0xFF61U + (byte(1) - 0xA1U) : kReplacement;
  }
  if (lead == 0x8F) {
    if (bytes.size() < 2 || !InRange(byte(1)))
      return kReplacement;
    // Cut short at the end: one character missing, not two.
    if (bytes.size() < 3) {
      taken = 2;
      return kReplacement;
    }
    if (byte(2) < 0x80)
      return kReplacement;
    taken = 3;
    const char32_t code = InRange(byte(2)) ? kJis0212[Cell(byte(1), byte(2))] : 0;
    return code == 0 ? kReplacement : code;
  }
  if (!InRange(lead) || bytes.size() < 2 || byte(1) < 0x80)
    return kReplacement;
  taken = 2;
  const char32_t code = InRange(byte(1)) ? kJis0208[Cell(lead, byte(1))] : 0;
  return code == 0 ? kReplacement : code;
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::size_t AppendEucJpAsUtf8(std::string_view bytes, std::string& out) {
  std::size_t replaced = 0;
  while (!bytes.empty()) {
    // ASCII in runs: most of a dictionary's bytes are its English glosses.
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
      ++ascii;
    out.append(bytes.substr(0, ascii));
    bytes.remove_prefix(ascii);
    if (bytes.empty())
      break;
    std::size_t taken = 0;
    const char32_t code = Decode(bytes, taken);
    replaced += code == kReplacement ? 1U : 0U;
    AppendUtf8(code, out);
    bytes.remove_prefix(taken);
  }
  return replaced;
}

std::size_t EucJpErrors(std::string_view bytes) noexcept {
  std::size_t errors = 0;
  while (!bytes.empty()) {
    std::size_t taken = 0;
    errors += Decode(bytes, taken) == kReplacement ? 1U : 0U;
    bytes.remove_prefix(taken);
  }
  return errors;
}

std::size_t Utf8Errors(std::string_view bytes) noexcept {
  std::size_t errors = 0;
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceLength(bytes);
    errors += length == 0 ? 1U : 0U;
    bytes.remove_prefix(length == 0 ? 1 : length);
  }
  return errors;
}

bool ReadsAsEucJp(std::string_view bytes) noexcept {
  return EucJpErrors(bytes) < Utf8Errors(bytes);
}

}  // namespace define::convert
