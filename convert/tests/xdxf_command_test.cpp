// The XDXF source through the command: a dictionary plain, compressed and
// told by its first bytes alone, looked up with the lookup; and hostile
// files, refused with the name of the file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"

namespace define::convert {
namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Dictzip;
using testing::Read;

// The first article has two headwords through its <opt> and the second has two <k>, so two
// articles give four headwords, and the single <rref> is the one resource left out. The comment
// ahead of <xdxf> has to be passed over when the file is told by its first bytes.
constexpr std::string_view kXdxfDictionary =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- exported -->\n"
    "<xdxf lang_from=\"ENG\" lang_to=\"DEU\" format=\"logical\" revision=\"033\">\n"
    "<meta_info><title>Small English-German</title><description>Two words.</description></meta_info>\n"
    "<lexicon>\n"
    "<ar><k>colo<opt>u</opt>r</k><def><gr>n</gr><def>Farbe</def><def>Flagge <kref>flag</kref></def></def></ar>\n"
    "<ar><k>go</k><k>went</k><def><ex><ex_orig>go on</ex_orig><ex_tran>weitermachen</ex_tran></ex>"
    "<rref>go.wav</rref></def></ar>\n"
    "</lexicon>\n"
    "</xdxf>\n";

// Sorted, not in the file's order. Each headword has its own full copy of the article's text. The
// nested <def> elements are parted by " | ", while <kref> stays within the run of text.
constexpr std::string_view kXdxfLines =
    "00-database-info Two words. | Index language: ENG | Contents language: DEU\n"
    "00-database-short Small English-German\n"
    "color n | Farbe | Flagge flag\n"
    "colour n | Farbe | Flagge flag\n"
    "go go on weitermachen\n"
    "went go on weitermachen\n";

// export.xml has no XDXF suffix, so only its content can tell what it is. The runs share out.txt,
// so each one after the first has to replace an existing file.
TEST(XdxfCommandTest, ConvertsADictionaryPlainCompressedOrToldByItsFirstBytes) {
  const TempDir dir;
  dir.Write("small.xdxf", kXdxfDictionary);
  dir.Write("packed.xdxf.dz", Dictzip(kXdxfDictionary, 100));
  dir.Write("gzipped.XDXF.gz", Dictzip(kXdxfDictionary, 1 << 16));
  dir.Write("export.xml", kXdxfDictionary);
  for (const char* name : {"small.xdxf", "packed.xdxf.dz", "gzipped.XDXF.gz", "export.xml"}) {
    const Result result = Command(dir).Args({"-o", "out.txt", name}).Run();
    ASSERT_TRUE(result.ExitedZero()) << name << ": " << result.err;
    EXPECT_EQ(Read(dir.path() / "out.txt"), kXdxfLines) << name;
    EXPECT_NE(result.err.find("(2 articles, logical, 4 headwords, "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("1 sounds and pictures left out"), std::string::npos) << result.err;
  }
}

TEST(XdxfCommandTest, ConvertsForTheLookup) {
  const TempDir dir;
  dir.Write("small.xdxf", kXdxfDictionary);
  const Result converted = Command(dir).Args({"-o", "dictionary.txt", "small.xdxf"}).Run();
  ASSERT_TRUE(converted.ExitedZero()) << converted.err;
  const Result found = Command(dir).Binary(DEFINE_LOOKUP_BINARY).Args({"colour"}).Run();
  ASSERT_TRUE(found.ExitedZero()) << found.err;
  EXPECT_EQ(found.out, "colour n | Farbe | Flagge flag\n");
  // WENT finds the headword "went", and the line is printed as the dictionary has it.
  const Result went = Command(dir).Binary(DEFINE_LOOKUP_BINARY).Args({"WENT"}).Run();
  EXPECT_EQ(went.out, "went go on weitermachen\n");
}

// With two inputs each line carries a label: the file's name without .xdxf or .xdxf.dz, its case
// kept. Single inputs, as in the other tests, get none. Without -o the lines go to standard
// output.
TEST(XdxfCommandTest, LabelsItsLinesByTheFileName) {
  const TempDir dir;
  dir.Write("En-De.xdxf.dz", Dictzip("<xdxf><ar><k>word</k>text</ar></xdxf>", 100));
  dir.Write("fr.xdxf", "<xdxf><ar><k>word</k>texte</ar></xdxf>");
  const Result result = Command(dir).Args({"En-De.xdxf.dz", "fr.xdxf"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(result.out, "word [En-De] text\nword [fr] texte\n");
}

TEST(XdxfCommandTest, ReadsAFileOfAnotherNameWhenTold) {
  const TempDir dir;
  // Its root element comes past the bytes looked at.
  dir.Write("words.xml", "<!--" + std::string(5000, ' ') + "--><xdxf><ar><k>word</k>text</ar></xdxf>");
  // Neither the name nor the first bytes tell the format here, so the file is refused until
  // --format names it.
  const Result refused = Command(dir).Args({"words.xml"}).Run();
  EXPECT_FALSE(refused.ExitedZero());
  const Result result = Command(dir).Args({"--format", "xdxf", "words.xml"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(result.out, "word text\n");
}

// The <i> elements are never closed, so the depth has to be noticed while reading, before the
// missing end tags could become the error. <xdxf> and <ar> are open as well: a depth of 300 makes
// 302 levels against the bound of 256.
std::string Nested(std::size_t depth) {
  std::string text = "<xdxf><ar><k>a</k>";
  for (std::size_t i = 0; i < depth; ++i)
    text += "<i>";
  return text;
}

// About 600 bytes that would expand to 2 GB: l1 is ten times l0, l2 ten times l1, and so on, until
// l9 stands for 10^9 copies of "ha".
std::string BillionLaughs() {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE xdxf [\n<!ENTITY l0 \"ha\">\n";
  for (int i = 1; i < 10; ++i) {
    text += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j)
      text += "&l" + std::to_string(i - 1) + ";";
    text += "\">\n";
  }
  return text + "]>\n<xdxf><ar><k>a</k>&l9;</ar></xdxf>\n";
}

TEST(XdxfCommandTest, RefusesAHostileFileNamingIt) {
  // The expected text is only the start of the message after the program's name. The first case
  // ends inside the word "Flagge", after the information entries were already read. Columns count
  // from one: 16 bytes stand before the \xE9 of latin1.xdxf, and 68 before the &x; of
  // external.xdxf.
  const struct {
    std::string name;
    std::string file;
    std::string_view told;
  } cases[] = {
      {"cut.xdxf", std::string(kXdxfDictionary.substr(0, 300)), "cut.xdxf: line "},
      {"cp1251.xdxf", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><xdxf/>", "cp1251.xdxf: line 1, column "},
      {"latin1.xdxf", "<xdxf><ar><k>caf\xE9</k>x</ar></xdxf>", "latin1.xdxf: line 1, column 17: not well-formed"},
      {"deep.xdxf", Nested(300), "deep.xdxf: elements are nested deeper than 256"},
      {"laughs.xdxf", BillionLaughs(), "laughs.xdxf: line "},
      {"external.xdxf", "<!DOCTYPE xdxf [<!ENTITY x SYSTEM \"/etc/passwd\">]><xdxf><ar><k>a</k>&x;</ar></xdxf>",
       "external.xdxf: line 1, column 69: a reference to the external entity \"/etc/passwd\", which is never read"},
      {"root.xdxf", "<html/>", "root.xdxf: the root element is <html>"},
      {"bomb.xdxf.gz", Dictzip(std::string(1000, 'x'), 100).substr(0, 30), "bomb.xdxf.gz: "},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    dir.Write(c.name, c.file);
    const Result result = Command(dir).Args({"-o", "out.txt", c.name}).Run();
    // WEXITSTATUS has a meaning only if the process ended by itself, so WIFEXITED is asked first;
    // an end by a signal fails the test too.
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 1) << c.name << ": " << result.err;
    EXPECT_TRUE(result.err.starts_with("define-convert: " + std::string(c.told))) << result.err;
    // The cases share one directory, so a file left by an earlier case, even a partial one, would
    // show up here as well.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt")) << c.name;
  }
}

// A single article of 200000 elements and about 1.1 MB of text, which has to be split over several
// lines. The output must still begin with the article's first words in their order.
TEST(XdxfCommandTest, ConvertsAHugeArticle) {
  const TempDir dir;
  std::string file = "<xdxf><ar><k>huge</k>";
  for (int i = 0; i < 100000; ++i)
    file += "<b>word</b> <kref>" + std::to_string(i) + "</kref> ";
  file += "</ar></xdxf>";
  dir.Write("huge.xdxf", file);
  const Result result = Command(dir).Args({"-o", "out.txt", "huge.xdxf"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_NE(result.err.find("lines split for length"), std::string::npos);
  const std::string out = Read(dir.path() / "out.txt");
  EXPECT_TRUE(out.starts_with("huge word 0 word 1 word 2 ")) << out.substr(0, 100);
}

}  // namespace
}  // namespace define::convert
