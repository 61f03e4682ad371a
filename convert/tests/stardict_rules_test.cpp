// The lines that a StarDict dictionary gives, by the rules that the manual
// states for its fields, markups, character references and forms of a
// word: each case one small dictionary written by the test and converted
// by the built define-convert in a temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"

namespace define::convert {
namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::PutBig32;
using testing::Sized;
using testing::WithoutInformation;

// NAME.ifo, .idx and .dict of one entry under each of `words`; `types`
// is the sametypesequence, or empty for an entry whose fields name
// their types.
void WriteStarDict(const TempDir& dir, const std::vector<std::string>& words, const std::string& types,
                   const std::string& entry) {
  std::string idx;
  for (const std::string& word : words) {
    idx += word + std::string(1, '\0');
    PutBig32(idx, 0);
    PutBig32(idx, entry.size());
  }
  std::string ifo =
      "StarDict's dict ifo file\nversion=2.4.2\nbookname=Test\nwordcount=" + std::to_string(words.size()) +
      "\nidxfilesize=" + std::to_string(idx.size()) + "\n";
  if (!types.empty())
    ifo += "sametypesequence=" + types + "\n";
  dir.Write("test.ifo", ifo);
  dir.Write("test.idx", idx);
  dir.Write("test.dict", entry);
}

TEST(StarDictRulesTest, GivesTheLinesTheManualStates) {
  const std::string nul(1, '\0');
  const struct {
    const char* what;
    std::vector<std::string> words;
    std::string types;
    std::string entry;
    std::string lines;
  } cases[] = {
      // Fields.
      {"a field of type k is XML", {"w"}, "", "k<k>w</k>\n<def>a<br/>b</def>" + nul, "w a | b\n"},
      {"type k in the sequence", {"w"}, "k", "<def>a<br/>b</def>", "w a | b\n"},
      {"type x beside it", {"w"}, "", "x<def>a<br/>b</def>" + nul, "w a | b\n"},
      {"a field of no bytes at the end", {"w"}, "", "mtext" + nul + "W" + Sized(""), "w text\n"},
      {"a resource of no bytes before the text", {"w"}, "", "P" + Sized("") + "mtext" + nul, "w text\n"},
      {"a resource in the sequence", {"w"}, "Wm", Sized("RIFF") + "text", "w text\n"},
      // Character references, through the Windows-1252 table where HTML
      // takes them so, and every length of UTF-8 at its bounds.
      {"&#159; through the Windows-1252 table",
       {"w"},
       "h",
       "a&#159;b",
       "w a\xC5\xB8"
       "b\n"},
      {"&#128; through the Windows-1252 table",
       {"w"},
       "h",
       "a&#128;b",
       "w a\xE2\x82\xAC"
       "b\n"},
      {"the last of two bytes and the first of three", {"w"}, "h", "&#x7FF;&#x800;", "w \xDF\xBF\xE0\xA0\x80\n"},
      {"the first of two bytes", {"w"}, "h", "&#xA0;&#x100;", "w \xC2\xA0\xC4\x80\n"},
      {"the last of three bytes and the first of four",
       {"w"},
       "h",
       "&#xFFFD;&#x10000;",
       "w \xEF\xBF\xBD\xF0\x90\x80\x80\n"},
      {"the last of four bytes", {"w"}, "h", "&#1114111;", "w \xF4\x8F\xBF\xBF\n"},
      {"past the last", {"w"}, "h", "&#x110000;", "w \xEF\xBF\xBD\n"},
      {"a surrogate", {"w"}, "h", "&#xDFFF;&#xE000;", "w \xEF\xBF\xBD\xEE\x80\x80\n"},
      // Markup.
      {"an XML declaration in HTML", {"w"}, "h", "<?xml version=\"1.0\"?>text", "w text\n"},
      {"an XML declaration in XDXF",
       {"w"},
       "x",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><def>text</def>",
       "w text\n"},
      {"a processing instruction in Pango", {"w"}, "g", "a<?x y?>b", "w ab\n"},
      // The forms of a word.
      {"a word not in capitals: each form its line", {"Abacus, abaci"}, "m", "text", "abaci text\nAbacus text\n"},
      {"capitals and a feminine ending", {"ÉTOURDI, IE"}, "m", "text", "ÉTOURDI text\nÉTOURDIE text\n"},
      {"capitals and a label in small letters", {"ONGUÉAL, m"}, "m", "text", "ONGUÉAL text\n"},
      {"ß is no capital", {"GROß, e"}, "m", "text", "e text\nGROß text\n"},
      {"a small Latin-1 letter is no capital", {"ÉCHé, ée"}, "m", "text", "ÉCHé text\née text\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteStarDict(dir, c.words, c.types, c.entry);
    const Result result = Command(dir).Args({"test.ifo"}).Run();
    EXPECT_TRUE(result.ExitedZero()) << c.what << ": " << result.err;
    EXPECT_EQ(WithoutInformation(result.out), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace define::convert
