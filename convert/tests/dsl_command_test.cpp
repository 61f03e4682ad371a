// The DSL source through the command: a dictionary as Lingvo writes it
// (UTF-16LE with a byte order mark, tab-indented bodies, CRLF line ends),
// plain, compressed, and told by its first bytes alone.

#include <gtest/gtest.h>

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

// Text of the Basic Multilingual Plane as UTF-16LE, which is all the
// dictionary below has.
std::string Utf16Le(std::string_view text) {
  // The byte order mark, FF FE, comes first. The file written without an extension depends on it,
  // since only its opening bytes can tell what it is.
  std::string out = "\xFF\xFE";
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto unit = static_cast<unsigned char>(text[i]);
    unsigned point = unit;
    // The lead byte gives the length of the sequence, so the larger bound is tested first. The
    // dash E2 80 94 gives 0x2000 | 0 | 0x14 = 0x2014, and i skips its two continuation bytes. A
    // four-byte sequence would be misread here, and input cut short would be read past its end.
    if (unit >= 0xE0) {
      point = ((unit & 0x0FU) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3FU) << 6) |
              (static_cast<unsigned char>(text[i + 2]) & 0x3FU);
      i += 2;
    } else if (unit >= 0xC0) {
      // The increment consumes the continuation byte: D0 BF gives (0x10 << 6) | 0x3F = 0x43F, the
      // letter п.
      point = ((unit & 0x1FU) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3FU);
    }
    // Low byte first, so 0x43F is written as 3F 04.
    out.push_back(static_cast<char>(point & 0xFFU));
    out.push_back(static_cast<char>(point >> 8));
  }
  return out;
}

// Four cards, the third with two headword lines over one body. The headwords cover an optional
// letter in parentheses and unsorted parts in braces.
constexpr std::string_view kDslDictionary =
    "#NAME\t\"Small English-Russian\"\r\n"
    "#INDEX_LANGUAGE\t\"English\"\r\n"
    "#CONTENTS_LANGUAGE\t\"Russian\"\r\n"
    "#ICON_FILE\t\"small.bmp\"\r\n"
    "\r\n"
    "abandon\r\n"
    "\t[m1][p]v[/p] [trn]покидать, оставлять[/trn] [s]abandon.wav[/s]\r\n"
    "\t[m2][*][ex][lang id=1033]to ~ ship[/lang] — покинуть корабль[/ex][/*]\r\n"
    "\t[m1][com](см. тж.[/com] <<abandonment>>[com])[/com]\r\n"
    "\r\n"
    "colo(u)r\r\n"
    "\t[m1]1) [trn]цвет[/trn]\r\n"
    "\t[m1]2) [p]pl[/p] [trn]флаг[/trn] [ref]flag[/ref]\r\n"
    "\r\n"
    "{to }look after\r\n"
    "look after {smb.}\r\n"
    "\t[m1][trn]заботиться[/trn] \\[[i]разг.[/i]\\]\r\n"
    "\r\n"
    "go\r\n"
    "\t[m1][c darkgreen]идти[/c]; [m2][ex]~ on[/ex] — продолжать\r\n";

// Rows are in headword order, not card order. The optional letter yields both color and colour,
// while the two "look after" lines merge into one row without their braced parts. A tilde becomes
// the headword.
constexpr std::string_view kDslLines =
    "00-database-info Index language: English | Contents language: Russian\n"
    "00-database-short Small English-Russian\n"
    "abandon v покидать, оставлять | to abandon ship — покинуть корабль | (см. тж. abandonment)\n"
    "color 1) цвет | 2) pl флаг flag\n"
    "colour 1) цвет | 2) pl флаг flag\n"
    "go идти; | go on — продолжать\n"
    "look_after заботиться [разг.]\n";

TEST(DslCommandTest, ConvertsADictionaryAsLingvoWritesIt) {
  const TempDir dir;
  const std::string file = Utf16Le(kDslDictionary);
  dir.Write("small.dsl", file);
  // Chunks of 100 bytes cut the text mid-line, so reading must carry on across chunk boundaries.
  dir.Write("packed.dsl.dz", Dictzip(file, 100));
  dir.Write("lingvo-export", file);
  for (const char* name : {"small.dsl", "packed.dsl.dz", "lingvo-export"}) {
    // Every run writes the same out.txt, so success is asserted before reading: a failed run could
    // leave the previous text there.
    const Result result = Command(dir).Args({"-o", "out.txt", name}).Run();
    ASSERT_TRUE(result.ExitedZero()) << name << ": " << result.err;
    EXPECT_EQ(Read(dir.path() / "out.txt"), kDslLines) << name;
    EXPECT_NE(result.err.find("(4 cards, "), std::string::npos) << result.err;
    // The one counted is abandon.wav; the bitmap named by #ICON_FILE is not.
    EXPECT_NE(result.err.find("1 sounds, pictures and videos left out"), std::string::npos) << result.err;
  }
}

TEST(DslCommandTest, LabelsItsLinesByTheFileName) {
  const TempDir dir;
  dir.Write("En-Ru.dsl.dz", Dictzip("#NAME \"a\"\nword\n\ttext\n", 100));
  // The upper-case extension must be recognised too, and dropped from the label just as .dsl.dz
  // is.
  dir.Write("de.DSL", "#NAME \"b\"\nword\n\tText\n");
  const Result result = Command(dir).Args({"En-Ru.dsl.dz", "de.DSL"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(result.out, "00-database-short [En-Ru] a\n00-database-short [de] b\nword [En-Ru] text\nword [de] Text\n");
}

TEST(DslCommandTest, ReadsAFileOfAnotherNameWhenTold) {
  const TempDir dir;
  // No #NAME first: only --format tells it.
  dir.Write("words.txt", "#INDEX_LANGUAGE \"English\"\nword\n\ttext\n");
  // Without this refusal, the success below would not show that --format made the difference.
  const Result refused = Command(dir).Args({"words.txt"}).Run();
  EXPECT_FALSE(refused.ExitedZero());
  const Result result = Command(dir).Args({"--format", "dsl", "words.txt"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(result.out, "00-database-info Index language: English\nword text\n");
}

}  // namespace
}  // namespace define::convert
