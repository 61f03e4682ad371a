// The rules of the lines that the manual states, each on a small
// database written for it and converted by the built define-convert in a
// temporary folder: where a long entry is cut, how the lines are sorted
// and their repeats merged, the order of WordNet's senses and of several
// sources under one headword, and what a label may be.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"
#include "line_rules.hpp"
#include "utf8_repair.hpp"

namespace define::convert {
namespace {

namespace fs = std::filesystem;
using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Body;
using testing::Dictzip;
using testing::MakeDatabase;
using testing::Read;
using testing::WithoutInformation;

// NAME.index and NAME.dict.dz in `dir`, one entry a body.
void WriteBodies(const TempDir& dir, const std::string& name, const std::vector<Body>& bodies) {
  const testing::Database database = MakeDatabase(bodies);
  dir.Write(name + ".index", database.index);
  dir.Write(name + ".dict.dz", Dictzip(database.text, 4096));
}

// The lines of the text, without their newlines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

// One entry under `key`, its text given as pieces that blank lines part,
// which the converter makes the separator.
Body Entry(const std::string& key, const std::vector<std::string>& paragraphs) {
  std::string text = key + "\n";
  for (std::size_t i = 0; i < paragraphs.size(); ++i)
    text.append(i > 0 ? "\n" : "").append(paragraphs[i]).append("\n");
  return {{key}, text};
}

// The lines that a cut entry gives: each piece under the headword and the
// mark of its source.
std::string Pieces(const std::string& lead, const std::vector<std::string>& pieces) {
  std::string lines;
  for (const std::string& piece : pieces)
    lines.append(lead).append(piece.empty() ? "" : " ").append(piece).append("\n");
  return lines;
}

std::string Times(std::size_t count, std::string_view unit) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    text += unit;
  return text;
}

// A line is at most 65535 bytes: cut at the last separator that leaves the
// piece before it no longer than that, else at the last space, else
// between two characters, with the room that the headword and the label
// take counted; the pieces keep the order of the text.
TEST(LongLineRulesTest, CutsWhereTheManualSaysAndKeepsThePiecesInOrder) {
  const std::string x = "x";
  const struct {
    const char* what;
    std::vector<std::string> labelArgs;
    std::string key;
    std::string lead;  // headword and label
    std::vector<std::string> paragraphs;
    std::vector<std::string> pieces;
  } cases[] = {
      // "k" and a space leave 65533 bytes to the text.
      {"a separator right at the limit",
       {},
       "k",
       "k",
       {"y " + Times(65531, x), "tail"},
       {"y " + Times(65531, x), "tail"}},
      {"a separator right at the limit and another before it",
       {},
       "k",
       "k",
       {"y", Times(65529, x), "tail"},
       {"y | " + Times(65529, x), "tail"}},
      {"a separator one byte past the limit",
       {},
       "k",
       "k",
       {"y " + Times(65532, x), "tail"},
       {"y", Times(65532, x), "tail"}},
      {"a space right at the limit",
       {},
       "k",
       "k",
       {"y " + Times(65531, x) + " tail"},
       {"y " + Times(65531, x), "tail"}},
      {"a text of exactly the room", {}, "k", "k", {"y " + Times(65531, x)}, {"y " + Times(65531, x)}},
      {"no space: between two characters",
       {},
       "k",
       "k",
       {Times(40000, "\xC3\xA9")},
       {Times(32766, "\xC3\xA9"), Times(7234, "\xC3\xA9")}},
      {"the later piece first in the bytes",
       {},
       "k",
       "k",
       {Times(40000, "z"), Times(40000, "a")},
       {Times(40000, "z"), Times(40000, "a")}},
      // " [L]" takes four bytes more.
      {"the label's room", {"-l", "db=L"}, "k", "k [L]", {"y " + Times(65531, x)}, {"y", Times(65529, x), "xx"}},
      // A headword is at most 4096 bytes.
      {"a headword cut between two characters",
       {},
       "a" + Times(3000, "\xC3\xA9"),
       "a" + Times(2047, "\xC3\xA9"),
       {"t"},
       {"t"}},
      {"a headword cut at its 4096th byte", {}, Times(5000, "h"), Times(4096, "h"), {"t"}, {"t"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBodies(dir, "db", {Entry(c.key, c.paragraphs)});
    std::vector<std::string> args = c.labelArgs;
    args.insert(args.end(), {"-o", "out.txt", "db"});
    const Result result = Command(dir).Args(args).Run();
    ASSERT_TRUE(result.ExitedZero()) << c.what << ": " << result.err;
    const std::string out = Read(dir.path() / "out.txt");
    for (const std::string& line : LinesOf(out)) {
      EXPECT_LE(line.size(), kMaxLineBytes) << c.what;
      EXPECT_TRUE(IsValidUtf8(line)) << c.what;
    }
    EXPECT_TRUE(out == Pieces(c.lead, c.pieces))
        << c.what << ": " << out.size() << " bytes in " << LinesOf(out).size() << " lines, the first "
        << (LinesOf(out).empty() ? 0 : LinesOf(out)[0].size());
  }
}

// One line a headword, in the order of the source, each "HEADWORD text N".
std::vector<Body> Numbered(const std::vector<std::string>& headwords) {
  std::vector<Body> bodies;
  bodies.reserve(headwords.size());
  for (std::size_t i = 0; i < headwords.size(); ++i)
    bodies.push_back({{headwords[i]}, headwords[i] + "\ntext " + std::to_string(i) + "\n"});
  return bodies;
}

std::vector<std::string> ConvertedLines(const std::vector<Body>& bodies) {
  TempDir dir;
  WriteBodies(dir, "db", bodies);
  const Result result = Command(dir).Args({"db"}).Run();
  EXPECT_TRUE(result.ExitedZero()) << result.err;
  return LinesOf(result.out);
}

std::vector<std::string> HeadwordsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> headwords;
  headwords.reserve(lines.size());
  for (const std::string& line : lines)
    headwords.push_back(line.substr(0, line.find(' ')));
  return headwords;
}

// Byte by byte, a to z taken as A to Z (so z before _, which lies
// between Z and a), a headword that begins another first, and headwords
// alike but for case in the order of the source; the first eight bytes,
// the next eight and the rest each decide.
TEST(SortRulesTest, OrdersHeadwordsByTheirBytesWithTheSmallLettersAsCapitals) {
  const std::vector<std::string> given = {
      "abcdefgh1",
      "abcdefgh1a",
      "abcdefg1",
      "abcdefg1a",
      "abcdefg0z",
      "abcdefgh0z",
      "a_b",
      "abcdefgh0",
      "Az",
      "abcdefg0",
      "a~",
      "a",
      "az",
      "a`",
      "a^",
      "aZ",
      "abcdefghijklmnopq2",
      "abcdefghijklmnopq1",
      "abcdefgh",
      "abcdefghIJKLMNOP0",
      "ABCDEFGH",
      "abcdefghijklmnop",
      "\xC3\xA9",
      "Z",
      "_",
      "z",
  };
  const std::vector<std::string> expected = {
      "a",
      "abcdefg0",
      "abcdefg0z",
      "abcdefg1",
      "abcdefg1a",
      "abcdefgh",
      "ABCDEFGH",
      "abcdefgh0",
      "abcdefgh0z",
      "abcdefgh1",
      "abcdefgh1a",
      "abcdefghijklmnop",
      "abcdefghIJKLMNOP0",
      "abcdefghijklmnopq1",
      "abcdefghijklmnopq2",
      "Az",
      "az",
      "aZ",
      "a^",
      "a_b",
      "a`",
      "a~",
      "Z",
      "z",
      "_",
      "\xC3\xA9",
  };
  EXPECT_EQ(HeadwordsOf(ConvertedLines(Numbered(given))), expected);
}

// What `LC_ALL=C sort -f -s -t' ' -k1,1` makes of the lines.
std::string SortedBySort(const TempDir& dir, const std::string& lines) {
  dir.Write("lines", lines);
  const std::string command = "LC_ALL=C sort -f -s -t' ' -k1,1 '" + (dir.path() / "lines").string() + "'";
  // The shell only starts sort, on a name the test made.
  FILE* pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c)
  std::string sorted;
  if (pipe == nullptr)
    return sorted;
  char block[65536];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
    sorted.append(block, got);
  EXPECT_EQ(pclose(pipe), 0);
  return sorted;
}

// Many headwords made of few bytes, most of them sharing long beginnings,
// and several lines under some: the order of sort(1) as the manual names it.
TEST(SortRulesTest, SortsAsSortDoesWithCaseFolded) {
  const std::vector<std::string> pieces = {"a", "A", "z", "Z", "_", "^", "`", "~", "0", "\xC3\xA9", "abcdefg"};
  std::mt19937 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same
                           // headwords in every run
  std::vector<std::string> headwords;
  std::string inOrder;
  for (int i = 0; i < 3000; ++i) {
    std::string headword;
    for (auto parts = random() % 5 + 1; parts > 0; --parts)
      headword += pieces[random() % pieces.size()];
    headwords.push_back(headword);
  }
  TempDir dir;
  const std::vector<Body> bodies = Numbered(headwords);
  WriteBodies(dir, "db", bodies);
  const Result result = Command(dir).Args({"db"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  for (std::size_t i = 0; i < headwords.size(); ++i)
    inOrder += headwords[i] + " text " + std::to_string(i) + "\n";
  EXPECT_TRUE(result.out == SortedBySort(dir, inOrder));
}

// A line the same bytes as an earlier one of its headword goes, however
// far from it; a line that differs in a byte of its headword's case stays.
TEST(SortRulesTest, WritesALineOnceUnderItsHeadword) {
  std::vector<std::string> many;
  std::vector<std::string> manyExpected;
  many.reserve(21);
  manyExpected.reserve(20);
  for (int i = 0; i < 20; ++i)
    many.push_back("sense " + std::to_string(i));
  many.push_back("sense 0");
  for (int i = 0; i < 20; ++i)
    manyExpected.push_back("w sense " + std::to_string(i));
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;  // key, text
    std::vector<std::string> lines;
  } cases[] = {
      {"a repeat with another line between", {{"w", "x"}, {"w", "y"}, {"w", "x"}}, {"w x", "w y"}},
      {"a repeat next to its twin", {{"w", "x"}, {"w", "x"}, {"w", "y"}}, {"w x", "w y"}},
      {"headwords alike but for case", {{"W", "x"}, {"w", "x"}, {"W", "x"}}, {"W x", "w x"}},
      {"a repeat twenty lines on", {}, manyExpected},
  };
  for (const auto& c : cases) {
    std::vector<Body> bodies;
    if (c.entries.empty()) {
      for (const std::string& text : many)
        bodies.push_back({{"w"}, std::string("w\n").append(text).append("\n")});
    }
    for (const auto& [key, text] : c.entries)
      bodies.push_back({{key}, std::string(key).append("\n").append(text).append("\n")});
    EXPECT_EQ(ConvertedLines(bodies), c.lines) << c.what;
  }
}

// WordNet's files for the word "run": two nouns, which the index ranks
// in the reverse of their data's order, and a verb.
void WriteRunWordNet(const TempDir& dir, const std::string& folder) {
  fs::create_directory(dir.path() / folder);
  dir.Write(folder + "/data.noun",
            "  1 Licence line\n"
            "00000001 03 n 01 run 0 000 | a score\n"
            "00000002 03 n 01 run 0 000 | a trip\n");
  dir.Write(folder + "/index.noun", "run n 2 0 2 0 00000002 00000001  \n");
  dir.Write(folder + "/data.verb", "00000003 03 v 01 run 0 000 | go fast\n");
  dir.Write(folder + "/index.verb", "run v 1 0 1 0 00000003  \n");
  dir.Write(folder + "/data.adj", "");
  dir.Write(folder + "/index.adj", "");
  dir.Write(folder + "/data.adv", "");
  dir.Write(folder + "/index.adv", "");
}

// Under one headword: WordNet's senses by part of speech, then by their
// rank; several sources in the order they were given, whatever order the
// lines of one of them have among themselves.
TEST(OrderRulesTest, KeepsThePartsOfSpeechTheRanksAndTheSources) {
  const struct {
    std::vector<std::string> sources;
    std::string lines;
  } cases[] = {
      {{"wn"}, "run (n.) a trip\nrun (n.) a score\nrun (v.) go fast\n"},
      {{"wn", "db"},
       "run [wordnet] (n.) a trip\nrun [wordnet] (n.) a score\nrun [wordnet] "
       "(v.) go fast\n"
       "run [db] a race\nrun [db] a tear\n"},
      {{"db", "wn"},
       "run [db] a race\nrun [db] a tear\n"
       "run [wordnet] (n.) a trip\nrun [wordnet] (n.) a score\nrun [wordnet] "
       "(v.) go fast\n"},
      {{"db", "wn", "db2"},
       "run [db] a race\nrun [db] a tear\n"
       "run [wordnet] (n.) a trip\nrun [wordnet] (n.) a score\nrun [wordnet] "
       "(v.) go fast\n"
       "run [db2] a race\nrun [db2] a tear\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteRunWordNet(dir, "wn");
    WriteBodies(dir, "db", {{{"run"}, "run\na race\n"}, {{"run"}, "run\na tear\n"}});
    WriteBodies(dir, "db2", {{{"run"}, "run\na race\n"}, {{"run"}, "run\na tear\n"}});
    const Result result = Command(dir).Args(c.sources).Run();
    ASSERT_TRUE(result.ExitedZero()) << result.err;
    EXPECT_EQ(WithoutInformation(result.out), c.lines) << c.sources.front() << " first";
  }
}

bool UsageFailed(const Result& result) {
  return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 2;
}

// A label of up to 255 bytes with no white space, bracket or control
// character; the last = of --label ends the source's name, which may
// hold one.
TEST(LabelRulesTest, TakesEveryLabelThatCanStandInALineAndNoOther) {
  const std::string longest(255, 'l');
  const struct {
    std::vector<std::string> args;
    std::string lines;  // nothing: refused
  } cases[] = {
      {{"-l", "db=" + longest, "db"}, "w [" + longest + "] text\n"},
      {{"-l", "db=" + longest + "l", "db"}, ""},
      {{"-l", "db=x]", "db"}, ""},
      {{"-l", "db=]", "db"}, ""},
      {{"-l", "db=x[", "db"}, ""},
      {{"-l", "db=x\x7Fy", "db"}, ""},
      {{"-l", "a=b=x", "a=b"}, "w [x] text\n"},
      {{"-l", "a=b.index=x", "a=b.index", "db"}, "w [x] text\nw [db] text\n"},
      {{"a=b", "db"}, "w [a=b] text\nw [db] text\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBodies(dir, "db", {{{"w"}, "w\ntext\n"}});
    WriteBodies(dir, "a=b", {{{"w"}, "w\ntext\n"}});
    const Result result = Command(dir).Args(c.args).Run();
    if (c.lines.empty()) {
      EXPECT_TRUE(UsageFailed(result)) << c.args[1] << ": " << result.err;
      EXPECT_EQ(result.out, "") << c.args[1];
    } else {
      EXPECT_TRUE(result.ExitedZero()) << c.args[1] << ": " << result.err;
      EXPECT_EQ(result.out, c.lines) << c.args[1];
    }
  }
}

}  // namespace
}  // namespace define::convert
