/*
 * Checks skeletons, entry texts, server keys, the ways a row is reached or missed, and headwords
 * that cut a bracket. Each test runs a table or a few literals through the real functions, with no
 * files or fixtures. The reach cases build a small index from a literal dictionary and make the
 * entry's skeleton with Skeleton, so a change to the skeleton rules can shift their results too.
 */
#include "reach.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "skeleton.hpp"

namespace define::sweep {
namespace {

// Covers both paths of AppendSkeleton: plain ASCII, and decoded characters that go through the
// tables.
TEST(SkeletonTest, KeepsLettersAndDigitsFoldedWithoutMarks) {
  struct Case {
    std::string_view text;
    std::string_view skeleton;
  };
  // A letter without an entry in the base table stays itself: `æ` is kept and `Ł` is only folded
  // to `ł`, while `Ó` and `Ź` lose their marks. The last case mixes broken bytes with a real
  // U+FFFD, and all of them vanish.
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

// The same escape is given with and without the flag, to show that only GCIDE text has it mapped,
// while the stray byte becomes U+FFFD.
TEST(EntryTextTest, RepairsAndMapsGcideEscapes) {
  EXPECT_EQ(EntryText("Caf['e] \xFF", true), "Café \uFFFD");
  EXPECT_EQ(EntryText("Caf['e]", false), "Caf['e]");
}

TEST(ServerEntryTest, LeavesOutWhatOnlyTheServerReads) {
  for (const std::string_view key : {"00-database-alphabet", "00databaseutf8", "00-database-", "00database-info"})
    EXPECT_TRUE(IsServerEntry(key)) << key;
  // The last three fail on the prefix, `00databas` by a single letter; the others have a prefix
  // and an information name.
  for (const std::string_view key : {"00-database-info", "00databaseshort", "00-database-url", "00databaselong",
                                     "00-gcide-preface", "00databas", "database"})
    EXPECT_FALSE(IsServerEntry(key)) << key;
}

// `entry` is the raw text with its line breaks; the test derives both the skeleton and the first
// line from it.
struct ReachCase {
  std::string_view what;
  std::string_view dictionary;
  std::string_view key;
  std::string_view entry;
  Reach expected;
};

// Cases mostly come in pairs that differ in one point, so that each outcome is tied to its cause.
// In the `kluge` case the line's text becomes `klooj1nadevice`, which lies within the entry's
// `klugeklooj1nadevice` although the slashes, the bar and the line breaks differ. For `afirandin
// afirîn` the whole key finds nothing, then `afirandin` alone finds the line, whose
// `afirinerfinden` is a part of the entry.
const ReachCase kReachCases[] = {
    {"a space is _", "ice_cream a frozen dessert\n", "ice cream", "ice cream\n  a frozen dessert\n", Reach::kByKey},
    {"a space is _ where only the comparison finds it", "+_- two signs\n", "+ -", "+ -\n two signs\n", Reach::kByKey},
    {"case as the lookup folds it", "ÉCOLE a school\n", "école", "école\n  a school\n", Reach::kByKey},
    {"punctuation is ignored", "1-propanol an alcohol\n", "1propanol", "1-propanol\n an alcohol\n", Reach::kByForm},
    {"a combining mark is ignored", "cafe\u0301 a place\n", "cafe", "cafe\n a place\n", Reach::kByForm},
    {"a precomposed letter is its base", "café a place\n", "cafe", "café\n a place\n", Reach::kByForm},
    {"the base is the precomposed letter", "cafe a place\n", "café", "café\n a place\n", Reach::kByForm},
    {"the text is compared by its letters", "kluge /klooj/ | 1. n. A device.\n", "kluge",
     "kluge\n /klooj/\n\n    1. n. A\n    device.\n", Reach::kByKey},
    {"one of the lines carries the text", "bank a river's side\nbank a money house\n", "bank",
     "bank\n a money\n house\n", Reach::kByKey},
    {"a line carries another entry's text", "bank a river's side\n", "bank", "bank\n a money house\n",
     Reach::kNotThisText},
    {"the whole first line is no headword", "LIAR,_n._A_lawyer. A liar.\n", "liar", "LIAR, n. A lawyer.\nA liar.\n",
     Reach::kNoHeadword},
    {"a tag left in the headword", "[vulg.]_acojonar to scare\n", "acojonar", "[vulg.] acojonar\n to scare\n",
     Reach::kNoHeadword},
    {"a leading [label] is not the text", "acojonar [vulg.] to scare\n", "acojonar", "acojonar /x/\n to scare\n",
     Reach::kByKey},
    {"an empty text for an entry of the key alone", "aardvark\n", "Aardvark", "aardvark\n", Reach::kByKey},
    {"an empty text for an entry of more", "aardvark\n", "aardvark", "aardvark\n an animal\n", Reach::kNotThisText},
    {"a sign is folded as the lookup folds it", "ⓐ a circled letter\n", "Ⓐ", "Ⓐ\n a circled letter\n", Reach::kByKey},
    {"a key of punctuation is compared whole", "! exclamation mark\n", "!", "!\n exclamation mark\n", Reach::kByKey},
    {"an empty skeleton matches no headword", "! exclamation mark\n", "?", "?\n question mark\n", Reach::kNoHeadword},
    {"the words before a gloss", "a_warm_reception (welcome) derbyniad\n", "a warm reception welcome",
     "a warm reception (welcome)\n derbyniad\n", Reach::kBeforeBracket},
    {"the words before a group they run into", "afirandin <afirîn> erfinden\n", "afirandin afirîn",
     "afirandin <afirîn>\n erfinden\n", Reach::kBeforeBracket},
    {"the key's first words where the first line has no bracket", "a_warm_reception derbyniad\n",
     "a warm reception welcome", "a warm reception welcome\n derbyniad\n", Reach::kNoHeadword},
    {"the words before a bracket with another text", "afirandin erschaffen\n", "afirandin afirîn",
     "afirandin <afirîn>\n erfinden\n", Reach::kNoHeadword},
};

TEST(ReachTest, TellsReachedRowsFromTheTwoKindsOfMiss) {
  for (const ReachCase& c : kReachCases) {
    // The index keeps views into the dictionary, which is a literal here and so outlives it.
    const LineIndex index(c.dictionary);
    const std::string_view firstLine = c.entry.substr(0, c.entry.find('\n'));
    EXPECT_EQ(ReachOf(index, c.key, Skeleton(c.entry), firstLine), c.expected) << c.what;
  }
}

// The cases reach each exit: `abc)` closes what is not open, `(abc` is left open at the end,
// `a_warm_reception_(welcome)` is balanced but opens after a `_`, and `(` and `:-)` have no letter
// or digit. `f([x])` shows that nesting closed in order cuts nothing.
TEST(ReachTest, TellsAHeadwordThatCutsABracket) {
  const struct {
    std::string_view headword;
    bool cuts;
  } cases[] = {
      {"afirandin_<afirîn", true},
      {"TSETSE)_FLY", true},
      {"a_warm_reception_(welcome)", true},
      {"Claustra}._[L", true},
      {"abc)", true},
      {"(abc", true},
      {"a_(b_[c)_d]", true},
      {"aaron(s.)_rod", false},
      {"(E)-2-butene", false},
      {"oxyde_d’aluminium(I)", false},
      {"(", false},
      {":-)", false},
      {"a_warm_reception", false},
      {"f([x])", false},
      {"x_[y", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CutsBracket(c.headword), c.cuts) << c.headword;
}

}  // namespace
}  // namespace define::sweep
