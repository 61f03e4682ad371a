#include "scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collecting_sink.hpp"
#include "fake_source.hpp"

namespace define {
namespace {

using testing::CollectingSink;
using testing::FakeSource;
using Lines = std::vector<std::string>;

Lines Scan(std::string_view userword, FakeSource& file) {
  CollectingSink out;
  ScanLines(userword, file, out);
  return out.lines;
}

Lines Scan(std::string_view userword, const std::string& text) {
  FakeSource file(text);
  return Scan(userword, file);
}

struct Case {
  const char* name;
  std::string userword;
  std::string text;
  Lines printed;
};

TEST(ScanLines, PrintsMatchingLinesThenTheReport) {
  const std::string longest(65535, 'x');
  const std::vector<Case> cases = {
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
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(c.userword, c.text), c.printed) << c.name;
  }
}

TEST(ScanLines, ReadFailureComesLastAfterTheUnfinishedLine) {
  FakeSource file(
      "apple 1\npear\napple 2\napple 3", [] { return std::size_t{3}; }, 26);
  EXPECT_EQ(Scan("apple", file), (Lines{"apple 1", "apple 2", "apple", "read dictionary.txt: input/output error"}));
  FakeSource nothing(
      "pear\n", [] { return std::size_t{3}; }, 2, EISDIR);
  EXPECT_EQ(Scan("apple", nothing), (Lines{"No definition found", "read dictionary.txt: is a directory"}));
}

TEST(ReadFailureLine, LowersTheFirstLetterOfTheSystemText) {
  EXPECT_EQ(ReadFailureLine(EIO), "read dictionary.txt: input/output error");
  EXPECT_EQ(ReadFailureLine(EISDIR), "read dictionary.txt: is a directory");
  EXPECT_EQ(ReadFailureLine(EREMOTEIO), "read dictionary.txt: remote I/O error");
  EXPECT_EQ(ReadFailureLine(EDOTDOT), "read dictionary.txt: RFS specific error");
  EXPECT_EQ(ReadFailureLine(4000), "read dictionary.txt: errno 4000");
  EXPECT_EQ(ReadFailureLine(-5), "read dictionary.txt: errno -5");
}

}  // namespace
}  // namespace define
