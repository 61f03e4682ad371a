#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// The encodings a DSL file comes in: UTF-16 in either byte order (Lingvo
// writes little-endian with a byte order mark) or UTF-8.
enum class DslEncoding : unsigned char { kUtf8, kUtf16Le, kUtf16Be };

// The encoding that a file's first bytes show, and how many of them are a
// byte order mark. Without a mark, UTF-16 is told by the zero byte that an
// ASCII character has beside it.
struct DslStart {
  DslEncoding encoding = DslEncoding::kUtf8;
  std::size_t markBytes = 0;
};
DslStart DetectDslEncoding(std::string_view first) noexcept;

// Turns a file's bytes, given a piece at a time, into UTF-8: an unpaired
// surrogate, a character cut short at the end and a byte that is not
// UTF-8 become U+FFFD, counted. UTF-8 is repaired a line at a time by the
// reader, since a newline byte never stands inside a character.
class DslDecoder {
 public:
  explicit DslDecoder(DslEncoding encoding) noexcept : encoding_(encoding) {}

  // Appends the text of `bytes` to `out`.
  void Decode(std::string_view bytes, std::string& out);
  // Appends what an unfinished character left at the end of the file.
  void Finish(std::string& out);

  [[nodiscard]] std::size_t replaced() const noexcept { return replaced_; }
  [[nodiscard]] DslEncoding encoding() const noexcept { return encoding_; }

 private:
  void Unit(unsigned unit, std::string& out);

  DslEncoding encoding_;
  int oddByte_ = -1;       // the first byte of a unit cut by the piece's end
  unsigned highHalf_ = 0;  // a high surrogate waiting for its low one
  std::size_t replaced_ = 0;
};

// Appends the code point as UTF-8.
void AppendUtf8(char32_t point, std::string& out);

}  // namespace define::convert
