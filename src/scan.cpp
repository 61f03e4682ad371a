#include "scan.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "compare.hpp"
#include "error_text.hpp"
#include "line_reader.hpp"
#include "line_starts.hpp"

namespace define {
namespace {

constexpr const char* kDictionary = "dictionary.txt";
constexpr std::string_view kNoDefinition = "No definition found";

// False when the line that starts `rest` cannot match the word by its
// leading ASCII alone: while both have an ASCII byte, a pair that differs
// beyond case is a mismatch, and so is a space, newline or carriage return
// that ends the headword before the word has ended.
bool AsciiPrefixMayMatch(std::string_view rest, std::string_view userword) noexcept {
  const std::size_t reach = std::min(rest.size(), userword.size());
  for (std::size_t i = 0; i < reach; ++i) {
    const auto x = static_cast<unsigned char>(rest[i]);
    const auto y = static_cast<unsigned char>(userword[i]);
    if ((x | y) >= 0x80) {
      return true;
    }
    if (!AsciiMatch(x, y)) {
      return false;
    }
  }
  return true;
}

// The headword of the line that starts `rest`, if it ends within `bound`
// bytes; a longer one cannot match the word.
std::optional<std::string_view> BoundedHeadword(std::string_view rest, std::size_t bound) noexcept {
  const std::size_t reach = std::min(rest.size(), bound);
  std::size_t stop = 0;
  while (stop < reach && rest[stop] != ' ' && rest[stop] != '\n') {
    ++stop;
  }
  if (stop == reach && reach < rest.size()) {
    return std::nullopt;
  }
  std::string_view headword = rest.substr(0, stop);
  const bool wholeLine = stop == rest.size() || rest[stop] == '\n';
  if (wholeLine && !headword.empty() && headword.back() == '\r') {
    headword.remove_suffix(1);
  }
  return headword;
}

int OpenDictionary() noexcept {
  for (;;) {
    const int file = open(kDictionary, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file >= 0 || errno != EINTR) {
      return file;
    }
  }
}

// Prints the line that begins `rest` if its headword matches; the cheap
// tests that reject most candidates come first.
bool ExamineCandidate(std::string_view rest, std::string_view userword, const LeadBytes& lead, std::size_t bound,
                      LineSink& out) noexcept {
  if (!AsciiPrefixMayMatch(rest, userword) || !lead.MayBegin(rest)) {
    return false;
  }
  const std::optional<std::string_view> headword = BoundedHeadword(rest, bound);
  if (!headword || !CompareStrings(*headword, userword)) {
    return false;
  }
  out.Line(TakeLine(rest));
  return true;
}

// The most bytes that a matching headword can take: a headword of n
// characters has at most 4n bytes, and one more for the carriage return
// before its newline.
std::size_t MatchBound(std::string_view userword) noexcept {
  return 4 * userword.size() + 2;
}

// Keeps an unfinished line only while its headword may still match, so
// that long lines which cannot are not carried from read to read.
class HeadwordKeeper final : public LineKeeper {
 public:
  explicit HeadwordKeeper(std::string_view userword) noexcept : userword_(userword), bound_(MatchBound(userword)) {}

  bool Keep(std::string_view start) noexcept override {
    const std::size_t reach = std::min(start.size(), bound_);
    const auto* space = static_cast<const char*>(std::memchr(start.data(), ' ', reach));
    if (space != nullptr) {
      return CompareStrings(start.substr(0, static_cast<std::size_t>(space - start.data())), userword_);
    }
    return start.size() < bound_;
  }

 private:
  std::string_view userword_;
  std::size_t bound_;
};

}  // namespace

bool ExamineEveryLine(std::string_view lines, std::string_view userword, LineSink& out) noexcept {
  bool itis = false;
  while (!lines.empty()) {
    const std::string_view definition = TakeLine(lines);
    const bool ifso = CompareStrings(LineHeadword(definition), userword);
    if (ifso) {
      out.Line(definition);
      itis = true;
    }
  }
  return itis;
}

bool ExamineCandidateLines(std::string_view lines, std::string_view userword, const LeadBytes& lead, StartPath path,
                           LineSink& out) noexcept {
  const std::size_t bound = MatchBound(userword);
  bool itis = false;
  std::array<std::size_t, 64> found;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before read
  std::size_t from = 0;
  for (;;) {
    const std::size_t count = FindCandidates(lines, from, lead, path, found);
    for (const std::size_t at : std::span(found).first(count)) {
      itis = ExamineCandidate(lines.substr(at), userword, lead, bound, out) || itis;
    }
    if (count < found.size()) {
      return itis;
    }
    from = found.back() + 1;
  }
}

std::string ReadFailureLine(int err) {
  return "read dictionary.txt: " + DescribeError(err);
}

void ScanLines(std::string_view userword, ByteSource& file, LineSink& out) {
  HeadwordKeeper keeper(userword);
  LineReader reader(file, &keeper);
  const LeadBytes lead(userword);
  const StartPath path = FastestStartPath();
  bool itis = false;
  for (std::string_view lines = reader.NextLines(); !lines.empty(); lines = reader.NextLines()) {
    itis = ExamineCandidateLines(lines, userword, lead, path, out) || itis;
  }
  if (!itis) {
    out.Line(kNoDefinition);
  }
  if (reader.end() == ReadEnd::kFailure) {
    out.Line(ReadFailureLine(reader.error()));
  } else if (reader.end() == ReadEnd::kTooLong) {
    out.Line("linereader: token too long");
  }
}

void LookUp(std::string_view userword, LineSink& out) {
  const int file = OpenDictionary();
  if (file < 0) {
    out.Line("Error! Dictionary file not opening!");
    out.Line(kNoDefinition);
    out.Line("invalid argument");
    return;
  }
  FdSource source(file);
  ScanLines(userword, source, out);
  close(file);
}

}  // namespace define
