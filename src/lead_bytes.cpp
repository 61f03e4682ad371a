#include "lead_bytes.hpp"

#include "case_data.hpp"
#include "case_fold.hpp"
#include "compare.hpp"

namespace define {
namespace {

constexpr unsigned char FirstByteOf(char32_t c) noexcept {
  if (c < 0x80) {
    return static_cast<unsigned char>(c);
  }
  if (c < 0x800) {
    return static_cast<unsigned char>(0xC0 | (c >> 6));
  }
  if (c < 0x10000) {
    return static_cast<unsigned char>(0xE0 | (c >> 12));
  }
  return static_cast<unsigned char>(0xF0 | (c >> 18));
}

void Add(LeadBytes& lead, unsigned char byte) noexcept {
  if (lead.table[byte]) {
    return;
  }
  lead.table[byte] = true;
  if (lead.count < lead.few.size()) {
    lead.few[lead.count] = byte;
  }
  ++lead.count;
}

}  // namespace

LeadBytes LeadBytesOf(std::string_view userword) noexcept {
  LeadBytes lead;
  if (userword.empty()) {
    // An empty headword: a line that begins with a space, or an empty line,
    // which begins with its newline or with the carriage return before it.
    for (const char byte : std::string_view(" \n\r")) {
      Add(lead, static_cast<unsigned char>(byte));
    }
    return lead;
  }
  const char32_t first = DecodeChar(userword).code;
  if (first == kReplacementChar) {
    lead.anyHigh = true;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
      lead.table[byte] = true;
    }
    return lead;
  }
  const char32_t fold = SimpleFold(first);
  Add(lead, FirstByteOf(first));
  Add(lead, FirstByteOf(fold));
  for (const FoldPair& pair : kFoldPairs) {
    if (pair.to == fold) {
      Add(lead, FirstByteOf(pair.from));
    }
  }
  return lead;
}

}  // namespace define
