// Wiktionary's JSON lines read from bytes written here: the headwords a
// word's forms add, the text of its senses and pronunciations, what is
// left out and counted (objects without a gloss, lines that are no object,
// lines too long), and the recognition of the files.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "byte_input.hpp"
#include "wiktionary/wiktionary_convert.hpp"
#include "wiktionary/wiktionary_entry.hpp"
#include "wiktionary/wiktionary_source.hpp"

namespace define::convert {
namespace {

using Strings = std::vector<std::string>;

struct WiktionaryConverted {
  MaybeFailure failure;
  Strings lines;
  WiktionaryCounts counts;
};

WiktionaryConverted ConvertWiktionaryText(std::string_view bytes, std::size_t longest = kLongestJsonLine,
                                          std::uint64_t allowance = kGrowthAllowance) {
  WiktionaryConverted converted;
  MemoryInput input(bytes);
  LineStore store;
  converted.failure = MakeWiktionaryLines(input, false, store, converted.counts, allowance, longest);
  store.Sort();
  for (const std::string_view line : store.Lines())
    converted.lines.emplace_back(line);
  return converted;
}

struct ObjectCase {
  const char* name;
  std::string input;
  Strings lines;
};

void PrintTo(const ObjectCase& c, std::ostream* out) {
  *out << c.name;
}

class WiktionaryObjectTest : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(WiktionaryObjectTest, GivesItsLines) {
  const WiktionaryConverted converted = ConvertWiktionaryText(GetParam().input);
  ASSERT_FALSE(converted.failure) << converted.failure->what;
  EXPECT_EQ(converted.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, WiktionaryObjectTest,
    ::testing::Values(
        // Other spellings are headwords of the same lines; inflections, an
        // alternative plural among them, are not.
        ObjectCase{
            "Forms",
            R"({"word": "colour", "pos": "noun", "forms": [{"form": "colours", "tags": ["plural"]},)"
            R"( {"form": "color", "tags": ["alternative"]}, {"form": "colors", "tags": ["alternative", "plural"]},)"
            R"( {"form": "colour", "tags": ["canonical"]}, {"form": "kaler", "tags": ["romanization"]},)"
            R"( {"form": "hue", "tags": ["synonym"]}], "senses": [{"glosses": ["A hue."]}]})"
            "\n",
            {"color (noun) A hue.", "colour (noun) A hue.", "kaler (noun) A hue."}},
        // A phrase's words joined by '_', its white space trimmed.
        ObjectCase{"Phrase",
                   R"({"word": " kick  the\tbucket ", "forms": [{"form": "kick the bucket", "tags": ["canonical"]}],)"
                   R"( "senses": [{"glosses": ["To die."]}]})"
                   "\n",
                   {"kick_the_bucket To die."}},
        // Tags (raw ones too) before the glosses, the parent's gloss first,
        // the examples after, with their English or translation.
        ObjectCase{
            "Senses",
            R"({"senses": [{"glosses": ["Noise.", "A loud noise."], "tags": ["countable"], "raw_tags": ["dated"],)"
            R"( "examples": [{"text": "Din!", "english": "Noise!"}, {"text": "Hush.", "translation": "Quiet."},)"
            R"( {"text": "Loud."}, {"english": "no text"}]}, {"tags": ["no-gloss"]}, {"glosses": ["Fuss."]}],)"
            R"( "word": "din", "pos": "noun"})"
            "\n",
            {"din (noun) [countable, dated] Noise. > A loud noise. | Din! (Noise!) | Hush. (Quiet.) | Loud.",
             "din (noun) Fuss."}},
        // The pronunciations once, in their own line before the senses.
        ObjectCase{"Sounds",
                   R"({"word": "tomato", "sounds": [{"ipa": "/təˈmɑːtəʊ/", "tags": ["UK"]}, {"audio": "t.ogg"},)"
                   R"( {"ipa": "/təˈmeɪtoʊ/"}, {"ipa": "/təˈmɑːtəʊ/"}], "senses": [{"glosses": ["A fruit."]}]})"
                   "\n",
                   {"tomato (IPA) /təˈmɑːtəʊ/, /təˈmeɪtoʊ/", "tomato A fruit."}},
        // Fields of another type than Wiktionary's are passed over.
        ObjectCase{"OtherTypes",
                   R"({"word": "odd", "pos": 7, "forms": {"form": "x"}, "sounds": "none", "senses": [3,)"
                   R"( {"glosses": [1, "Strange.", null], "tags": "rare", "examples": [{"text": 2}]}]})"
                   "\n",
                   {"odd Strange."}},
        // Nesting that Wiktionary's fields do not have, in a field passed over.
        ObjectCase{"DeepInAFieldPassedOver",
                   R"({"word": "deep", "x": )" + std::string(200, '[') + std::string(200, ']') +
                       R"(, "senses": [{"glosses": ["Far down."]}]})",
                   {"deep Far down."}},
        // The same word as another part of speech: its lines after the
        // first object's, its pronunciation line once.
        ObjectCase{
            "TwoObjectsOfAWord",
            R"({"word": "set", "pos": "verb", "sounds": [{"ipa": "/sɛt/"}], "senses": [{"glosses": ["To put."]}]})"
            "\n"
            R"({"word": "set", "pos": "noun", "sounds": [{"ipa": "/sɛt/"}], "senses": [{"glosses": ["A group."]}]})"
            "\n",
            {"set (IPA) /sɛt/", "set (verb) To put.", "set (IPA) /sɛt/", "set (noun) A group."}}),
    [](const ::testing::TestParamInfo<ObjectCase>& each) { return each.param.name; });

TEST(WiktionaryTest, LeavesOutAndCountsWhatGivesNoLineAndGoesOn) {
  const WiktionaryConverted converted = ConvertWiktionaryText(
      "\xEF\xBB\xBF{\"word\": \"a\", \"senses\": [{\"glosses\": [\"First.\"]}]}\n"
      "{\"word\": \"nothing\", \"pos\": \"noun\"}\n"
      "{\"pos\": \"noun\", \"senses\": [{\"glosses\": [\"No word.\"]}]}\n"
      "\n"
      "{\"word\": \"broken\", \n"
      "[1, 2]\n"
      "{\"word\": \"b\", \"senses\": [{\"glosses\": [\"Second.\"]}]} {}\n"
      "{\"word\": \"c\", \"senses\": [{\"glosses\": [\"Bad \xFF byte.\"]}]}\r\n"
      "{\"word\": \"d\", \"senses\": [{\"glosses\": [\"Last.\"]");
  ASSERT_FALSE(converted.failure) << converted.failure->what;
  EXPECT_EQ(converted.lines, (Strings{"a First.", "c Bad \xEF\xBF\xBD byte."}));
  EXPECT_EQ(converted.counts.entries, 2U);
  EXPECT_EQ(converted.counts.withoutGlosses, 2U);
  // The broken object, the array, the object with more after it and the
  // last line cut short; the first of them on line 5.
  EXPECT_EQ(converted.counts.malformed, 4U);
  EXPECT_EQ(converted.counts.firstMalformed, 5U);
  EXPECT_EQ(converted.counts.bytesReplaced, 1U);
}

TEST(WiktionaryTest, ALineLongerThanTheBoundIsPassedOverAndCounted) {
  const std::string shortLine = R"({"word": "a", "senses": [{"glosses": ["One."]}]})";
  const std::string longLine = R"({"word": "b", "senses": [{"glosses": [")" + std::string(200, 'x') + "\"]}]}";
  // As long as the bound, and one byte longer; and longer than a whole
  // read of the file, at the end without a line end.
  const std::string atBound = shortLine + std::string(64 - shortLine.size(), ' ');
  const WiktionaryConverted converted = ConvertWiktionaryText(
      atBound + "\n" + atBound + " \n" + longLine + "\n" + shortLine + "\n" + std::string(3 << 20, ' '), 64);
  ASSERT_FALSE(converted.failure) << converted.failure->what;
  EXPECT_EQ(converted.lines, (Strings{"a One.", "a One."}));
  EXPECT_EQ(converted.counts.tooLong, 3U);
  EXPECT_EQ(converted.counts.firstTooLong, 2U);
  // The last line, without a line end, one byte longer than the bound.
  const WiktionaryConverted last = ConvertWiktionaryText(atBound + "\n" + atBound + " ", 64);
  EXPECT_EQ(last.lines, Strings{"a One."});
  EXPECT_EQ(last.counts.tooLong, 1U);
}

TEST(WiktionaryTest, FailsWhenNoLineIsAnObject) {
  struct Case {
    std::string input;
    const char* what;
  };
  for (const Case& c : {Case{"no json\n[]\n", "no line is a JSON object (line 1)"},
                        Case{"\n" + std::string(100, '{') + "\n", "every line is longer than 64 bytes (line 2)"}}) {
    const WiktionaryConverted converted = ConvertWiktionaryText(c.input, 64);
    ASSERT_TRUE(converted.failure) << c.input;
    EXPECT_EQ(converted.failure->what, c.what);
  }
  // Nothing at all, or only empty lines, is an empty dictionary.
  EXPECT_FALSE(ConvertWiktionaryText("").failure);
  EXPECT_FALSE(ConvertWiktionaryText("\n \n").failure);
}

TEST(WiktionaryTest, DeepNestingIsPassedOverAndUnclosedNestingIsAMalformedLine) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const WiktionaryConverted converted = ConvertWiktionaryText(
      R"({"word": "a", "senses": [{"x": )" + deep + R"(, "glosses": ["One."]}]})" + "\n" + R"({"word": "b", "x": )" +
      std::string(5000, '[') + "}\n" + R"({"word": "c", "senses": [{"glosses": ["Three."]}]})");
  ASSERT_FALSE(converted.failure) << converted.failure->what;
  EXPECT_EQ(converted.lines, (Strings{"a One.", "c Three."}));
  EXPECT_EQ(converted.counts.malformed, 1U);
  EXPECT_EQ(converted.counts.firstMalformed, 2U);
}

TEST(WiktionaryTest, FailsOnceTheLinesPassTheirGrowthBound) {
  std::string forms;
  for (int i = 0; i < 50; ++i)
    forms += R"({"form": "f)" + std::to_string(i) + R"(", "tags": ["alternative"]},)";
  forms.pop_back();
  const std::string line =
      R"({"word": "w", "forms": [)" + forms + R"(], "senses": [{"glosses": [")" + std::string(1000, 'g') + "\"]}]}\n";
  const WiktionaryConverted converted = ConvertWiktionaryText(line, kLongestJsonLine, 1000);
  ASSERT_TRUE(converted.failure);
  EXPECT_NE(converted.failure->what.find("(line 1)"), std::string::npos) << converted.failure->what;
}

TEST(WiktionaryTest, TellsOtherSpellingsFromInflections) {
  using Tags = std::vector<std::string_view>;
  EXPECT_TRUE(IsOtherSpelling(Tags{"alternative"}));
  EXPECT_TRUE(IsOtherSpelling(Tags{"romanization", "error-unknown-tag"}));
  EXPECT_FALSE(IsOtherSpelling(Tags{"canonical", "feminine"}));
  EXPECT_FALSE(IsOtherSpelling(Tags{"plural"}));
  EXPECT_FALSE(IsOtherSpelling(Tags{}));
}

TEST(WiktionaryTest, KnowsTheFilesByNameOrFirstLine) {
  EXPECT_TRUE(HasWiktionaryName("dir/kaikki.org-dictionary-English.jsonl"));
  EXPECT_TRUE(HasWiktionaryName("en.jsonl.gz"));
  EXPECT_FALSE(HasWiktionaryName(".jsonl"));
  EXPECT_FALSE(HasWiktionaryName("en.json"));
  EXPECT_FALSE(HasWiktionaryName("jsonl/en"));
  EXPECT_TRUE(LooksLikeWiktionary(R"({"pos": "noun", "word": "a"})"));
  EXPECT_TRUE(LooksLikeWiktionary("\xEF\xBB\xBF  {\"word\" : \"a\"}"));
  // Its first line must have the key; a "word" of a later line or a value
  // is not one.
  EXPECT_FALSE(LooksLikeWiktionary("{\"pos\": \"noun\"}\n{\"word\": \"a\"}"));
  EXPECT_FALSE(LooksLikeWiktionary(R"({"pos": "word"})"));
  EXPECT_FALSE(LooksLikeWiktionary(R"(["word": 1])"));
  EXPECT_FALSE(LooksLikeWiktionary(""));
}

}  // namespace
}  // namespace define::convert
