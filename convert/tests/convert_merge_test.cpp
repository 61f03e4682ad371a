// Several dictionaries made into one, as a user makes them: the built
// define-convert run in a temporary folder.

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
using testing::MakeDatabase;
using testing::Read;

// Two small databases of Debian's names, and a WordNet folder, in `dir`.
void WriteSources(const TempDir& dir) {
  // The headword chat has two entries here, so the tests can see that lines of one source under
  // one headword keep their order.
  const testing::Database french = MakeDatabase({
      {{"00-database-short"}, "00-database-short\n   French-English\n"},
      {{"chat"}, "chat /ʃa/ <masc>\ncat\n"},
      {{"chat"}, "chat /ʃa/ <masc>\nchat, talk\n"},
  });
  const testing::Database english = MakeDatabase({
      {{"00-database-short"}, "00-database-short\n   English-French\n"},
      {{"chat"}, "chat /tʃæt/\nbavarder\n"},
      {{"cat"}, "cat /kæt/\nchat\n"},
  });
  dir.Write("freedict-fra-eng.index", french.index);
  dir.Write("freedict-fra-eng.dict.dz", Dictzip(french.text, 64));
  dir.Write("freedict-eng-fra.index", english.index);
  dir.Write("freedict-eng-fra.dict.dz", Dictzip(english.text, 64));
  fs::create_directory(dir.path() / "wn");
  // The line that begins with spaces is the licence, which the merge test expects both under
  // 00-database-info and in LICENSE.WordNet. The other line is the one noun, chat, with its gloss
  // after the bar.
  dir.Write("wn/data.noun", "  1 Licence line\n00001740 03 n 01 chat 0 000 | an informal talk\n");
  dir.Write("wn/index.noun", "chat n 1 0 1 0 00001740  \n");
  // The other parts of speech are there as empty files, so the folder has a data and an index file
  // for each of the four.
  for (const char* name :
       {"wn/data.verb", "wn/index.verb", "wn/data.adj", "wn/index.adj", "wn/data.adv", "wn/index.adv"})
    dir.Write(name, "");
}

TEST(ConvertMergeTest, LabelsEveryLineAndKeepsTheSourcesOrderUnderAHeadword) {
  TempDir dir;
  WriteSources(dir);
  // The sources are named in three ways: by the index file, by the WordNet folder and by the name
  // without an extension. The labels expected below come from these: freedict-fra-eng.index gives
  // fra-eng, and the folder wn gives wordnet, not its own name.
  const Result result = Command(dir).Args({"-o", "out.txt", "freedict-fra-eng.index", "wn", "freedict-eng-fra"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  // Every source names itself under 00-database-short, WordNet too.
  EXPECT_EQ(Read(dir.path() / "out.txt"),
            "00-database-info [wordnet] Licence line\n"
            "00-database-short [fra-eng] French-English\n"
            "00-database-short [wordnet] WordNet 3.0\n"
            "00-database-short [eng-fra] English-French\n"
            "cat [eng-fra] /kæt/ chat\n"
            "chat [fra-eng] /ʃa/ <masc> cat\n"
            "chat [fra-eng] /ʃa/ <masc> chat, talk\n"
            "chat [wordnet] (n.) an informal talk\n"
            "chat [eng-fra] /tʃæt/ bavarder\n");
  // The licence is also written beside the output, here without the headword and label it has in
  // the dictionary.
  EXPECT_EQ(Read(dir.path() / "LICENSE.WordNet"), "Licence line\n");
  // Nine is the count of the lines expected above: one for the info, three short names, one for
  // cat and four for chat.
  EXPECT_NE(result.err.find("9 lines written to out.txt"), std::string::npos) << result.err;
}

TEST(ConvertMergeTest, TakesTheLabelsGivenAndLabelsOneSourceOnlyWhenAsked) {
  TempDir dir;
  WriteSources(dir);
  // Covers the long option with its value apart and the short one with its value joined. Each
  // label names its source just as the command line spells it, with .index or without. The labels
  // come in the reverse order of the sources, and the output still follows the sources: fr stands
  // before en.
  const Result given = Command(dir)
                           .Args({"--label", "freedict-eng-fra=en", "-lfreedict-fra-eng.index=fr", "-o", "out.txt",
                                  "freedict-fra-eng.index", "freedict-eng-fra"})
                           .Run();
  ASSERT_TRUE(given.ExitedZero()) << given.err;
  EXPECT_EQ(Read(dir.path() / "out.txt"),
            "00-database-short [fr] French-English\n00-database-short [en] English-French\ncat [en] /kæt/ chat\n"
            "chat [fr] /ʃa/ <masc> cat\nchat [fr] /ʃa/ <masc> chat, talk\nchat [en] /tʃæt/ bavarder\n");
  // Without -o the lines go to standard output, and a single source has no brackets.
  const Result alone = Command(dir).Args({"freedict-eng-fra"}).Run();
  ASSERT_TRUE(alone.ExitedZero()) << alone.err;
  EXPECT_EQ(alone.out, "00-database-short English-French\ncat /kæt/ chat\nchat /tʃæt/ bavarder\n");
  // The third spelling, with an equals sign after the option. The second equals sign parts the
  // source from its label. Asking for a label is enough to bring the brackets back for a single
  // source.
  const Result asked = Command(dir).Args({"--label=freedict-eng-fra=e-f", "freedict-eng-fra"}).Run();
  ASSERT_TRUE(asked.ExitedZero()) << asked.err;
  EXPECT_EQ(asked.out, "00-database-short [e-f] English-French\ncat [e-f] /kæt/ chat\nchat [e-f] /tʃæt/ bavarder\n");
}

TEST(ConvertMergeTest, RefusesLabelsThatCannotStandInALine) {
  // Labels can clash without any option: the first case gives one database under two spellings,
  // and both yield fra-eng. The label of 256 bytes is one past the longest allowed. The last cases
  // concern the arguments themselves: an unknown source, a missing equals sign, a missing value
  // and an empty source name.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"freedict-fra-eng", "freedict-fra-eng.index"}, "two sources are labelled fra-eng"},
      {{"-l", "freedict-fra-eng=x", "-l", "freedict-eng-fra=x", "freedict-fra-eng", "freedict-eng-fra"},
       "two sources are labelled x"},
      {{"-l", "freedict-fra-eng=a b", "freedict-fra-eng"}, "a label with white space"},
      {{"-l", "freedict-fra-eng=[x]", "freedict-fra-eng"}, "a label with white space, a bracket"},
      {{"-l", "freedict-fra-eng=x\ty", "freedict-fra-eng"}, "a label with white space"},
      {{"-l", "freedict-fra-eng=", "freedict-fra-eng"}, "an empty label"},
      {{"-l", "freedict-fra-eng=" + std::string(256, 'x'), "freedict-fra-eng"}, "a label longer than 255 bytes"},
      {{"-l", "nothing=x", "freedict-fra-eng"}, "--label names no source given: nothing"},
      {{"-l", "freedict-fra-eng", "freedict-fra-eng"}, "--label takes SOURCE=NAME"},
      {{"freedict-fra-eng", "-l"}, "option -l needs SOURCE=NAME"},
      {{"freedict-fra-eng", ""}, "a source name is empty"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that an out.txt left by one case cannot fail the next.
    TempDir dir;
    WriteSources(dir);
    std::vector<std::string> args = {"-o", "out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Command(dir).Args(args).Run();
    // Status 2 marks a command line that is refused; a conversion that fails over its sources ends
    // with 1, as the StarDict test below expects.
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 2) << c.message << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out.txt")) << c.message;
  }
}

// A StarDict dictionary of two words, in plain text (type m).
void WriteChatStarDict(const TempDir& dir, const std::string& name) {
  // Both words point at the first 8 bytes, "a feline". The newline and the second line belong to
  // no word, so they must not show in the output.
  const std::string dict = "a feline\nsecond line";
  std::string idx;
  // Appends one index record: the word, a zero byte, then the offset and the size as 32-bit
  // numbers, high byte first. A size of 8 becomes the bytes 0, 0, 0, 8.
  const auto word = [&](const std::string& text, unsigned offset, unsigned size) {
    idx += text + std::string(1, '\0');
    for (const unsigned value : {offset, size}) {
      for (int shift = 24; shift >= 0; shift -= 8)
        idx.push_back(static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU));
    }
  };
  word("chat", 0, 8);
  word("chatte", 0, 8);
  // Must come after both calls of word, since it records the size of the finished index: 13 bytes
  // for chat and 15 for chatte, 28 in all. The word count is written by hand and has to follow the
  // number of those calls.
  dir.Write(name + ".ifo", "StarDict's dict ifo file\nversion=2.4.2\nbookname=Tiny\nwordcount=2\nidxfilesize=" +
                               std::to_string(idx.size()) + "\nsametypesequence=m\n");
  dir.Write(name + ".idx", idx);
  dir.Write(name + ".dict", dict);
}

TEST(ConvertMergeTest, ReadsStarDictByItsInfoFileOrItsNameAndMergesIt) {
  TempDir dir;
  WriteSources(dir);
  WriteChatStarDict(dir, "tiny");
  // The info file and the bare name must give the same lines. The book name from the info file
  // takes the place of the database's short name.
  for (const char* given : {"tiny.ifo", "tiny"}) {
    const Result alone = Command(dir).Args({given}).Run();
    ASSERT_TRUE(alone.ExitedZero()) << alone.err;
    EXPECT_EQ(alone.out, "00-database-short Tiny\nchat a feline\nchatte a feline\n") << given;
  }
  // Checks a stretch from the middle of the output: under chat the StarDict line follows the dictd
  // lines, as its source was given second, and chatte comes after both.
  const Result merged = Command(dir).Args({"freedict-fra-eng", "tiny.ifo"}).Run();
  ASSERT_TRUE(merged.ExitedZero()) << merged.err;
  EXPECT_NE(merged.out.find("chat [fra-eng] /ʃa/ <masc> chat, talk\nchat [tiny] a feline\nchatte [tiny] a feline\n"),
            std::string::npos)
      << merged.out;
  // A name that is both kinds is refused rather than guessed.
  WriteChatStarDict(dir, "freedict-fra-eng");
  // The bare name now fits an .index and an .ifo file alike. The message must name both, the
  // status is 1, and no output may be left.
  const Result both = Command(dir).Args({"-o", "out.txt", "freedict-fra-eng"}).Run();
  EXPECT_TRUE(WIFEXITED(both.status) && WEXITSTATUS(both.status) == 1) << both.err;
  EXPECT_NE(both.err.find("freedict-fra-eng.index) and a StarDict dictionary (freedict-fra-eng.ifo)"),
            std::string::npos)
      << both.err;
  EXPECT_FALSE(fs::exists(dir.path() / "out.txt"));
}

}  // namespace
}  // namespace define::convert
