/*
 * Builds the printable form in one pass from left to right. Bytes from 0x80 up are taken a whole
 * UTF-8 sequence at a time, lower ones singly, and each step either copies what it took or writes
 * an escape for it.
 */
#include "quoted.hpp"

#include <string_view>

#include "utf8_repair.hpp"

namespace define::convert {

namespace {

// The letter of a control character's C escape, or 0 for none.
char EscapeLetter(unsigned char byte) noexcept {
  switch (byte) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\v':
      return 'v';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    default:
      return 0;
  }
}

// There are always three digits, so a digit that follows in the text cannot be read as part of the
// escape: 0x1B gives \033.
void AppendOctal(unsigned char byte, std::string& out) {
  out.push_back('\\');
  out.push_back(static_cast<char>('0' + (byte >> 6U)));
  out.push_back(static_cast<char>('0' + ((byte >> 3U) & 7U)));
  out.push_back(static_cast<char>('0' + (byte & 7U)));
}

// U+0080 to U+009F, which terminals take as controls.
bool IsC1(std::string_view sequence) noexcept {
  // The second byte needs no lower bound, since the caller passes two bytes only as a well-formed
  // sequence.
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
         static_cast<unsigned char>(sequence[1]) < 0xA0;
}

}  // namespace

std::string Quoted(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(bytes.substr(at));
      // A malformed byte is taken alone, so the loop moves on and decoding starts afresh at the
      // next byte.
      const std::string_view sequence = bytes.substr(at, length == 0 ? 1 : length);
      if (length == 0 || IsC1(sequence)) {
        for (const char c : sequence)
          AppendOctal(static_cast<unsigned char>(c), out);
      } else {
        out.append(sequence);
      }
      at += sequence.size();
      continue;
    }
    if (byte == '\\') {
      out.append("\\\\");
    } else if (const char letter = EscapeLetter(byte); letter != 0) {
      out.push_back('\\');
      out.push_back(letter);
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendOctal(byte, out);
    } else {
      out.push_back(static_cast<char>(byte));
    }
    ++at;
  }
  return out;
}

}  // namespace define::convert
