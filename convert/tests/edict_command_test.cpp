// EDICT and CC-CEDICT files given to the command: known by their names or
// their first line, merged and labelled like any other source.

#include <gtest/gtest.h>

#include <string>

#include "command.hpp"
#include "files.hpp"

namespace define::convert {
namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Read;

// `　？？？ /EDICT/Created: 2021/` and `辞書 [じしょ] /(n) dictionary/(P)/` in
// EUC-JP.
constexpr std::string_view kEucJpEdict =
    "\xA1\xA1\xA1\xA9\xA1\xA9\xA1\xA9 /EDICT/Created: 2021/\n"
    "\xBC\xAD\xBD\xF1 [\xA4\xB8\xA4\xB7\xA4\xE7] /(n) dictionary/(P)/\n";

TEST(EdictCommandTest, ConvertsEachKindKnownByNameOrFirstLineMergedAndLabelled) {
  const TempDir dir;
  dir.Write("edict", kEucJpEdict);
  dir.Write("mini.u8", "# CC-CEDICT\n中國 中国 [Zhong1 guo2] /China/\n");
  // Neither name says what it is; the first line does.
  dir.Write("words.txt", "　？？？ [？？？] /EDICT2/\n日本;大和 [にほん;やまと] /(n) Japan/EntL1582710X/\n");
  const Result result = Command(dir).Args({"-o", "out.txt", "edict", "mini.u8", "words.txt"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(Read(dir.path() / "out.txt"),
            "00-database-info [edict] EDICT | Created: 2021\n"
            "00-database-info [mini] CC-CEDICT\n"
            "00-database-info [words.txt] EDICT2\n"
            "00-database-short [edict] EDICT\n"
            "00-database-short [mini] CC-CEDICT\n"
            "00-database-short [words.txt] EDICT2\n"
            "zhong1guo2 [mini] 中國 中国 [Zhong1 guo2] China\n"
            "zhongguo [mini] 中國 中国 [Zhong1 guo2] China\n"
            "じしょ [edict] 辞書 [じしょ] (n) dictionary; (P)\n"
            "にほん [words.txt] 日本; 大和 [にほん; やまと] (n) Japan\n"
            "やまと [words.txt] 日本; 大和 [にほん; やまと] (n) Japan\n"
            "中国 [mini] 中國 中国 [Zhong1 guo2] China\n"
            "中國 [mini] 中國 中国 [Zhong1 guo2] China\n"
            "大和 [words.txt] 日本; 大和 [にほん; やまと] (n) Japan\n"
            "日本 [words.txt] 日本; 大和 [にほん; やまと] (n) Japan\n"
            "辞書 [edict] [じしょ] (n) dictionary; (P)\n");
  EXPECT_NE(result.err.find("(1 entries in EUC-JP, "), std::string::npos) << result.err;
}

TEST(EdictCommandTest, AFileThatIsNoneOfTheFormatsIsRefusedUnlessItsFormatIsGiven) {
  const TempDir dir;
  dir.Write("words.txt", "辞書 [じしょ] /(n) dictionary/\n");
  const Result result = Command(dir).Args({"-o", "out.txt", "words.txt"}).Run();
  EXPECT_FALSE(result.ExitedZero());
  EXPECT_NE(result.err.find("an EDICT or CC-CEDICT file"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
  // Named by --format, it is read as one, and named by its kind.
  const Result given = Command(dir).Args({"-o", "out.txt", "--format", "edict", "words.txt"}).Run();
  ASSERT_TRUE(given.ExitedZero()) << given.err;
  EXPECT_EQ(Read(dir.path() / "out.txt"),
            "00-database-short EDICT dictionary\n"
            "じしょ 辞書 [じしょ] (n) dictionary\n"
            "辞書 [じしょ] (n) dictionary\n");
}

}  // namespace
}  // namespace define::convert
