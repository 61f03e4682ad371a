// The lookup examines only lines that begin with a lead byte of the word;
// it must print exactly what examining every line prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <utility>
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

// Line starts on and just off the edges of each of the word's patterns:
// with every ignored bit clear and every one set, and with the lowest and
// the highest bit that the pattern fixes flipped, in each byte. The word's
// own first two bytes come first.
std::vector<std::array<unsigned char, 2>> Probes(std::string_view word, const LeadBytes& lead) {
  std::vector<std::array<unsigned char, 2>> probes;
  if (word.size() >= 2) {
    probes.push_back({static_cast<unsigned char>(word[0]), static_cast<unsigned char>(word[1])});
  }
  const auto add = [&probes](unsigned first, unsigned second) {
    const std::array<unsigned char, 2> probe = {static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
    if (std::find(probes.begin(), probes.end(), probe) == probes.end()) {
      probes.push_back(probe);
    }
  };
  // The lowest and the highest bit that a pattern fixes; none for any byte.
  const auto fixedBits = [](BytePattern pattern) {
    const unsigned fixed = ~unsigned{pattern.ignore} & 0xFFU;
    return fixed == 0 ? std::vector<unsigned>{} : std::vector<unsigned>{fixed & -fixed, std::bit_floor(fixed)};
  };
  for (std::size_t i = 0; i < lead.patternCount(); ++i) {
    const LeadPattern pattern = lead.pattern(i);
    const unsigned first = pattern.first.value;
    const unsigned second = pattern.second.value;
    add(first, second);
    add(first & ~unsigned{pattern.first.ignore}, second & ~unsigned{pattern.second.ignore});
    for (const unsigned bit : fixedBits(pattern.first)) {
      add(first ^ bit, second);
    }
    for (const unsigned bit : fixedBits(pattern.second)) {
      add(first, second ^ bit);
    }
  }
  return probes;
}

// Where the probes lie in a run of padding: the first after 3000 bytes,
// each later one more than a group of six of the widest vectors after the
// one before, so that no other start can let a group through for it. The
// gap, near 17 vectors of 32 bytes and 8.5 of 64, puts them in every
// vector of a window over the words. Each lies at a lane from kLanes, the
// run's first byte at a lane from kShifts, and one more copy of the first
// probe inside the first vectors, which the walk tests before its windows.
constexpr std::size_t kFirstProbe = 3000;
constexpr std::size_t kProbeGap = 544;
constexpr std::size_t kWidest = 64;
constexpr std::array<std::size_t, 10> kLanes = {0, 1, 15, 16, 31, 32, 47, 48, 62, 63};
constexpr std::array<std::size_t, 4> kShifts = {0, 1, 17, 63};
// The run ends after a last line of one of these lengths, within the
// windows of the widest vectors or after them...
constexpr std::array<std::size_t, 5> kLastLineLengths = {1600, 300, 40, 2, 1};
// ... or one byte into a last line, where the windows of vectors of one of
// these widths end (twenty-four vectors each, from the first whole vector
// after position 0), so that a walk that reads past its last window finds
// the second byte that the run lacks.
constexpr std::array<std::size_t, 3> kVectorWidths = {16, 32, 64};
constexpr std::size_t kWindowVectors = 24;

constexpr std::size_t kEndKinds = kLastLineLengths.size() + kVectorWidths.size();

// Where the last probe of a run begins that `turn` ends at a window's end,
// if it does, given where it would begin; and where the run ends.
std::pair<std::size_t, std::size_t> LastLine(std::size_t last, std::size_t shift, std::size_t turn) {
  const std::size_t kind = turn / kLanes.size() % kEndKinds;
  if (kind < kLastLineLengths.size()) {
    return {last, last + kLastLineLengths[kind]};
  }
  const std::size_t width = kVectorWidths[kind - kLastLineLengths.size()];
  const std::size_t window = kWindowVectors * width;
  const std::size_t firstWhole = 1 + (width - (shift + 1) % width) % width;
  const std::size_t size = firstWhole + ((last + 1 - firstWhole) / window + 1) * window;
  return {size - 1, size};
}

// Lays the probes out in `storage` as lines of 'x' that begin with them,
// at an address whose lane is known, so that the lane of a position is
// known too. `turn` picks the lanes, the shift, the end, and which probe
// comes last. Returns the lines and where each probe begins, the early
// copy of the first last. The byte after the run is the last probe's
// second byte even where the run ends before it.
std::string_view LayOut(const std::vector<std::array<unsigned char, 2>>& probes, std::size_t turn, std::string& storage,
                        std::vector<std::size_t>& starts) {
  const std::size_t shift = kShifts[turn / kLanes.size() / kEndKinds % kShifts.size()];
  const auto atLane = [shift](std::size_t from, std::size_t lane) {
    return from + (lane + 2 * kWidest - (shift + from) % kWidest) % kWidest;
  };
  std::vector<std::size_t> slots;
  std::size_t at = kFirstProbe;
  for (std::size_t k = 0; k < probes.size(); ++k) {
    at = atLane(at, kLanes[(turn + k) % kLanes.size()]);
    slots.push_back(at);
    at += kProbeGap;
  }
  std::size_t size = 0;
  std::size_t& last = slots[probes.size() - 1];  // there is always a probe
  std::tie(last, size) = LastLine(last, shift, turn);
  storage.assign(size + 2 * kWidest, 'x');
  const std::size_t base = (kWidest + shift - reinterpret_cast<std::uintptr_t>(storage.data()) % kWidest) % kWidest;
  char* lines = storage.data() + base;
  const auto put = [lines, &starts](std::size_t start, const std::array<unsigned char, 2>& probe) {
    starts.push_back(start);
    lines[start - 1] = '\n';
    lines[start] = static_cast<char>(probe[0]);
    lines[start + 1] = static_cast<char>(probe[1]);
  };
  starts.clear();
  for (std::size_t k = 0; k < probes.size(); ++k) {
    put(slots[(k + turn) % slots.size()], probes[k]);
  }
  put(atLane(1, kLanes[(turn + 3) % kLanes.size()]), probes.front());
  return {lines, size};
}

// Each path's candidates for the word's probes, gathered in batches that
// they just fill, against the definition's. A path that differs is told
// and dropped from `paths`, so that a fault in the walk that the vector
// paths share is told once for each of them.
void ExpectSameCandidatesForProbes(std::string_view word, std::size_t turn, std::vector<StartPath>& paths) {
  const LeadBytes lead(word);
  const std::vector<std::array<unsigned char, 2>> probes = Probes(word, lead);
  std::string storage;
  std::vector<std::size_t> starts;
  const std::string_view lines = LayOut(probes, turn, storage, starts);
  const std::vector<std::size_t> expected = PlainCandidates(lines, lead);
  const std::string shown = ::testing::PrintToString(std::string(word));
  if (word.size() >= 2 && starts.front() + 1 < lines.size()) {
    ASSERT_TRUE(std::binary_search(expected.begin(), expected.end(), starts.front())) << "word " << shown;
  }
  std::erase_if(paths, [&](StartPath path) {
    const std::vector<std::size_t> found = Candidates(lines, lead, path, std::max<std::size_t>(expected.size(), 1));
    EXPECT_EQ(found, expected) << "word " << shown << ", path " << static_cast<int>(path) << ", probes "
                               << ::testing::PrintToString(probes) << " at " << ::testing::PrintToString(starts);
    return found != expected;
  });
}

// The second bytes of the words: all, or, where the tests run on a slow
// emulated processor (DEFINE_TEST_FEW_SECOND_BYTES set), those that make
// different patterns: letters and the bytes beside them, other ASCII,
// continuation bytes at the edges and inside, and bytes that no sequence
// continues with.
std::vector<unsigned> SecondBytes() {
  if (std::getenv("DEFINE_TEST_FEW_SECOND_BYTES") != nullptr) {
    return {0x00, '\n', ' ',  '@',  'A',  'K',  'Z',  '[',  '`',  'a', 's',
            'z',  '{',  0x7F, 0x80, 0x84, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  }
  std::vector<unsigned> all(256);
  std::iota(all.begin(), all.end(), 0U);
  return all;
}

// The first two bytes of a word over the whole range, each pair after a
// long run of padding, so that the vector windows and their table of the
// first byte see them, not only the bytes left after the last window. A
// first byte that begins a sequence of three or four bytes is followed by
// continuation bytes that make it whole where the second allows. Then the
// words whose patterns do not come from a pair: the empty word, which has
// three, and single letters and characters of classes with members of
// other first bytes.
TEST(FastPath, EveryPairOfFirstBytesAfterLongPadding) {
  std::vector<StartPath> paths = Paths();
  std::size_t turn = 0;
  for (unsigned first = 0; first < 256; ++first) {
    for (const unsigned second : SecondBytes()) {
      std::string word = {static_cast<char>(first), static_cast<char>(second)};
      if (first >= 0xE0) {
        word += "\x80\x80";
      }
      ExpectSameCandidatesForProbes(word, turn++, paths);
      if (HasFatalFailure()) {
        return;
      }
    }
  }
  for (const std::string_view word : {"", "k", "s", "\xE2\x84\xAA", "\xC5\xBF", "\xEF\xBF\xBD"}) {
    // Every lane, end and shift.
    for (std::size_t k = 0; k < kLanes.size() * kEndKinds * kShifts.size(); ++k) {
      ExpectSameCandidatesForProbes(word, turn++, paths);
      if (HasFatalFailure()) {
        return;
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
