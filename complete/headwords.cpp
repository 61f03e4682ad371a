#include "headwords.hpp"

#include <array>
#include <span>
#include <string>
#include <unordered_set>

#include "lead_bytes.hpp"
#include "prefix.hpp"

namespace define {
namespace {

class HeadwordList {
 public:
  HeadwordList(std::string_view prefix, LineSink& out) : prefix_(prefix), out_(out) {}

  void Examine(std::string_view line) {
    const std::string_view headword = LineHeadword(line);
    if (!headword.empty() && BeginsWith(headword, prefix_) && seen_.emplace(headword).second) {
      out_.Line(headword);
    }
  }

 private:
  std::string_view prefix_;
  LineSink& out_;
  std::unordered_set<std::string> seen_;
};

void ExamineEveryLine(std::string_view lines, HeadwordList& list) {
  while (!lines.empty()) {
    list.Examine(TakeLine(lines));
  }
}

// Only the lines whose start fits the prefix's first character, found as
// the lookup finds its candidates.
void ExamineCandidateLines(std::string_view lines, const LeadBytes& lead, StartPath path, HeadwordList& list) {
  std::array<std::size_t, 64> found;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before read
  std::size_t from = 0;
  for (;;) {
    const std::size_t count = FindCandidates(lines, from, lead, path, found);
    for (const std::size_t at : std::span(found).first(count)) {
      std::string_view rest = lines.substr(at);
      if (lead.MayBegin(rest)) {
        list.Examine(TakeLine(rest));
      }
    }
    if (count < found.size()) {
      return;
    }
    from = found.back() + 1;
  }
}

}  // namespace

ReadEnd ListHeadwords(std::string_view prefix, ByteSource& source, LineSink& out, StartPath path) {
  LineReader reader(source);
  // The lead bytes of the empty word are those of an empty headword, which
  // the empty prefix does not ask for: it takes every line.
  const LeadBytes lead(prefix);
  HeadwordList list(prefix, out);
  for (std::string_view lines = reader.NextLines(); !lines.empty(); lines = reader.NextLines()) {
    if (prefix.empty()) {
      ExamineEveryLine(lines, list);
    } else {
      ExamineCandidateLines(lines, lead, path, list);
    }
  }
  return reader.end();
}

}  // namespace define
