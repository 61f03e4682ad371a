// TEI dictionaries given to the command: known by their names or their
// first bytes, read compressed or not, merged and labelled like any other
// source; a document the reader refuses fails the command, naming the
// file, and leaves no output.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "command.hpp"
#include "files.hpp"

namespace define::convert {
namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Read;

constexpr std::string_view kLatin =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\">\n"
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt><title>Latin - German</title>"
    "</titleStmt><editionStmt><edition>1.0</edition></editionStmt><publicationStmt><availability><p>GPL</p>"
    "</availability></publicationStmt></fileDesc></teiHeader><text><body>\n"
    "<entry><form><orth>bonus</orth><form type=\"infl\"><orth>bona</orth><gramGrp><gen>f</gen></gramGrp></form>"
    "</form><gramGrp><pos>adj</pos></gramGrp><sense n=\"1\"><cit type=\"trans\"><quote>gut</quote></cit></sense>"
    "<sense n=\"2\"><cit type=\"trans\"><quote>tüchtig</quote></cit></sense></entry>\n"
    "</body></text></TEI>\n";

// With no XML declaration, namespace or header, this also covers the fallbacks: the source gets
// the short name "TEI dictionary" and no information line of title, edition and availability.
constexpr std::string_view kEnglish =
    "<TEI><text><body><entry><form><orth>good</orth><pron>gʊd</pron></form>"
    "<sense><cit type=\"trans\"><quote>bonus</quote></cit></sense></entry></body></text></TEI>";

// The ASSERT macros return from the function they stand in, which must therefore return void. A
// failure here is recorded against the test, but the calling test goes on running.
void WriteGzip(const std::filesystem::path& path, std::string_view bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
  // gzclose writes out what zlib still holds, so an error in writing may show only here.
  ASSERT_EQ(gzclose(file), Z_OK);
}

TEST(TeiCommandTest, ConvertsEachKnownByNameOrFirstBytesCompressedOrNotMergedAndLabelled) {
  const TempDir dir;
  dir.Write("lat-deu.tei", kLatin);
  WriteGzip(dir.path() / "eng-lat.tei.gz", kEnglish);
  // Its name says nothing; its first bytes do.
  dir.Write("words.xml", kEnglish);
  // With several sources each line is labelled by its file's name. The endings .tei and .tei.gz
  // are dropped, while words.xml, recognised by its content, keeps its whole name.
  const Result result = Command(dir).Args({"-o", "out.txt", "lat-deu.tei", "eng-lat.tei.gz", "words.xml"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  // Lines are ordered by headword, and those of one headword keep the order of the arguments:
  // lat-deu comes before eng-lat among the short names, though the alphabet would put it after.
  EXPECT_EQ(Read(dir.path() / "out.txt"),
            "00-database-info [lat-deu] Latin - German | Edition: 1.0 | Availability: GPL\n"
            "00-database-short [lat-deu] Latin - German ver. 1.0\n"
            "00-database-short [eng-lat] TEI dictionary\n"
            "00-database-short [words.xml] TEI dictionary\n"
            "bona [lat-deu] bonus (bona <f>) <adj> | 1. gut | 2. tüchtig\n"
            "bonus [lat-deu] (bona <f>) <adj> | 1. gut | 2. tüchtig\n"
            "good [eng-lat] /gʊd/ bonus\n"
            "good [words.xml] /gʊd/ bonus\n");
  // These are the counts of lat-deu.tei alone; added up over the three sources they would be 3
  // entries and 4 senses.
  EXPECT_NE(result.err.find("(1 entries, 2 senses, 2 translations, 0 examples, "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("licence is in the TEI header of"), std::string::npos) << result.err;
}

TEST(TeiCommandTest, AFileOfAnotherNameIsReadAsTeiWhenItsFormatIsGiven) {
  const TempDir dir;
  // A comment longer than the bytes looked at hides its root.
  dir.Write("words.txt", "<!--" + std::string(8192, ' ') + "-->" + std::string(kEnglish));
  const Result result = Command(dir).Args({"-o", "out.txt", "words.txt"}).Run();
  EXPECT_FALSE(result.ExitedZero());
  EXPECT_NE(result.err.find("a TEI dictionary"), std::string::npos) << result.err;
  // Naming the format makes the same file readable although neither its name nor its first bytes
  // tell what it is. As the only source, its lines carry no label.
  const Result given = Command(dir).Args({"-o", "out.txt", "--format", "tei", "words.txt"}).Run();
  ASSERT_TRUE(given.ExitedZero()) << given.err;
  EXPECT_EQ(Read(dir.path() / "out.txt"), "00-database-short TEI dictionary\ngood /gʊd/ bonus\n");
}

TEST(TeiCommandTest, ADocumentTheReaderRefusesFailsNamingTheFile) {
  // Each entity from l1 to l9 is ten references to the one before, so &l9; stands for 10^9 copies
  // of "lol", about 3 GB from a document of less than a kilobyte.
  std::string laughs = "<!DOCTYPE TEI [<!ENTITY l0 \"lol\">";
  for (int i = 1; i < 10; ++i) {
    laughs.append("<!ENTITY l" + std::to_string(i) + " \"");
    for (int j = 0; j < 10; ++j)
      laughs.append("&l" + std::to_string(i - 1) + ";");
    laughs.append("\">");
  }
  laughs.append(
      "]><TEI><text><body><entry><form><orth>a</orth></form><sense><def>&l9;</def></sense></entry>"
      "</body></text></TEI>");
  // The senses are never closed. TEI, text, body and entry make four levels and the senses 300
  // more, so the limit of 256 must stop the reader before it meets the missing end tags.
  std::string deep = "<TEI><text><body><entry><form><orth>a</orth></form>";
  for (int i = 0; i < 300; ++i)
    deep.append("<sense>");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(kLatin.substr(0, kLatin.find("</body>"))), "line 5, column"},
      {"<TEI><text><body><entry><form><orth>\xE9t\xE9</orth></form></entry></body></text></TEI>", "not well-formed"},
      {deep, "nested deeper than 256"},
      {"<TEI><text><body><entry><form><orth>a</orth></form><sense><def>" + std::string(std::size_t{5} << 20, 'x') +
           "</def></sense></entry></body></text></TEI>",
       "is longer than"},
      {laughs, "amplification"},
  };
  for (const auto& [bytes, what] : cases) {
    // A new directory for each case, so that an out.txt found at the end can only come from this
    // run.
    const TempDir dir;
    dir.Write("bad.tei", bytes);
    const Result result = Command(dir).Args({"-o", "out.txt", "bad.tei"}).Run();
    // The status is the raw one from wait. Asking for a normal exit with code 1 tells a reported
    // failure from a crash by a signal, which would also not be zero.
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 1) << result.err;
    EXPECT_NE(result.err.find("bad.tei"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(what), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
  }
}

}  // namespace
}  // namespace define::convert
