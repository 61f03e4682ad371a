// The built define-convert, run as a user runs it, in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"

namespace define::convert {
namespace {

namespace fs = std::filesystem;
using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Dictzip;
using testing::Files;
using testing::MakeDatabase;
using testing::Read;

// Built once and shared by the tests. The four bodies have five headwords, kluge and kludge
// sharing one, hence the five index rows the report is checked for; the empty 00-database-utf8
// body gives no line, hence four lines.
const testing::Database& Jargonish() {
  static const testing::Database database = MakeDatabase({
      {{"00-database-info"}, "00-database-info\n   A small test database.\n"},
      {{"00-database-utf8"}, ""},
      {{"kluge", "kludge"}, "kluge\n /klooj/\n\n    1. n. A device.\n\n    2. See {ad-\n    hockery}.\n"},
      {{"café"}, "café\n    A place.\n"},
  });
  return database;
}

// A body's first line is dropped where it only repeats the headword, so kluge's line starts at
// /klooj/ while kludge's keeps the word kluge. A blank line in the body becomes " | ", and a plain
// line break with its indent becomes one space, as in "{ad- hockery}".
constexpr const char* kConvertedSmall =
    "00-database-info A small test database.\n"
    "café A place.\n"
    "kludge kluge /klooj/ | 1. n. A device. | 2. See {ad- hockery}.\n"
    "kluge /klooj/ | 1. n. A device. | 2. See {ad- hockery}.\n";

// Writes just one of the two data files, so that a run can only succeed by finding the form that
// is there.
void WriteJargonish(const TempDir& dir, bool compressed) {
  dir.Write("jargon.index", Jargonish().index);
  if (compressed) {
    dir.Write("jargon.dict.dz", Dictzip(Jargonish().text, 32));
  } else {
    dir.Write("jargon.dict", Jargonish().text);
  }
}

TEST(ConvertCommandTest, WritesTheSortedLinesToAFile) {
  // The source may be given as its index file or as the name without a suffix, with the same
  // result.
  for (const char* given : {"jargon.index", "jargon"}) {
    TempDir dir;
    WriteJargonish(dir, true);
    const Result result = Command(dir).Args({"--output", "out.txt", given}).Run();
    EXPECT_TRUE(result.ExitedZero()) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Read(dir.path() / "out.txt"), kConvertedSmall);
    EXPECT_NE(result.err.find("5 index rows, 4 lines written to out.txt"), std::string::npos) << result.err;
    // The list is compared whole, so a temporary file left behind would fail the test as well.
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"jargon.dict.dz", "jargon.index", "out.txt"}));
  }
}

TEST(ConvertCommandTest, WritesAPlainDatabaseToStandardOutput) {
  TempDir dir;
  WriteJargonish(dir, false);
  const Result result = Command(dir).Args({"jargon.index"}).Run();
  EXPECT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(result.out, kConvertedSmall);
}

TEST(ConvertCommandTest, ReplacesAnOldOutputOnlyWhenItWorked) {
  TempDir dir;
  WriteJargonish(dir, true);
  dir.Write("out.txt", "old\n");
  // The added row follows good ones and points past the text: in the index's base 64 digits BAAA
  // is 1 * 64 * 64 * 64 = 262144, and B is a length of 1. The old output must survive the failure.
  dir.Write("jargon.index", Jargonish().index + "late\tBAAA\tB\n");
  const Result result = Command(dir).Args({"-o", "out.txt", "jargon"}).Run();
  EXPECT_FALSE(result.ExitedZero());
  EXPECT_EQ(Read(dir.path() / "out.txt"), "old\n");
  EXPECT_EQ(Files(dir), (std::vector<std::string>{"jargon.dict.dz", "jargon.index", "out.txt"}));
}

// Each fault: what the folder holds, and what the message must say.
// WordNet's eight files, empty but `name`.
std::vector<std::pair<std::string, std::string>> WordNetWith(const std::string& name, const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* part : {"noun", "verb", "adj", "adv"}) {
    for (const char* kind : {"index.", "data."}) {
      const std::string file = kind + std::string(part);
      // `name` is given without the folder, as in data.noun; a name that matches none of the eight
      // would leave them all empty.
      files.emplace_back("wordnet/" + file, file == name ? bytes : "");
    }
  }
  return files;
}

TEST(ConvertCommandTest, NamesTheFileAndTheFaultAndLeavesNoOutput) {
  const std::string member = Dictzip(Jargonish().text, 32);
  std::string corrupt = member;
  // A gzip member ends in four bytes of CRC-32 and four of length, so the sixth byte from the end
  // belongs to the CRC. With one bit of it flipped the data still inflates in full, and only the
  // check at the end can tell.
  corrupt[corrupt.size() - 6] = static_cast<char>(corrupt[corrupt.size() - 6] ^ 1);
  // Each message is looked for anywhere in the error output, so a case may give just its telling
  // part. Where several WordNet files are missing, the one named is the first in the order noun,
  // verb, adj, adv, index before data.
  const struct {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, {"./jargon"}, "./jargon.index: cannot open: No such file or directory"},
      {{{"jargon.index", Jargonish().index}}, {"jargon"}, "jargon.dict.dz: cannot open: No such file or directory"},
      {{{"jargon.index", Jargonish().index}, {"jargon.dict.dz", member.substr(0, member.size() / 2)}},
       {"jargon"},
       "jargon.dict.dz: the gzip stream is truncated"},
      {{{"jargon.index", Jargonish().index}, {"jargon.dict.dz", corrupt}},
       {"jargon"},
       "jargon.dict.dz: the gzip stream is corrupt"},
      {{{"jargon.index", Jargonish().index}, {"jargon.dict.dz", Jargonish().text}},
       {"jargon"},
       "jargon.dict.dz: the gzip stream is corrupt: incorrect header check"},
      {{{"jargon.index", "<html>\n"}, {"jargon.dict.dz", member}},
       {"jargon"},
       "jargon.index: line 1: not a dictd index line"},
      {{{"jargon.index", Jargonish().index + "late\tBAAA\tB\n"}, {"jargon.dict.dz", member}},
       {"jargon"},
       "jargon.dict.dz: an entry at offset 262144, length 1, runs past the end of the text"},
      {{{"wordnet/index.noun", ""}, {"wordnet/data.noun", ""}, {"wordnet/index.verb", ""}, {"wordnet/data.verb", ""}},
       {"wordnet"},
       "wordnet/index.adj: cannot open: No such file"},
      {{{"wordnet/index.noun", ""}}, {"wordnet"}, "wordnet/data.noun: cannot open: No such file"},
      {WordNetWith("data.noun", "00001740 03 n 01 entity\n"),
       {"wordnet"},
       "wordnet/data.noun: line 1: no gloss in: 0000"},
      {WordNetWith("index.noun", "entity n 2 0 1 0 00001740\n"),
       {"wordnet"},
       "wordnet/index.noun: line 1: not a WordNet index line"},
      {{}, {}, "define-convert: no source given"},
      {{}, {"--frobnicate", "x"}, "define-convert: unknown option --frobnicate"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // Made for every case, so that a missing WordNet file is reported by its own name and not as a
    // missing folder.
    fs::create_directory(dir.path() / "wordnet");
    for (const auto& [name, bytes] : c.files)
      dir.Write(name, bytes);
    // The output option comes before every case's arguments, so even the case with no source has
    // named an output that must not appear.
    std::vector<std::string> args = {"-o", "out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Command(dir).Args(args).Run();
    // The run must end by exiting, not by a signal: a crash is no proper report of a fault.
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) != 0) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out.txt")) << c.message;
    // The new output is written under a name that starts with .out.txt and renamed at the end;
    // none of these may stay.
    for (const std::string& name : Files(dir))
      EXPECT_FALSE(name.starts_with(".out.txt")) << name;
  }
}

TEST(ConvertCommandTest, WritesWordNetWithItsLicenceBeside) {
  TempDir dir;
  fs::create_directory(dir.path() / "wn");
  // The first synset has two words, b_c and a, so each gets a line that names the other as its
  // synonym. Neither is in index.noun, and both are written all the same. The blanks after "gloss"
  // are dropped.
  dir.Write("wn/data.noun",
            "  1 Licence line\n00001740 03 n 02 b_c 0 a 0 000 | gloss  \n00001750 03 n 01 b 0 000 | noun gloss\n");
  dir.Write("wn/index.noun", "  1 Licence line\nb n 1 0 1 0 00001750  \n");
  // The data file has 00001741 first and the index ranks 00001742 first, so "first verb" coming
  // before "verb gloss" shows that the index decides. The two spellings b and B keep their own
  // lines.
  dir.Write("wn/data.verb", "00001741 03 v 01 B 0 000 | verb gloss\n00001742 03 v 01 b 0 000 | first verb\n");
  dir.Write("wn/index.verb", "b v 2 0 2 0 00001742 00001741  \n");
  // These hold nothing but must exist, since a missing file fails the run.
  for (const char* name : {"wn/data.adj", "wn/index.adj", "wn/data.adv", "wn/index.adv"})
    dir.Write(name, "");
  const Result result = Command(dir).Args({"--output=out.txt", "wn"}).Run();
  EXPECT_TRUE(result.ExitedZero()) << result.err;
  // A headword's senses by part of speech, then as the index ranks them;
  // WordNet's name and licence as its information entries.
  EXPECT_EQ(Read(dir.path() / "out.txt"),
            "00-database-info Licence line\n00-database-short WordNet 3.0\n"
            "a (n.) gloss; synonyms: b_c\nb (n.) noun gloss\nb (v.) first verb\n"
            "B (v.) verb gloss\nb_c (n.) gloss; synonyms: a\n");
  // The licence lines lose their indent and line number, here "  1 ".
  EXPECT_EQ(Read(dir.path() / "LICENSE.WordNet"), "Licence line\n");
}

TEST(ConvertCommandTest, HelpAndVersion) {
  TempDir dir;
  const Result help = Command(dir).Args({"--help"}).Run();
  EXPECT_TRUE(help.ExitedZero());
  // Only the start is compared, so the option list below the usage line can change without
  // touching this test.
  EXPECT_TRUE(help.out.starts_with("Usage: define-convert [--output FILE] [--label SOURCE=NAME]... SOURCE...\n"))
      << help.out;
  const Result version = Command(dir).Args({"--version"}).Run();
  EXPECT_TRUE(version.ExitedZero());
  EXPECT_TRUE(version.out.starts_with("define-convert ")) << version.out;
}

}  // namespace
}  // namespace define::convert
