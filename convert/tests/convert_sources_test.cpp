// The built define-convert on what it is given to read and to write: the
// names of its sources, where it finds them, and the outputs it refuses,
// in a temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"
#include "quoted.hpp"

namespace define::convert {
namespace {

namespace fs = std::filesystem;
using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Dictzip;
using testing::Files;
using testing::MakeDatabase;
using testing::PutBig32;
using testing::Read;

// The database is built on the first call and then shared by reference for the rest of the run, so
// it is const. The text holds kluge before café, the reverse of the order in which the converted
// lines come out.
const testing::Database& KlugeAndCafe() {
  static const testing::Database database = MakeDatabase({
      {{"kluge"}, "kluge\n    A device.\n"},
      {{"café"}, "café\n    A place.\n"},
  });
  return database;
}

// Sorted by headword, so café comes first although the data holds it second. The headword's own
// first line is taken off the text, and the line break and indent after it shrink to one space.
constexpr const char* kConvertedKlugeAndCafe = "café A place.\nkluge A device.\n";

// The index is the same for both forms, because its offsets and lengths count bytes of the
// uncompressed text.
void WriteDictd(const TempDir& dir, const std::string& name, bool compressed = false) {
  dir.Write(name + ".index", KlugeAndCafe().index);
  dir.Write(name + (compressed ? ".dict.dz" : ".dict"),
            compressed ? Dictzip(KlugeAndCafe().text, 32) : KlugeAndCafe().text);
}

// NAME.ifo, NAME.idx, NAME.dict.dz and NAME.syn of one word, "sofa", and
// its synonym "couch".
void WriteSofaStarDict(const TempDir& dir, const std::string& name) {
  const std::string text = "A long seat.";
  // The NUL is added as a character of its own: inside the literal it would end the C string and
  // be lost. A row of the .idx is the word, the NUL, then offset and size as 32-bit numbers, so
  // this one takes 4 + 1 + 4 + 4 = 13 bytes.
  std::string idx = std::string("sofa") + '\0';
  PutBig32(idx, 0);
  PutBig32(idx, static_cast<std::uint32_t>(text.size()));
  std::string syn = std::string("couch") + '\0';
  // A synonym's number is the row of the .idx it stands for, counted from 0, so couch points at
  // sofa and shares its text.
  PutBig32(syn, 0);
  // The .ifo states the size of the .idx, so it is written after idx is complete; for sofa it says
  // idxfilesize=13.
  dir.Write(name + ".ifo",
            "StarDict's dict ifo file\nversion=2.4.2\nbookname=Test\nwordcount=1\nsynwordcount=1\n"
            "idxfilesize=" +
                std::to_string(idx.size()) + "\nsametypesequence=m\n");
  dir.Write(name + ".idx", idx);
  dir.Write(name + ".dict.dz", Dictzip(text, 64));
  dir.Write(name + ".syn", syn);
}

// The first line comes from bookname in the .ifo. The synonym has a full line of its own with
// sofa's text.
constexpr const char* kStarDictLines = "00-database-short Test\ncouch A long seat.\nsofa A long seat.\n";

// Makes all eight files, since a folder that lacks one of them is refused as a source. The index
// files stay empty, so the one synset has no rank and is converted without it.
void WriteWordNetIn(const TempDir& dir, const std::string& folder) {
  fs::create_directories(dir.path() / folder);
  for (const char* part : {"noun", "verb", "adj", "adv"}) {
    dir.Write(folder + "/index." + part, "");
    dir.Write(folder + "/data." + part, "");
  }
  // Has to follow the loop, which writes an empty data.noun. The two leading spaces mark a licence
  // line; the other line is a noun synset of the single word "a".
  dir.Write(folder + "/data.noun", "  1 Licence line\n00001740 03 n 01 a 0 000 | gloss\n");
}

// Every file under the folder and what it holds, links as their text.
std::map<std::string, std::string> Contents(const TempDir& dir) {
  std::map<std::string, std::string> contents;
  // The iterator does not go into linked folders unless told to, so a link such as wnlink gives
  // one item and the files behind it are not listed twice.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    const std::string name = fs::relative(entry.path(), dir.path()).string();
    // Links are asked about first because is_regular_file() follows them: alias.index would
    // otherwise be stored as a copy of small.index, and a link replaced by a plain file with the
    // same text would go unnoticed.
    if (entry.is_symlink()) {
      contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      contents[name] = Read(entry.path());
    }
  }
  return contents;
}

// WEXITSTATUS has a meaning only for a process that exited by itself, so WIFEXITED is asked first.
// A converter killed by a signal matches no status.
bool ExitedWith(const Result& result, int status) {
  return WIFEXITED(result.status) && WEXITSTATUS(result.status) == status;
}

TEST(QuotedTest, ShowsWhatATerminalWouldTakeAsAControlAsAnEscape) {
  // Valid UTF-8 stays as it is, while each byte of a control or of a broken sequence becomes a
  // backslash and three octal digits: 0xE9 is 351. U+0085 and U+009F are controls and are escaped;
  // U+00A0, just past that range, stays. A backslash is doubled so that it cannot be taken for the
  // start of an escape.
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain name.index", "plain name.index"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"\x1B[2J", "\\033[2J"},
      {std::string("a\0b", 3), "a\\000b"},
      {"\t\n\r\a\b\v\f", "\\t\\n\\r\\a\\b\\v\\f"},
      {"back\\slash", "back\\\\slash"},
      {"\x7F", "\\177"},
      {"caf\xE9", "caf\\351"},
      {"\xC2\x85\xC2\x9F\xC2\xA0", "\\302\\205\\302\\237\xC2\xA0"},
      {"\xE2\x82", "\\342\\202"},
      {"\xED\xA0\x80", "\\355\\240\\200"},
  };
  // On a failure the escaped form is printed, which keeps the raw control bytes out of the test's
  // own output.
  for (const auto& c : cases)
    EXPECT_EQ(Quoted(c.bytes), c.shown) << c.shown;
}

// Replacing a file that a source reads would lose it once the run has
// worked; a file in WordNet's folder too, even a new one. The output is
// compared after symbolic links, and so is every source's file.
TEST(ConvertSourcesTest, RefusesAnOutputThatWouldReplaceAnInput) {
  // Where the output has the same name as the input, one name is told; where it reaches the input
  // by another name, both are, the output's first.
  const struct {
    std::vector<std::string> args;
    const char* told;
  } cases[] = {
      {{"-o", "d.idx", "d.ifo"}, "d.idx: is an input"},
      {{"-o", "d.ifo", "d"}, "d.ifo: is an input"},
      {{"-o", "d.dict.dz", "d.ifo"}, "d.dict.dz: is an input"},
      {{"-o", "d.syn", "d.ifo"}, "d.syn: is an input"},
      {{"-o", "small.index", "small"}, "small.index: is an input"},
      {{"-o", "small.dict", "small.index"}, "small.dict: is an input"},
      {{"-o", "other.index", "small", "other"}, "other.index: is an input"},
      {{"-o", "alias.index", "small"}, "alias.index: small.index is an input"},
      {{"-o", "small.index", "alias.index"}, "small.index: alias.index is an input"},
      {{"-o", "hard", "small"}, "hard: small.index is an input"},
      {{"-o", "./sub/../small.dict", "small"}, "./sub/../small.dict: small.dict is an input"},
      {{"-o", "wn/data.noun", "wn"}, "wn/data.noun: is an input"},
      {{"-o", "wn/dictionary.txt", "wn"}, "wn/dictionary.txt: wn is an input"},
      {{"-o", "wnlink/dictionary.txt", "wn"}, "wnlink/dictionary.txt: wn is an input"},
      {{"-o", "sub/dictionary.txt", "small", "wn"}, "sub/LICENSE.WordNet: small.index is an input"},
  };
  // Each case has a folder of its own, so an output wrongly written in one cannot change what the
  // next one reads.
  for (const auto& c : cases) {
    TempDir dir;
    WriteSofaStarDict(dir, "d");
    WriteDictd(dir, "small");
    WriteDictd(dir, "other");
    WriteWordNetIn(dir, "wn");
    // Two links lead to the dictd files and one to a folder. With them an output can name an
    // input's file, or a place inside WordNet's folder, without sharing any text with the name of
    // the source.
    fs::create_symlink("small.index", dir.path() / "alias.index");
    fs::create_symlink("small.dict", dir.path() / "alias.dict");
    fs::create_symlink("wn", dir.path() / "wnlink");
    // A hard link has no target to follow, so comparing resolved paths would not find it: it is
    // the same file as small.index under an equal name.
    fs::create_hard_link(dir.path() / "small.index", dir.path() / "hard");
    // The folder must exist for ./sub/../small.dict to lead anywhere, and it is also where the
    // last case puts its output.
    fs::create_directory(dir.path() / "sub");
    // In the last case sub/dictionary.txt is new and no input. The refusal is for the
    // LICENSE.WordNet beside it, which shares its file with small.index.
    fs::create_hard_link(dir.path() / "small.index", dir.path() / "sub/LICENSE.WordNet");
    // Taken before the run and compared after it, so a refusal must leave no temporary file behind
    // and no link or text changed.
    const std::map<std::string, std::string> before = Contents(dir);
    const Result result = Command(dir).Args(c.args).Run();
    EXPECT_TRUE(ExitedWith(result, 2)) << c.told << ": " << result.err;
    EXPECT_EQ(result.err, "define-convert: " + std::string(c.told) + "; give another output file\n");
    EXPECT_EQ(Contents(dir), before) << c.told;
  }
}

// The temporary file's name is cut to fit where the output's own name is
// as long as a name may be.
TEST(ConvertSourcesTest, WritesAnOutputOfTheLongestNameTheFolderTakes) {
  TempDir dir;
  WriteDictd(dir, "small");
  // pathconf() gives -1 both for an error and for a folder without a limit; NAME_MAX stands in
  // then. With a limit of 255 the name is 255 times "n", and nothing could be added to it.
  const long limit = pathconf(dir.path().c_str(), _PC_NAME_MAX);
  const std::string name(limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{NAME_MAX}, 'n');
  const Result result = Command(dir).Args({"-o", name, "small"}).Run();
  EXPECT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(Read(dir.path() / name), kConvertedKlugeAndCafe);
  // The whole list is compared, which shows that no temporary file remains beside the output.
  EXPECT_EQ(Files(dir), (std::vector<std::string>{name, "small.dict", "small.index"}));
}

// A name or a file's text never reaches the terminal raw: no escape
// sequence, no NUL.
TEST(ConvertSourcesTest, MessagesQuoteNamesAndWhatFilesHold) {
  TempDir dir;
  WriteWordNetIn(dir, "wn");
  // Written over the empty data.verb. The line has no "|" before a gloss, so the conversion fails
  // on it and quotes it, with its escape sequence, its bell and the NUL added at the end.
  dir.Write("wn/data.verb", std::string("00001741 03 v 01 \x1B]0;x\x07 0 000 no gloss") + '\0' + "\n");
  const struct {
    std::vector<std::string> args;
    std::string told;
  } cases[] = {
      {{"./\x1B[2Jgone"}, "define-convert: ./\\033[2Jgone.index: cannot open: No such file or directory\n"},
      {{"wn"}, "\\033]0;x\\a 0 000 no gloss\\000"},
      {{"--label", "wn=\x1B[1m", "wn"},
       "define-convert: a label with white space, a bracket or a control "
       "character: \\033[1m\n"},
  };
  for (const auto& c : cases) {
    const Result result = Command(dir).Args(c.args).Run();
    // The exact status is left open because it differs: a bad label exits with 2, a source that
    // cannot be opened with 1.
    EXPECT_FALSE(result.ExitedZero()) << c.told;
    // A search and not a comparison, since the text told for wn is a piece from the middle of its
    // message.
    EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\x1B'), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\0'), std::string::npos) << result.err;
  }
}

// A label given is written as it is, so it must be text; a label made of a
// file's name is repaired as a headword is.
TEST(ConvertSourcesTest, RefusesAGivenLabelThatIsNoTextAndRepairsADefaultOne) {
  TempDir dir;
  WriteDictd(dir, "small");
  // The byte 0xE9 is é in Latin-1 and no valid UTF-8 by itself, so the default label made of this
  // name has to be repaired.
  WriteDictd(dir, "caf\xE9");
  WriteDictd(dir, "a b");
  // In turn: a byte that UTF-8 does not use, a sequence cut short, two C1 controls, DEL, a tab and
  // an encoded surrogate.
  for (const char* label : {"\xFF", "x\xC3", "a\xC2\x85", "a\xC2\x9F", "a\x7F", "a\tb", "\xED\xA0\x80"}) {
    const Result result = Command(dir).Args({"--label", std::string("small=") + label, "small"}).Run();
    EXPECT_TRUE(ExitedWith(result, 2)) << Quoted(label) << ": " << result.err;
    EXPECT_NE(result.err.find(Quoted(label)), std::string::npos) << result.err;
  }
  // U+00A0 is the first character after the C1 controls, so it shows where the refused range ends.
  const Result fine = Command(dir).Args({"--label", "small=caf\xC3\xA9\xC2\xA0", "small"}).Run();
  EXPECT_TRUE(fine.ExitedZero()) << fine.err;
  // With two sources each line carries its source's label in brackets, which a single source's
  // lines lack. The bad byte becomes U+FFFD and the space an underscore; lines of one headword
  // follow the order of the sources.
  const Result repaired = Command(dir).Args({"-o", "out.txt", "caf\xE9", "a b"}).Run();
  EXPECT_TRUE(repaired.ExitedZero()) << repaired.err;
  EXPECT_EQ(Read(dir.path() / "out.txt"),
            "café [caf\xEF\xBF\xBD] A place.\ncafé [a_b] A place.\n"
            "kluge [caf\xEF\xBF\xBD] A device.\nkluge [a_b] A device.\n");
}

// An empty dictionary is no result: the source that gave nothing (here
// only what the dictd server reads, or WordNet's licence) is named.
TEST(ConvertSourcesTest, ASourceThatGivesNoLineIsAFailure) {
  TempDir dir;
  // The one entry is of the kind that is skipped as the server's own, so the index can be read
  // without a fault and still yields nothing.
  const testing::Database serverOnly = MakeDatabase({{{"00-database-alphabet"}, "abc\n"}});
  dir.Write("empty.index", serverOnly.index);
  dir.Write("empty.dict", serverOnly.text);
  WriteWordNetIn(dir, "wn");
  dir.Write("wn/data.noun", "  1 Licence line\n");
  WriteDictd(dir, "small");
  // In the last case small does give lines, yet the run still fails as a whole and leaves no
  // out.txt.
  const struct {
    std::vector<std::string> args;
    const char* told;
  } cases[] = {
      {{"empty"}, "define-convert: empty.index: gives no line: it holds no entry with a headword\n"},
      {{"wn"}, "define-convert: wn: gives no line: it holds no entry with a headword\n"},
      {{"small", "empty.index"}, "define-convert: empty.index: gives no line: it holds no entry with a headword\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-o", "out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Command(dir).Args(args).Run();
    EXPECT_TRUE(ExitedWith(result, 1)) << c.told << result.err;
    EXPECT_EQ(result.err, c.told);
    EXPECT_FALSE(fs::exists(dir.path() / "out.txt"));
  }
}

// A name without a folder that is no source here is looked for where
// Debian's packages install dictionaries, in a fixed order.
TEST(ConvertSourcesTest, LooksForABareNameWhereDebianInstallsIt) {
  TempDir dir;
  // Passed to the converter as DEFINE_CONVERT_TEST_ROOT, which goes in front of /usr/share, so the
  // dictionaries installed on the machine play no part in the result.
  const std::string root = (dir.path() / "root").string();
  fs::create_directories(dir.path() / "root/usr/share/dictd");
  fs::create_directories(dir.path() / "root/usr/share/stardict/dic");
  WriteDictd(dir, "root/usr/share/dictd/freedict-deu-eng", true);
  // The name "both" fits three places, and the dictd database of that exact name wins over the
  // freedict- one and over StarDict.
  WriteDictd(dir, "root/usr/share/dictd/both");
  WriteDictd(dir, "root/usr/share/dictd/freedict-both");
  WriteSofaStarDict(dir, "root/usr/share/stardict/dic/both");
  WriteSofaStarDict(dir, "root/usr/share/stardict/dic/XMLittre");
  WriteDictd(dir, "root/usr/share/dictd/here");
  // The one in the current folder is StarDict and the installed one dictd, so the lines show which
  // was read: the current folder goes first, whatever the format.
  WriteSofaStarDict(dir, "here");
  WriteDictd(dir, "root/usr/share/dictd/wn");
  // A folder counts as a source in the current folder too, and goes before the installed dictd
  // database wn.
  WriteWordNetIn(dir, "wn");
  const struct {
    std::string name;
    std::string found;  // empty for the current folder
    std::string lines;
  } cases[] = {
      {"deu-eng", root + "/usr/share/dictd/freedict-deu-eng.index", kConvertedKlugeAndCafe},
      {"freedict-deu-eng", root + "/usr/share/dictd/freedict-deu-eng.index", kConvertedKlugeAndCafe},
      {"both", root + "/usr/share/dictd/both.index", kConvertedKlugeAndCafe},
      {"XMLittre", root + "/usr/share/stardict/dic/XMLittre.ifo", kStarDictLines},
      {"XMLittre.ifo", root + "/usr/share/stardict/dic/XMLittre.ifo", kStarDictLines},
      {"here", "", kStarDictLines},
      {"wn", "", "00-database-info Licence line\n00-database-short WordNet 3.0\na (n.) gloss\n"},
  };
  for (const auto& c : cases) {
    const Result result = Command(dir).Env({"DEFINE_CONVERT_TEST_ROOT=" + root}).Args({"-o", "out.txt", c.name}).Run();
    EXPECT_TRUE(result.ExitedZero()) << c.name << ": " << result.err;
    EXPECT_EQ(Read(dir.path() / "out.txt"), c.lines) << c.name;
    const std::string told = "define-convert: " + c.name + ": reading " + c.found + "\n";
    // The note that tells which file is read is expected just where the search went beyond the
    // current folder.
    EXPECT_EQ(result.err.starts_with(told), !c.found.empty()) << result.err;
  }
  // Nothing is called nl, so the message lists the places in the order they are tried.
  const Result missing = Command(dir).Env({"DEFINE_CONVERT_TEST_ROOT=" + root}).Args({"-o", "out.txt", "nl"}).Run();
  EXPECT_TRUE(ExitedWith(missing, 1));
  EXPECT_EQ(missing.err, "define-convert: nl: no such source in the current folder (nl.index, nl.ifo), nor at " + root +
                             "/usr/share/dictd/nl.index, " + root + "/usr/share/dictd/freedict-nl.index or " + root +
                             "/usr/share/stardict/dic/nl.ifo\n");
  // The "./" makes this a path, so the installed freedict-deu-eng, which the bare name would find,
  // is not looked for.
  const Result path = Command(dir).Env({"DEFINE_CONVERT_TEST_ROOT=" + root}).Args({"-o", "out.txt", "./deu-eng"}).Run();
  EXPECT_EQ(path.err, "define-convert: ./deu-eng.index: cannot open: No such file or directory\n");
}

// A StarDict dictionary's text is compressed as a dictd database's is:
// beside an .ifo and no .index, it names the StarDict dictionary.
TEST(ConvertSourcesTest, TakesTheTextBesideAnIfoForTheStarDictDictionary) {
  TempDir dir;
  WriteSofaStarDict(dir, "XMLittre");
  const Result result = Command(dir).Args({"-o", "out.txt", "XMLittre.dict.dz"}).Run();
  EXPECT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(Read(dir.path() / "out.txt"), kStarDictLines);
}

// A name that two formats claim is refused until --format says which it
// is; --format holds for the sources after it, not before.
TEST(ConvertSourcesTest, FormatSaysWhatASourceIsForTheSourcesAfterIt) {
  TempDir dir;
  WriteDictd(dir, "both");
  WriteSofaStarDict(dir, "both");
  WriteSofaStarDict(dir, "sofa");
  // Under --format=dictd the ending .ifo has no meaning, so sofa.ifo is taken as a whole name and
  // .index is added to it. In the fourth case the option comes after "both", which therefore stays
  // ambiguous.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* told;
  } cases[] = {
      {{"both"},
       1,
       "",
       "define-convert: both: is both a dictd database (both.index) and a StarDict dictionary (both.ifo); give the one "
       "to read\n"},
      {{"--format", "stardict", "both"}, 0, kStarDictLines, ""},
      {{"--format=dictd", "sofa.ifo"}, 1, "", "define-convert: sofa.ifo.index: cannot open"},
      {{"both", "--format", "stardict", "sofa"}, 1, "", "define-convert: both: is both"},
      {{"--format", "dict", "both"},
       2,
       "",
       "define-convert: unknown format dict; the formats are dictd, stardict, dsl, edict, tei, wordnet, wiktionary, "
       "xdxf\n"},
      {{"both", "--format"}, 2, "", "define-convert: option --format needs a format's name\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-o", "out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Command(dir).Args(args).Run();
    EXPECT_TRUE(ExitedWith(result, c.status)) << c.args.back() << ": " << result.err;
    EXPECT_TRUE(result.err.starts_with(c.told)) << result.err;
    if (c.status == 0) {
      EXPECT_EQ(Read(dir.path() / "out.txt"), c.out);
      // Removed so that the next case starts without an output.
      fs::remove(dir.path() / "out.txt");
    }
  }
}

// A source that cannot be read is told before any source is converted,
// even after one that would fail in its conversion.
TEST(ConvertSourcesTest, ChecksEverySourceBeforeConvertingAny) {
  TempDir dir;
  dir.Write("bad.index", KlugeAndCafe().index);
  // Plain text under a compressed name: the file can be opened, so the fault would show only once
  // its conversion began.
  dir.Write("bad.dict.dz", KlugeAndCafe().text);
  WriteWordNetIn(dir, "wn");
  fs::remove(dir.path() / "wn/data.adv");
  WriteSofaStarDict(dir, "nosyn");
  // With mode 0 the file exists but cannot be opened, which gives another error than a missing
  // file.
  ASSERT_EQ(chmod((dir.path() / "nosyn.syn").c_str(), 0), 0);
  const struct {
    std::vector<std::string> args;
    const char* told;
  } cases[] = {
      {{"bad", "./misspelt"}, "define-convert: ./misspelt.index: cannot open: No such file or directory\n"},
      {{"bad", "wn"}, "define-convert: wn/data.adv: cannot open: No such file or directory\n"},
      {{"bad", "nosyn.ifo"}, "define-convert: nosyn.syn: cannot open: Permission denied\n"},
  };
  for (const auto& c : cases) {
    if (std::string(c.told).find("Permission") != std::string::npos && geteuid() == 0)
      continue;  // root reads it all the same
    std::vector<std::string> args = {"-o", "out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Command(dir).Args(args).Run();
    EXPECT_TRUE(ExitedWith(result, 1)) << c.told;
    // The comparison is exact, so a word about "bad", which comes first among the sources, would
    // fail the test.
    EXPECT_EQ(result.err, c.told);
    EXPECT_FALSE(fs::exists(dir.path() / "out.txt"));
  }
}

// As gzip will not write to a terminal: a whole dictionary is nothing to
// read on a screen.
TEST(ConvertSourcesTest, RefusesATerminalAsStandardOutput) {
  TempDir dir;
  WriteDictd(dir, "small");
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  // The other side of the pair can be opened only after grantpt() and unlockpt() have both been
  // called on this one.
  ASSERT_EQ(unlockpt(terminal), 0);
  // ptsname() returns a buffer of its own that a later call may overwrite, so the name is copied.
  const std::string side = ptsname(terminal);
  const auto onTerminal = [&side] {
    const int fd = open(side.c_str(), O_RDWR | O_NOCTTY);
    dup2(fd, STDOUT_FILENO);
  };
  // "-" means standard output, so it is refused just as leaving -o out is.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"small"}, {"-o", "-", "small"}}) {
    const Result result = Command(dir).Args(args).Before(onTerminal).Run();
    EXPECT_TRUE(ExitedWith(result, 2)) << result.err;
    EXPECT_EQ(result.err,
              "define-convert: standard output is a terminal; give -o FILE, or redirect it to a file or a pipe\n");
  }
  // The terminal is still standard output, but the lines go to a file; only where the dictionary
  // itself would go matters. Help is meant for a screen and may go there.
  const Result file = Command(dir).Args({"-o", "out.txt", "small"}).Before(onTerminal).Run();
  EXPECT_TRUE(file.ExitedZero()) << file.err;
  EXPECT_EQ(Read(dir.path() / "out.txt"), kConvertedKlugeAndCafe);
  const Result help = Command(dir).Args({"--help"}).Before(onTerminal).Run();
  EXPECT_TRUE(help.ExitedZero()) << help.err;
  // Closed after the last run, because the other side can no longer be opened once this one is
  // gone.
  close(terminal);
}

}  // namespace
}  // namespace define::convert
