#include "reach.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "skeleton.hpp"

namespace define::sweep {
namespace {

TEST(SkeletonTest, KeepsLettersAndDigitsFoldedWithoutMarks) {
  struct Case {
    std::string_view text;
    std::string_view skeleton;
  };
  const Case cases[] = {
      {"1-Propanol", "1propanol"},
      {"C++ (E)-2-butene, n.", "ce2butenen"},
      {"Café", "cafe"},
      {"cafe\u0301", "cafe"},
      {"\u00C5ngstr\u00F6m \u212B", "angstroma"},
      {"Preëmptor Hæmatotherma", "preemptorhæmatotherma"},
      {"ŁÓDŹ", "łodz"},
      {"ΆΣΤΡΟ", "αστρο"},
      {"улулица}},}}uccello", "улулицаuccello"},
      {"〃、おなじ", "おなし"},
      {"\xFF\xC3 \xEF\xBF\xBD", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Skeleton(c.text), c.skeleton) << c.text;
}

TEST(EntryTextTest, RepairsAndMapsGcideEscapes) {
  EXPECT_EQ(EntryText("Caf['e] \xFF", true), "Café \uFFFD");
  EXPECT_EQ(EntryText("Caf['e]", false), "Caf['e]");
}

TEST(ServerEntryTest, LeavesOutWhatOnlyTheServerReads) {
  for (const std::string_view key : {"00-database-alphabet", "00databaseutf8", "00-database-", "00database-info"})
    EXPECT_TRUE(IsServerEntry(key)) << key;
  for (const std::string_view key : {"00-database-info", "00databaseshort", "00-database-url", "00databaselong",
                                     "00-gcide-preface", "00databas", "database"})
    EXPECT_FALSE(IsServerEntry(key)) << key;
}

struct ReachCase {
  std::string_view what;
  std::string_view dictionary;
  std::string_view key;
  std::string_view entry;
  Reach expected;
};

const ReachCase kReachCases[] = {
    {"a space is _", "ice_cream a frozen dessert\n", "ice cream", "ice cream\n  a frozen dessert\n", Reach::kReached},
    {"a space is _ where only the comparison finds it", "+_- two signs\n", "+ -", "+ -\n two signs\n", Reach::kReached},
    {"case as the lookup folds it", "ÉCOLE a school\n", "école", "école\n  a school\n", Reach::kReached},
    {"punctuation is ignored", "1-propanol an alcohol\n", "1propanol", "1-propanol\n an alcohol\n", Reach::kReached},
    {"a combining mark is ignored", "cafe\u0301 a place\n", "cafe", "cafe\n a place\n", Reach::kReached},
    {"a precomposed letter is its base", "café a place\n", "cafe", "café\n a place\n", Reach::kReached},
    {"the base is the precomposed letter", "cafe a place\n", "café", "café\n a place\n", Reach::kReached},
    {"the text is compared by its letters", "kluge /klooj/ | 1. n. A device.\n", "kluge",
     "kluge\n /klooj/\n\n    1. n. A\n    device.\n", Reach::kReached},
    {"one of the lines carries the text", "bank a river's side\nbank a money house\n", "bank",
     "bank\n a money\n house\n", Reach::kReached},
    {"a line carries another entry's text", "bank a river's side\n", "bank", "bank\n a money house\n",
     Reach::kNotThisText},
    {"the whole first line is no headword", "LIAR,_n._A_lawyer. A liar.\n", "liar", "LIAR, n. A lawyer.\nA liar.\n",
     Reach::kNoHeadword},
    {"a tag left in the headword", "[vulg.]_acojonar to scare\n", "acojonar", "[vulg.] acojonar\n to scare\n",
     Reach::kNoHeadword},
    {"a leading [label] is not the text", "acojonar [vulg.] to scare\n", "acojonar", "acojonar /x/\n to scare\n",
     Reach::kReached},
    {"an empty text for an entry of the key alone", "aardvark\n", "Aardvark", "aardvark\n", Reach::kReached},
    {"an empty text for an entry of more", "aardvark\n", "aardvark", "aardvark\n an animal\n", Reach::kNotThisText},
    {"a sign is folded as the lookup folds it", "ⓐ a circled letter\n", "Ⓐ", "Ⓐ\n a circled letter\n", Reach::kReached},
    {"a key of punctuation is compared whole", "! exclamation mark\n", "!", "!\n exclamation mark\n", Reach::kReached},
    {"an empty skeleton matches no headword", "! exclamation mark\n", "?", "?\n question mark\n", Reach::kNoHeadword},
};

TEST(ReachTest, TellsReachedRowsFromTheTwoKindsOfMiss) {
  for (const ReachCase& c : kReachCases) {
    const LineIndex index(c.dictionary);
    EXPECT_EQ(ReachOf(index, c.key, Skeleton(c.entry)), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace define::sweep
