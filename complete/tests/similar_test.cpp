/*
 * Checks the loose key on pairs of words, then the listing built on it over small texts held in
 * memory. The listing tests go through one helper, which also checks how the reading ended, so
 * they state both the headwords and the end they expect.
 */
#include "similar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collecting_sink.hpp"
#include "fake_source.hpp"
#include "loose_fold.hpp"

namespace define {
namespace {

struct LooseCase {
  std::string_view word;
  std::string_view headword;
  bool similar;
};

TEST(LooseKeyTest, IgnoresCaseMarksPunctuationSpacesAndSharpS) {
  const std::vector<LooseCase> cases = {
      {"strasse",
       "Stra\xC3\x9F"
       "e",
       true},
      {"STRASSE",
       "stra\xE1\xBA\x9E"
       "e",
       true},
      {"stra\xC3\x9F"
       "e",
       "STRASSE", true},
      {"strase",
       "Stra\xC3\x9F"
       "e",
       false},
      {"na\xC3\xAF"
       "ve",
       "naive", true},
      {"naive", "nai\xCC\x88ve", true},
      {"cafe", "caf\xC3\xA9", true},
      {"caf\xC3\xA9", "CAFE", true},
      {"lawyers'_fees", "lawyers\xE2\x80\x99_fees", true},
      {"lawyers' fees", "lawyers\xE2\x80\x99_fees", true},
      {"abatjour", "abat-jour", true},
      {"abatjour", "abat-jours", false},
      {"abatjours", "abat-jour", false},
      {"\xCE\xB8\xCE\xB1\xCE\xBB\xCE\xB1\xCF\x83\xCF\x83\xCE\xB1",
       "\xCE\x98\xCE\x86\xCE\x9B\xCE\x91\xCE\xA3\xCE\xA3\xCE\x91", true},
      // The Ångström sign is A with a ring, so it is a.
      {"\xE2\x84\xAB", "a", true},
      // Digits and symbols count.
      {"24/7", "247", true},
      {"3+d", "3d", false},
      {"apple", "apples", false},
      {"apples", "apple", false},
      {"", "apple", false},
      {"apple", "", false},
      {"\xFF", "\xEF\xBF\xBD", true},
  };
  for (const LooseCase& c : cases) {
    EXPECT_EQ(HasLooseKey(c.headword, LooseKey(c.word)), c.similar)
        << '"' << c.word << "\" and \"" << c.headword << '"';
  }
  EXPECT_TRUE(LooseKey("-'_ \xE2\x80\x99").empty());
}

std::vector<std::string> Similar(std::string_view word, const std::string& text, std::size_t most = kMostSimilar,
                                 ReadEnd expectedEnd = ReadEnd::kEndOfFile) {
  // Reads of 7 bytes make lines straddle them: the 15 bytes of `Straße street` and its newline
  // take three.
  testing::FakeSource source(text, [] { return std::size_t{7}; });
  testing::CollectingSink out;
  EXPECT_EQ(ListSimilar(word, source, out, most), expectedEnd);
  return out.lines;
}

TEST(ListSimilarTest, EachHeadwordOnceInFileOrder) {
  const std::string sharp =
      "Stra\xC3\x9F"
      "e";
  // Of these eight lines six are listed: `strass` lacks the final e, and the second line of sharp
  // repeats its bytes. Spellings that differ only in case or marks stay apart.
  const std::string text = sharp + " street\nstrass x\nSTRASSE again\n" + sharp +
                           " road\nstrasse\r\nstra-sse y\n'strasse' z\nstrasse\xCC\x81 w\n";
  EXPECT_EQ(Similar("strasse", text),
            (std::vector<std::string>{sharp, "STRASSE", "strasse", "stra-sse", "'strasse'", "strasse\xCC\x81"}));
  // `--` has an empty key, so the listing returns before it reads; `lane` is sought to the end of
  // the file.
  EXPECT_TRUE(Similar("--", text, kMostSimilar, ReadEnd::kNotYet).empty());
  EXPECT_TRUE(Similar("lane", text).empty());
}

TEST(ListSimilarTest, StopsAtTheMost) {
  std::string text;
  for (int i = 0; i < 30; ++i) {
    // The headword of round i has i hyphens, so all 30 differ in bytes but share the key ab; the
    // tenth, at i = 9, has nine.
    text += "a" + std::string(static_cast<std::size_t>(i), '-') + "b x\n";
  }
  const std::vector<std::string> got = Similar("ab", text, kMostSimilar, ReadEnd::kNotYet);
  ASSERT_EQ(got.size(), kMostSimilar);
  EXPECT_EQ(got.front(), "ab");
  EXPECT_EQ(got.back(), "a---------b");
  // One more than there are, so the end of the file is reached.
  EXPECT_EQ(Similar("ab", text, 31).size(), 30U);
}

TEST(ListSimilarTest, ReadingEndsAsTheLookupsDoes) {
  // The long line stops the reading, so the `ant` after it is not listed.
  EXPECT_EQ(Similar("ant", "Ant\n" + std::string(kLineBufferSize, 'a') + "\nant\n", kMostSimilar, ReadEnd::kTooLong),
            std::vector<std::string>{"Ant"});
}

}  // namespace
}  // namespace define
