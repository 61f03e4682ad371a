// The bound on what one source may make of its text: 16 times the text,
// and an allowance more (a gigabyte, given smaller here), whether the
// lines come from many keys of one dictd entry, many synonyms of one
// StarDict entry (in stardict_test.cpp) or many words of one WordNet
// synset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "dictd_fixture.hpp"
#include "growth_budget.hpp"
#include "wordnet.hpp"

namespace define::convert {
namespace {

// One entry of 1006 bytes under `count` keys, none of which its first line
// spells: each key's line holds the whole text.
testing::Database ManyKeys(int count) {
  testing::Body body{{}, "head\n" + std::string(1000, 'x') + "\n"};
  for (int i = 0; i < count; ++i)
    body.keys.push_back("k" + std::to_string(i));
  return testing::MakeDatabase({body, {{"other"}, "other\n  text\n"}});
}

MaybeFailure ConvertDictd(const testing::Database& database, std::uint64_t allowance, unsigned threads = 1) {
  std::vector<IndexRow> rows;
  EXPECT_FALSE(ParseIndex(database.index, rows));
  MemoryInput input(database.text);
  DictData data(input, false);
  LineStore store;
  DictdCounts counts;
  return MakeDictdLines(rows, data, false, threads, store, counts, allowance);
}

TEST(GrowthTest, RefusesADictdSourceWhoseLinesPassSixteenTimesItsText) {
  // Fifteen copies of the text fit in sixteen times it; seventeen do not.
  EXPECT_FALSE(ConvertDictd(ManyKeys(15), 0));
  const MaybeFailure failure = ConvertDictd(ManyKeys(17), 0);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->what,
            "the lines made for \"k16\" would take more than 16 times the 1019 bytes of text read, and 0 bytes more "
            "(index line 17)");
  // The allowance takes what the text does not.
  EXPECT_FALSE(ConvertDictd(ManyKeys(40), 30000));
  ASSERT_TRUE(ConvertDictd(ManyKeys(40), 20000));
  // Any number of threads refuses alike, once the window's rows are done.
  const MaybeFailure threaded = ConvertDictd(ManyKeys(5000), 1 << 20, 4);
  ASSERT_TRUE(threaded);
  EXPECT_TRUE(threaded->what.starts_with("the lines made for \"k")) << threaded->what;
  EXPECT_TRUE(threaded->what.ends_with(" bytes of text read, and 1048576 bytes more (index line " +
                                       threaded->what.substr(threaded->what.rfind(' ') + 1)))
      << threaded->what;
}

// Entries that overlap count their shared text once: many index rows
// pointing into one stretch of text do not make it larger.
TEST(GrowthTest, CountsTextThatEntriesShareOnce) {
  std::string index;
  const std::string text = "head\n" + std::string(1000, 'x') + "\n";
  for (int i = 0; i < 17; ++i)  // 900 bytes from each of the first 17
    index += "k" + std::to_string(i) + "\t" + testing::IndexNumber(static_cast<unsigned>(i)) + "\t" +
             testing::IndexNumber(900) + "\n";
  const MaybeFailure failure = ConvertDictd({index, text}, 0);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->what.find(" the 916 bytes of text read"), std::string::npos) << failure->what;
}

TEST(GrowthTest, RefusesAWordNetSynsetOfMoreWordsThanItsTextCanHold) {
  const auto synset = [](int words) {
    constexpr const char* kHex = "0123456789abcdef";
    std::string line = "00001740 03 n ";
    line += kHex[words / 16];
    line += kHex[words % 16];
    line += ' ';
    for (int i = 0; i < words; ++i)
      line += "w" + std::to_string(i) + " 0 ";
    return line + "000 | " + std::string(2000, 'g') + "\n";
  };
  SenseRanks ranks;
  for (const auto& [words, refused] : {std::pair{14, false}, std::pair{20, true}}) {
    LineStore store;
    GrowthBudget budget(0);
    const MaybeFailure failure = AddWordNetLines(synset(words), ranks, 0, "n.", store, budget);
    ASSERT_EQ(failure.has_value(), refused) << words << ": " << (failure ? failure->what : "");
    if (refused) {
      EXPECT_TRUE(failure->what.starts_with("line 1: the lines made for \"w")) << failure->what;
    }
  }
}

}  // namespace
}  // namespace define::convert
