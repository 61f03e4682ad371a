#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "collecting_sink.hpp"
#include "fake_source.hpp"
#include "headwords.hpp"
#include "line_reader.hpp"
#include "line_starts.hpp"
#include "prefix.hpp"

namespace define {
namespace {

struct PrefixCase {
  std::string_view headword;
  std::string_view prefix;
  bool begins;
};

TEST(BeginsWithTest, FoldsAsTheLookupDoes) {
  const std::vector<PrefixCase> cases = {
      {"apple", "APP", true},
      {"apple", "apple", true},
      {"apple", "apples", false},
      {"apple", "", true},
      {"", "a", false},
      {"", "\xC3\xA9", false},
      {"apple", "b", false},
      {"M\xC3\xBCnchen", "M\xC3\x9CNCH", true},
      {"\xCE\xB8\xCE\xAC\xCE\xBB\xCE\xB1\xCF\x83\xCF\x83\xCE\xB1", "\xCE\x98\xCE\x86\xCE\x9B", true},
      {"\xCF\x82", "\xCE\xA3", true},
      // The Kelvin sign and k: one byte of ASCII against three that are not.
      {"\xE2\x84\xAA"
       "elvin",
       "k", true},
      {"kelvin", "\xE2\x84\xAA", true},
      {"stra\xC3\x9F"
       "e",
       "STRASS", false},
      {"\xC3\x89ire", "\xC3\xA9", true},
      {"\xC3\xA9"
       "clair",
       "e", false},
      {"e\xCC\x81"
       "clair",
       "\xC3\xA9", false},
      // A byte that begins no character is one U+FFFD, as in the lookup.
      {"\xFF"
       "abc",
       "\xEF\xBF\xBD"
       "A",
       true},
      {"\xFF"
       "abc",
       "\xFF\xFF", false},
  };
  for (const PrefixCase& c : cases) {
    EXPECT_EQ(BeginsWith(c.headword, c.prefix), c.begins) << '"' << c.headword << "\" and \"" << c.prefix << '"';
  }
}

// What every path of this processor lists, when all list the same.
std::vector<std::string> Listed(std::string_view prefix, const std::string& text, std::size_t readSize = 65536,
                                ReadEnd expectedEnd = ReadEnd::kEndOfFile) {
  std::vector<std::string> first;
  for (const StartPath path : RunnableStartPaths()) {
    testing::FakeSource source(text, [readSize] { return readSize; });
    testing::CollectingSink out;
    EXPECT_EQ(ListHeadwords(prefix, source, out, path), expectedEnd);
    if (path == RunnableStartPaths().front()) {
      first = out.lines;
    }
    EXPECT_EQ(out.lines, first) << "path " << static_cast<int>(path);
  }
  return first;
}

TEST(ListHeadwordsTest, EachOnceByItsBytesInFileOrder) {
  const std::string text = "Apple a company\napple a fruit\nbanana b\nApple again\napplesauce\r\nAPPLE x\n";
  const std::vector<std::string> expected = {"Apple", "apple", "applesauce", "APPLE"};
  for (const std::size_t readSize : {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
    EXPECT_EQ(Listed("app", text, readSize), expected) << "reads of " << readSize;
  }
}

// Long enough for the vector paths to test whole windows, with matches in
// several cases and scripts among lines that begin like them.
// Long enough for the vector paths to test whole windows, with matches in
// several cases and scripts among lines that begin like them. The lines
// that the candidates give are those that a test of every line gives.
TEST(ListHeadwordsTest, FindsTheLinesOfEveryFormOfTheFirstCharacter) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text += "Mutter x\nm\xC3\xBC x\n\xCE\xB8\xCE\xB5 x\n\xFF\xFE y\n";
  }
  text += "M\xC3\xBCnchen a\nM\xC3\x9CNCHEN b\n\xCE\xB8\xCE\xAC\xCE\xBB\xCE\xB1\xCF\x83\xCF\x83\xCE\xB1 c\n";
  text +=
      "\xE2\x84\xAA"
      "elvin d\nkelvin e\nstra\xC3\x9F"
      "e f\n\xC5\xBFtrasse g\n";
  const struct {
    std::string_view prefix;
    std::vector<std::string> words;
  } cases[] = {
      {"M\xC3\x9CNCH", {"M\xC3\xBCnchen", "M\xC3\x9CNCHEN"}},
      {"\xCE\x98\xCE\x86\xCE\x9B", {"\xCE\xB8\xCE\xAC\xCE\xBB\xCE\xB1\xCF\x83\xCF\x83\xCE\xB1"}},
      {"KEL",
       {"\xE2\x84\xAA"
        "elvin",
        "kelvin"}},
      {"STRA",
       {"stra\xC3\x9F"
        "e",
        "\xC5\xBFtrasse"}},
      {"\xEF\xBF\xBD", {"\xFF\xFE"}},
      {"mu", {"Mutter"}},
  };
  const std::vector<std::string> all = Listed("", text);
  for (const auto& c : cases) {
    EXPECT_EQ(Listed(c.prefix, text), c.words) << c.prefix;
    std::vector<std::string> model;
    std::copy_if(all.begin(), all.end(), std::back_inserter(model),
                 [&c](const std::string& word) { return BeginsWith(word, c.prefix); });
    EXPECT_EQ(model, c.words) << c.prefix;
  }
}

TEST(ListHeadwordsTest, HeadwordEndsAtTheFirstSpaceOrTheLineEnd) {
  EXPECT_EQ(Listed("", " a line with no headword\n\nice\tcold x\nlast\r\n"),
            (std::vector<std::string>{"ice\tcold", "last"}));
}

TEST(ListHeadwordsTest, ReadingEndsAsTheLookupsDoes) {
  EXPECT_EQ(Listed("a", "apple\n" + std::string(kLineBufferSize, 'a') + "\nant\n", 65536, ReadEnd::kTooLong),
            std::vector<std::string>{"apple"});
  testing::FakeSource failing(
      "apple\nant\n", [] { return std::size_t{6}; }, 6);
  testing::CollectingSink out;
  EXPECT_EQ(ListHeadwords("a", failing, out), ReadEnd::kFailure);
  EXPECT_EQ(out.lines, std::vector<std::string>{"apple"});
}

}  // namespace
}  // namespace define
