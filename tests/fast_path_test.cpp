// The lookup examines only lines that begin with a lead byte of the word;
// it must print exactly what examining every line prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "case_data.hpp"
#include "collecting_sink.hpp"
#include "lead_bytes.hpp"
#include "line_starts.hpp"
#include "scan.hpp"
#include "test_text.hpp"

namespace define {
namespace {

using testing::CollectingSink;
using testing::Utf8;

// The paths this processor can run.
std::vector<StartPath> Paths() {
  const std::span<const StartPath> paths = RunnableStartPaths();
  return {paths.begin(), paths.end()};
}

void ExpectSamePrinted(std::string_view lines, std::string_view userword) {
  CollectingSink plain;
  const bool plainMatched = ExamineEveryLine(lines, userword, plain);
  for (const StartPath path : Paths()) {
    CollectingSink fast;
    const bool fastMatched = ExamineCandidateLines(lines, userword, LeadBytes(userword), path, fast);
    ASSERT_EQ(fast.lines, plain.lines) << "word " << ::testing::PrintToString(std::string(userword)) << " in "
                                       << ::testing::PrintToString(std::string(lines)) << ", path "
                                       << static_cast<int>(path);
    ASSERT_EQ(fastMatched, plainMatched);
  }
}

// Every candidate, by the definition: a line start that fits the patterns.
std::vector<std::size_t> PlainCandidates(std::string_view lines, const LeadBytes& lead) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if ((at == 0 || lines[at - 1] == '\n') && lead.Fits(lines.substr(at))) {
      starts.push_back(at);
    }
  }
  return starts;
}

// Gathers the candidates in batches of `batch`, resuming after each full one.
std::vector<std::size_t> Candidates(std::string_view lines, const LeadBytes& lead, StartPath path, std::size_t batch) {
  std::vector<std::size_t> starts;
  std::vector<std::size_t> found(batch);
  std::size_t from = 0;
  for (;;) {
    const std::size_t count = FindCandidates(lines, from, lead, path, found);
    starts.insert(starts.end(), found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count));
    if (count < batch) {
      return starts;
    }
    from = found.back() + 1;
  }
}

void ExpectSameCandidates(std::string_view lines, const LeadBytes& lead) {
  const std::vector<std::size_t> expected = PlainCandidates(lines, lead);
  for (const StartPath path : Paths()) {
    for (const std::size_t batch : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
      ASSERT_EQ(Candidates(lines, lead, path, batch), expected)
          << ::testing::PrintToString(std::string(lines)) << ", path " << static_cast<int>(path) << ", batch " << batch;
    }
  }
}

// Pieces chosen to meet every rule: the separators, both cases, class
// members whose first byte differs from their partners', broken and cut
// sequences, U+FFFD encoded and NUL.
const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> pieces = {
      " ",
      "\n",
      "\r",
      "\r\n",
      "a",
      "A",
      "k",
      "K",
      "s",
      "S",
      "\xE2\x84\xAA",
      "\xC5\xBF",
      "\xC3\x9F",
      "\xE1\xBA\x9E",
      "\xCF\x82",
      "\xCE\xA3",
      "\x80",
      "\xFF",
      "\xE2\x84",
      "\xEF\xBF\xBD",
      std::string(1, '\0'),
      "\t",
      "b",
  };
  return pieces;
}

std::string RandomText(std::mt19937& random, int maxPieces) {
  const auto& pieces = Pieces();
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string text;
  const int count = std::uniform_int_distribution<int>(0, maxPieces)(random);
  for (int i = 0; i < count; ++i) {
    text += pieces[pick(random)];
  }
  return text;
}

TEST(FastPath, PrintsWhatThePlainPathPrintsOnRandomRuns) {
  std::mt19937 random(4096);
  for (int round = 0; round < 20000; ++round) {
    std::string lines = RandomText(random, 60);
    if (round % 2 == 0) {
      lines += '\n';  // a run of whole lines; otherwise it ends with a last line
    }
    std::string userword = RandomText(random, 3);
    userword.erase(std::remove(userword.begin(), userword.end(), '\n'), userword.end());
    ExpectSamePrinted(lines, userword);
    ExpectSameCandidates(lines, LeadBytes(userword));
  }
  // Runs of several kilobytes, for the windows of the vector loop.
  for (int round = 0; round < 300; ++round) {
    const std::string lines = RandomText(random, 3000);
    std::string userword = RandomText(random, 2);
    userword.erase(std::remove(userword.begin(), userword.end(), '\n'), userword.end());
    ExpectSamePrinted(lines, userword);
    ExpectSameCandidates(lines, LeadBytes(userword));
  }
}

// Runs long enough for several windows of the widest vectors, with
// candidates at every offset of a window and just before and after its
// edges.
TEST(FastPath, CandidatesAtEveryBlockOffset) {
  for (const std::string& word : {std::string("apple"), std::string(), std::string("\xFF"), std::string("k")}) {
    const LeadBytes lead(word);
    for (std::size_t offset = 0; offset < 1700; offset += 7) {
      // The word's first byte alone, with another after it, too.
      const std::string lines = std::string(offset, 'x') + "\n" + word + " y\nz\n\n \r\n" + std::string(offset, 'q') +
                                "\n\xE2\x84\xAA" + "\n" + word.substr(0, 1) + "q\n" + word;
      ExpectSameCandidates(lines, lead);
      ExpectSamePrinted(lines, word);
    }
  }
}

// The walk goes by the addresses of the bytes, not by their positions in
// the run: the same lines wherever in memory they begin.
TEST(FastPath, SameCandidatesWhereverTheLinesLie) {
  std::string text;
  for (std::size_t i = 0; i < 120; ++i) {
    text += (i % 3 == 0 ? "apple" : i % 3 == 1 ? "Ax" : "b") + std::string(" entry ") + std::string(i % 37, 'y') + "\n";
  }
  const LeadBytes lead("apple");
  for (std::size_t shift = 0; shift < 64; ++shift) {
    ExpectSameCandidates(std::string_view(text).substr(shift), lead);
    ExpectSameCandidates(std::string_view(text).substr(shift, 70 + shift), lead);
  }
}

// Short words whose later letters are in the other case on the line: the
// second-byte filter of a two-letter ASCII start must keep both cases of
// every letter, and only the byte itself for those just outside the
// letters, whose partner by bit 0x20 is another character.
TEST(FastPath, EveryLetterInEitherCaseAfterTheFirst) {
  const auto flip = [](char c) {
    const auto lower = static_cast<unsigned char>(static_cast<unsigned char>(c) | 0x20U);
    return lower >= 'a' && lower <= 'z' ? static_cast<char>(c ^ 0x20) : c;
  };
  std::string bytes = "@[`{";
  for (char c = 'a'; c <= 'z'; ++c) {
    bytes += {c, static_cast<char>(c - 0x20)};
  }
  // Padding on both sides takes the lines through the vector loop.
  const std::string pad(150, 'x');
  for (const char c : bytes) {
    for (const std::string& before : {std::string("b"), std::string("qu")}) {
      const std::string userword = before + c;
      std::string other;
      std::transform(userword.begin(), userword.end(), std::back_inserter(other), flip);
      std::string lines = pad + "\n" + other + " entry\n";
      if (other.back() == c) {
        std::string neighbour = other;
        neighbour.back() = static_cast<char>(c ^ 0x20);
        lines += neighbour + " near\n";
      }
      lines += pad + "\n";
      CollectingSink plain;
      ExamineEveryLine(lines, userword, plain);
      ASSERT_EQ(plain.lines, std::vector<std::string>{other + " entry"}) << userword;
      ExpectSamePrinted(lines, userword);
    }
  }
}

TEST(FastPath, EveryClassMemberIsALeadOfEveryOther) {
  std::map<char32_t, std::vector<char32_t>> classes;
  for (const FoldPair& pair : kFoldPairs) {
    classes[pair.to].push_back(pair.from);
  }
  for (auto& [fold, members] : classes) {
    members.push_back(fold);
    std::string lines;
    for (const char32_t member : members) {
      lines.append("\n").append(Utf8(member)).append(" entry\n");
    }
    for (const char32_t member : members) {
      for (const StartPath path : Paths()) {
        CollectingSink out;
        ExamineCandidateLines(lines, Utf8(member), LeadBytes(Utf8(member)), path, out);
        ASSERT_EQ(out.lines.size(), members.size()) << std::hex << static_cast<unsigned>(member);
      }
    }
  }
}

// Set where these tests run on a processor known to have AVX-512BW (an
// emulated one, where no machine at hand has it), so that a processor that
// lacks it cannot pass them by running fewer paths.
TEST(FastPath, RunsTheAvx512PathWhereThatIsExpected) {
  if (std::getenv("DEFINE_TEST_EXPECT_AVX512") != nullptr) {
    EXPECT_EQ(FastestStartPath(), StartPath::kAvx512);
    EXPECT_EQ(Paths().back(), StartPath::kAvx512);
  }
}

}  // namespace
}  // namespace define
