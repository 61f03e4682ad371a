/*
 * Runs ScanLines over dictionaries held in memory and compares the whole list of printed lines,
 * closing report lines included, with an expected one. A FakeSource hands out the text in pieces
 * whose size a callback can choose, and can fail after a set number of bytes; a CollectingSink
 * gathers the lines. Fixed cases pin down single rules, then failing reads and the wording of
 * error lines are checked. Last, random dictionaries are held against ReferenceScan, which gets
 * the same word, text and failure point.
 */
#include "scan.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collecting_sink.hpp"
#include "error_text.hpp"
#include "fake_source.hpp"
#include "reference.hpp"

namespace define {
namespace {

using testing::CollectingSink;
using testing::FakeSource;
using Lines = std::vector<std::string>;

// Takes the source from the caller, so that a test can set its read sizes and its failure before
// the scan.
Lines Scan(std::string_view userword, FakeSource& file) {
  CollectingSink out;
  ScanLines(userword, file, out);
  return out.lines;
}

Lines Scan(std::string_view userword, const std::string& text) {
  FakeSource file(text);
  return Scan(userword, file);
}

struct ScanCase {
  const char* name;
  std::string userword;
  std::string text;
  Lines printed;
};

// The length limit is tested from both sides: a line of 65535 bytes is read past, one of 65536
// ends the scan, so "x 2" after it is not printed. STRASSE does not match straße, as folding does
// not turn one letter into two.
TEST(ScanLines, PrintsMatchingLinesThenTheReport) {
  const std::string longest(65535, 'x');
  // Some literals are split after a hex escape, which would otherwise take in the next letter when
  // that is a hex digit, such as the a of apple.
  const std::vector<ScanCase> cases = {
      {"overview example",
       "apple",
       "apple a red fruit\nBanana a long fruit\nAPPLE the company\n",
       {"apple a red fruit", "APPLE the company"}},
      {"empty file", "apple", "", {"No definition found"}},
      {"only a newline", "apple", "\n", {"No definition found"}},
      {"carriage return removed", "apple", "apple fruit\r\n", {"apple fruit"}},
      {"last line without newline", "apple", "pear x\napple fruit\r", {"apple fruit"}},
      {"tab is part of the headword", "apple", "apple\tfruit\n", {"No definition found"}},
      {"line without a space", "apple", "apple\n", {"apple"}},
      {"two spaces", "apple", "apple  fruit\n", {"apple  fruit"}},
      {"query with a space", "apple fruit", "apple fruit\n", {"No definition found"}},
      {"empty query", "", "\n a\nb\n\r\n", {"", " a", ""}},
      {"empty query, empty last line", "", "a\n\r", {""}},
      {"byte-order mark",
       "apple",
       "\xEF\xBB\xBF"
       "apple x\napple y\n",
       {"apple y"}},
      {"two carriage returns", "a\r", "a\r\r\n", {"a\r"}},
      {"case-folded headwords",
       "straße",
       "STRASSE a\nstraße b\nSTRA\xE1\xBA\x9E"
       "E c\n",
       {"straße b",
        "STRA\xE1\xBA\x9E"
        "E c"}},
      {"longest line is read", "x", longest + "\nx y\n", {"x y"}},
      {"too long after a match", "x", "x 1\n" + longest + "x\nx 2\n", {"x 1", "linereader: token too long"}},
      {"too long, nothing matched", "x", longest + "xx", {"No definition found", "linereader: token too long"}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(Scan(c.userword, c.text), c.printed) << c.name;
  }
}

TEST(ScanLines, ReadFailureComesLastAfterTheUnfinishedLine) {
  // The failure comes after 26 bytes: 8 + 5 + 8 for the first three lines, then the 5 of "apple".
  // That cut-off line still counts as a match, and the error follows it.
  FakeSource file(
      "apple 1\npear\napple 2\napple 3", [] { return std::size_t{3}; }, 26);
  EXPECT_EQ(Scan("apple", file), (Lines{"apple 1", "apple 2", "apple", "read dictionary.txt: input/output error"}));
  FakeSource nothing(
      "pear\n", [] { return std::size_t{3}; }, 2, EISDIR);
  EXPECT_EQ(Scan("apple", nothing), (Lines{"No definition found", "read dictionary.txt: is a directory"}));
}

// A capital that begins an acronym stays, as in RFS, and a number without a system text is printed
// as errno and the number.
TEST(ReadFailureLine, LowersTheFirstLetterOfTheSystemText) {
  EXPECT_EQ(ReadFailureLine(EIO), "read dictionary.txt: input/output error");
  EXPECT_EQ(ReadFailureLine(EISDIR), "read dictionary.txt: is a directory");
  EXPECT_EQ(ReadFailureLine(EREMOTEIO), "read dictionary.txt: remote I/O error");
  EXPECT_EQ(ReadFailureLine(EDOTDOT), "read dictionary.txt: RFS specific error");
  EXPECT_EQ(ReadFailureLine(4000), "read dictionary.txt: errno 4000");
  EXPECT_EQ(ReadFailureLine(-5), "read dictionary.txt: errno -5");
}

// C libraries without strerrordesc_np get their text from strerror_r; on
// this one both routes must give the same line for every error number.
TEST(ReadFailureLine, PortableRouteAgreesWithTheSystemRoute) {
  for (int err = -2; err < 300; ++err) {
    EXPECT_EQ(DescribeErrorPortably(err), DescribeError(err)) << err;
  }
}

// Dictionaries of long and short lines, some of them matching in another
// case, some too long, with CR LF and without a last newline, read in
// random sizes and sometimes failing: the lookup prints what the plain
// model of the rules prints.
TEST(ScanLines, AgreesWithPlainReferenceOnRandomDictionaries) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(60000);
  const std::vector<std::string> heads = {
      "apple", "APPLE", "Apple", "appl", "apples", "", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "a\xC3", "\xFF"};
  const std::vector<std::string> words = {"apple", "\xC3\xA9T\xC3\xA9", "", "\xEF\xBF\xBD", "apples"};
  std::uniform_int_distribution<std::size_t> pick(0, 999);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const std::size_t lines = pick(random) % 12;
    for (std::size_t i = 0; i < lines; ++i) {
      text += heads[pick(random) % heads.size()];
      const std::size_t kind = pick(random) % 10;
      // Three kinds in ten give 60000 to 65994 bytes of filler, on both sides of the length limit;
      // one gives 0 to 2, the rest up to 199.
      const std::size_t length = kind < 3 ? 60000 + pick(random) * 6 : kind < 4 ? pick(random) % 3 : pick(random) % 200;
      // Without the space the filler joins the headword, so a line that would have matched mostly
      // does not.
      text.append(pick(random) % 2 == 0 ? " " : "").append(length, 'x');
      text += kind == 5 ? "\r\n" : kind == 6 && i + 1 == lines ? "" : "\n";
    }
    const std::string& word = words[pick(random) % words.size()];
    // Every fourth round fails at a point before the end of the text, unless the text is empty.
    const std::size_t failAfter = round % 4 == 0 ? pick(random) * text.size() / 1000 : FakeSource::kNever;
    // Read sizes run from 1 up to 16, 4996 or 65935 bytes, by round; the + 1 below keeps them
    // above zero.
    const std::size_t most = round % 3 == 0 ? 16 : round % 3 == 1 ? 5000 : 66000;
    FakeSource file(
        text, [&] { return pick(random) * most / 1000 + 1; }, failAfter);
    ASSERT_EQ(Scan(word, file), testing::ReferenceScan(word, text, failAfter)) << "round " << round;
  }
}

}  // namespace
}  // namespace define
