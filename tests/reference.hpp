#pragma once

// Plain models of the reading and the scan, written from the rules alone,
// for the tests and the fuzz targets to hold the real ones against.

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "fake_source.hpp"
#include "line_reader.hpp"
#include "scan.hpp"
#include "test_text.hpp"

namespace define::testing {

struct Outcome {
  std::vector<std::string> lines;
  ReadEnd end = ReadEnd::kNotYet;
  int error = 0;

  bool operator==(const Outcome&) const = default;
};

inline void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << outcome.lines.size() << " lines, end " << static_cast<int>(outcome.end) << ", error " << outcome.error;
}

inline std::string StripCarriageReturn(std::string line) {
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

// Written plainly from the rules: a line is too long when no newline comes
// within 65536 bytes of its start; a failure or the end hands out what was
// gathered of the unfinished line.
inline Outcome ReferenceSplit(const std::string& text, std::size_t failAfter = FakeSource::kNever) {
  const bool fails = failAfter != FakeSource::kNever && failAfter <= text.size();
  const std::string input = fails ? text.substr(0, failAfter) : text;
  Outcome outcome;
  std::size_t start = 0;
  for (;;) {
    const std::size_t newline = input.find('\n', start);
    const std::size_t reach = newline == std::string::npos ? input.size() : newline;
    if (reach - start >= 65536) {
      outcome.end = ReadEnd::kTooLong;
      return outcome;
    }
    if (newline == std::string::npos) {
      if (start < input.size()) {
        outcome.lines.push_back(StripCarriageReturn(input.substr(start)));
      }
      outcome.end = fails ? ReadEnd::kFailure : ReadEnd::kEndOfFile;
      outcome.error = fails ? EIO : 0;
      return outcome;
    }
    outcome.lines.push_back(StripCarriageReturn(input.substr(start, newline - start)));
    start = newline + 1;
  }
}

// What a lookup prints, from the reference lines: every line whose bytes
// before the first space match, then the report.
inline std::vector<std::string> ReferenceScan(std::string_view userword, const std::string& text,
                                              std::size_t failAfter = FakeSource::kNever) {
  const Outcome read = ReferenceSplit(text, failAfter);
  std::vector<std::string> printed;
  for (const std::string& line : read.lines) {
    if (ReferenceCompare(std::string_view(line).substr(0, line.find(' ')), userword)) {
      printed.push_back(line);
    }
  }
  if (printed.empty()) {
    printed.emplace_back("No definition found");
  }
  if (read.end == ReadEnd::kFailure) {
    printed.push_back(ReadFailureLine(read.error));
  } else if (read.end == ReadEnd::kTooLong) {
    printed.emplace_back("linereader: token too long");
  }
  return printed;
}

}  // namespace define::testing
