#pragma once

// Plain models for the fuzz targets, written from the rules alone.

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_data.hpp"
#include "compare.hpp"
#include "line_reader.hpp"
#include "scan.hpp"

namespace define::fuzzing {

// Two texts from one input: before and after its first 0xFF 0x00 (the
// second text is empty when there is none).
inline std::pair<std::string_view, std::string_view> Split(std::string_view input) {
  const std::size_t cut = input.find(std::string_view("\xFF\0", 2));
  if (cut == std::string_view::npos) {
    return {input, {}};
  }
  return {input.substr(0, cut), input.substr(cut + 2)};
}

inline bool IsScalar(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

inline std::string Encode(char32_t c) {
  std::string out;
  const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

// A run of bytes is a character when it is the encoding of the scalar value
// it spells; otherwise its first byte is one U+FFFD.
inline std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t code = lead < 0x80 ? lead : 0xFFFD;
    std::size_t taken = 1;
    if (lead >= 0xC0 && i + length <= text.size()) {
      char32_t value = lead & (0x7FU >> length);
      for (std::size_t k = 1; k < length; ++k) {
        value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
      }
      if (IsScalar(value) && Encode(value) == text.substr(i, length)) {
        code = value;
        taken = length;
      }
    }
    out.push_back(code);
    i += taken;
  }
  return out;
}

inline char32_t Fold(char32_t c) {
  const auto* it = std::lower_bound(kFoldPairs.begin(), kFoldPairs.end(), c,
                                    [](const FoldPair& pair, char32_t key) { return pair.from < key; });
  return it != kFoldPairs.end() && it->from == c ? it->to : c;
}

inline bool ModelCompare(std::string_view a, std::string_view b) {
  std::vector<char32_t> x = Decode(a);
  std::vector<char32_t> y = Decode(b);
  std::transform(x.begin(), x.end(), x.begin(), Fold);
  std::transform(y.begin(), y.end(), y.begin(), Fold);
  return x == y;
}

struct ModelRead {
  std::vector<std::string> lines;
  ReadEnd end = ReadEnd::kNotYet;
};

// Lines of text, of which only the first `available` bytes can be read
// before the input fails (or ends, when `fails` is false).
inline ModelRead ModelSplit(std::string_view text, bool fails) {
  ModelRead read;
  std::size_t start = 0;
  for (;;) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t reach = newline == std::string_view::npos ? text.size() : newline;
    if (reach - start >= kLineBufferSize) {
      read.end = ReadEnd::kTooLong;
      return read;
    }
    const bool last = newline == std::string_view::npos;
    std::string line(text.substr(start, reach - start));
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!last || start < text.size()) {
      read.lines.push_back(line);
    }
    if (last) {
      read.end = fails ? ReadEnd::kFailure : ReadEnd::kEndOfFile;
      return read;
    }
    start = newline + 1;
  }
}

// What a lookup prints, by the rules: every line whose bytes before the
// first space match the word, then the report.
inline std::vector<std::string> ModelScan(std::string_view userword, std::string_view text, bool fails, int err) {
  const ModelRead read = ModelSplit(text, fails);
  std::vector<std::string> printed;
  for (const std::string& line : read.lines) {
    if (ModelCompare(std::string_view(line).substr(0, line.find(' ')), userword)) {
      printed.push_back(line);
    }
  }
  if (printed.empty()) {
    printed.emplace_back("No definition found");
  }
  if (read.end == ReadEnd::kFailure) {
    printed.push_back(ReadFailureLine(err));
  } else if (read.end == ReadEnd::kTooLong) {
    printed.emplace_back("linereader: token too long");
  }
  return printed;
}

class CollectingSink final : public LineSink {
 public:
  void Line(std::string_view text) noexcept override { lines.emplace_back(text); }

  std::vector<std::string> lines;
};

}  // namespace define::fuzzing
