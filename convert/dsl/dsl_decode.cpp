/*
 * Recognizes the encoding of a DSL source and turns its bytes into UTF-8. DslDecoder keeps
 * half-read state between calls, so pieces may be cut anywhere: Decode pairs bytes into 16-bit
 * units, Unit pairs surrogates into code points, and AppendUtf8 writes them. Finish must follow
 * the last piece, to account for what is still waiting.
 */
#include "dsl_decode.hpp"

namespace define::convert {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(unsigned unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(unsigned unit) noexcept {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

unsigned char Byte(std::string_view bytes, std::size_t at) noexcept {
  return static_cast<unsigned char>(bytes[at]);
}

}  // namespace

DslStart DetectDslEncoding(std::string_view first) noexcept {
  if (first.starts_with("\xEF\xBB\xBF"))
    return {DslEncoding::kUtf8, 3};
  if (first.starts_with("\xFF\xFE"))
    return {DslEncoding::kUtf16Le, 2};
  if (first.starts_with("\xFE\xFF"))
    return {DslEncoding::kUtf16Be, 2};
  // The bytes 23 00 read as little-endian '#', and 00 23 as big-endian. Two zero bytes, or fewer
  // than two bytes, fall through to UTF-8 without a mark.
  if (first.size() >= 2 && Byte(first, 0) != 0 && Byte(first, 1) == 0)
    return {DslEncoding::kUtf16Le, 0};
  if (first.size() >= 2 && Byte(first, 0) == 0 && Byte(first, 1) != 0)
    return {DslEncoding::kUtf16Be, 0};
  return {};
}

// The point is not checked here; Unit passes no surrogates. For example, U+00E9 gives C3 A9 and
// U+20AC gives E2 82 AC.
void AppendUtf8(char32_t point, std::string& out) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

void DslDecoder::Unit(unsigned unit, std::string& out) {
  if (highHalf_ != 0) {
    if (IsLow(unit)) {
      // D83D then DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
      AppendUtf8(0x10000 + ((highHalf_ - 0xD800) << 10) + (unit - 0xDC00), out);
      highHalf_ = 0;
      return;
    }
    // The waiting half had no partner. It is replaced alone, and the current unit is still handled
    // below, so a good character after it is kept.
    AppendUtf8(kReplacement, out);
    ++replaced_;
    highHalf_ = 0;
  }
  if (IsHigh(unit)) {
    highHalf_ = unit;
  } else if (IsLow(unit)) {
    AppendUtf8(kReplacement, out);
    ++replaced_;
  } else {
    AppendUtf8(unit, out);
  }
}

void DslDecoder::Decode(std::string_view bytes, std::string& out) {
  if (encoding_ == DslEncoding::kUtf8) {
    out.append(bytes);
    return;
  }
  const bool little = encoding_ == DslEncoding::kUtf16Le;
  std::size_t at = 0;
  // Joins the byte left by the last piece with the first of this one. The mark for none is -1,
  // since 0 is a real byte value; an empty piece leaves the byte waiting.
  if (oddByte_ >= 0 && !bytes.empty()) {
    const auto first = static_cast<unsigned>(oddByte_);
    const unsigned second = Byte(bytes, 0);
    Unit(little ? (second << 8) | first : (first << 8) | second, out);
    oddByte_ = -1;
    at = 1;
  }
  for (; at + 1 < bytes.size(); at += 2) {
    const unsigned a = Byte(bytes, at);
    const unsigned b = Byte(bytes, at + 1);
    Unit(little ? (b << 8) | a : (a << 8) | b, out);
  }
  if (at < bytes.size())
    oddByte_ = Byte(bytes, at);
}

void DslDecoder::Finish(std::string& out) {
  // Both can be waiting at once, which gives two replacements. For UTF-8 neither is ever set.
  for (const bool cut : {highHalf_ != 0, oddByte_ >= 0}) {
    if (cut) {
      AppendUtf8(kReplacement, out);
      ++replaced_;
    }
  }
  highHalf_ = 0;
  oddByte_ = -1;
}

}  // namespace define::convert
