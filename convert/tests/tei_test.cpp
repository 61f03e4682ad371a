// The TEI source: an entry's headwords and text made of its forms,
// grammar, senses, translations, examples, notes and cross-references;
// the header's information entries; the recognition of the files; and
// the documents it refuses.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tei/tei_convert.hpp"
#include "tei/tei_detect.hpp"
#include "tei/tei_reader.hpp"

namespace define::convert {
namespace {

using Strings = std::vector<std::string>;

constexpr std::string_view kOpen = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>";
constexpr std::string_view kClose = "</body></text></TEI>";

std::string Document(std::string_view entries) {
  return std::string(kOpen).append(entries).append(kClose);
}

// Converts `bytes` from memory and adds the lines of entries to `lines`, without clearing it
// first. The information lines are filtered out, so that tests of entries need not repeat them.
// Lines are collected even when the conversion fails; the caller decides what the returned failure
// means.
MaybeFailure ConvertTeiText(std::string_view bytes, Strings& lines, TeiCounts& counts,
                            std::uint64_t allowance = kGrowthAllowance) {
  LineStore store;
  MemoryInput input(bytes);
  MaybeFailure failure = ConvertTei(input, false, store, counts, allowance);
  for (const std::string_view line : store.Lines()) {
    // The store is local to this function, so the lines are copied into strings that outlive it.
    if (!line.starts_with("00-database-"))
      lines.emplace_back(line);
  }
  return failure;
}

// For documents expected to convert: a failure is reported as a test failure, and the lines
// gathered so far are still returned for comparison.
Strings TeiLines(std::string_view bytes) {
  Strings lines;
  TeiCounts counts;
  const MaybeFailure failure = ConvertTeiText(bytes, lines, counts);
  // The message after << is evaluated only when the expectation fails, that is, when there is a
  // failure to dereference.
  EXPECT_FALSE(failure) << failure->what;
  return lines;
}

// `entries` is the body's content alone, which the test wraps with Document. `lines` must be in
// the order the store gives them, by headword, not in the order of the orths in the entry.
struct EntryCase {
  const char* what;
  const char* entries;
  Strings lines;
};

// Every orth becomes a headword with the whole text of its entry. On the line of the first orth
// the headword itself begins the text; the other lines repeat the first orth after their own
// headword. So nep and blanket give "nep blanket <n, f> Decke" and "blanket nep blanket <n, f>
// Decke".
TEST(TeiEntryTest, MakesEachHeadwordALineOfItsEntrysText) {
  // Some rules seen in the cases: a sense without n is numbered by its position, so n="3", none
  // and n="7" give 3, 2 and 7. Spaces inside a headword become underscores, since the first space
  // of a line ends its headword. Two entries with the same headword stay in the file's order,
  // "second" before "first". A cross-reference with words of its own keeps them, while one of bare
  // refs gets "See also:" and commas.
  const std::vector<EntryCase> cases = {
      {"several orths of one form, the first leading the text of the others",
       "<entry><form><orth>nep</orth><orth>blanket</orth></form>"
       "<gramGrp><pos>n</pos><gen>f</gen></gramGrp><sense><cit type=\"trans\"><quote>Decke</quote></cit></sense>"
       "</entry>",
       {"blanket nep blanket <n, f> Decke", "nep blanket <n, f> Decke"}},
      {"nested forms, bracketed after the form they belong to, their orths headwords too",
       "<entry><form><orth>optimus</orth><gramGrp><gen>m</gen></gramGrp>"
       "<form type=\"infl\"><orth>optima</orth><gramGrp><gen>f</gen></gramGrp></form>"
       "<form type=\"infl\"><orth>optimum</orth><form><orth>optumum</orth></form></form></form>"
       "<gramGrp><pos>adj</pos></gramGrp><sense><cit type=\"trans\"><quote>am Besten</quote></cit></sense></entry>",
       {"optima optimus <m> (optima <f>, optimum (optumum)) <adj> am Besten",
        "optimum optimus <m> (optima <f>, optimum (optumum)) <adj> am Besten",
        "optimus <m> (optima <f>, optimum (optumum)) <adj> am Besten",
        "optumum optimus <m> (optima <f>, optimum (optumum)) <adj> am Besten"}},
      {"senses numbered in their order, by their n where they have one",
       "<entry><form><orth>ne</orth><pron>nɛ</pron></form><gramGrp><pos>conj</pos></gramGrp>"
       "<sense n=\"3\"><cit type=\"trans\"><quote>damit nicht</quote></cit></sense>"
       "<sense><cit type=\"trans\"><quote>dass nicht</quote></cit></sense>"
       "<sense n=\"7\"><def>not</def></sense></entry>",
       {"ne /nɛ/ <conj> | 3. damit nicht | 2. dass nicht | 7. not"}},
      {"one sense unnumbered, n or not",
       "<entry><form><orth>nec</orth></form><sense n=\"1\"><def>nor</def></sense></entry>",
       {"nec nor"}},
      {"translations of a sense joined, each with its grammar",
       "<entry><form><orth>bonus</orth></form><sense><cit type=\"trans\"><quote>gut</quote>"
       "<gramGrp><gen>n</gen></gramGrp></cit><cit type=\"trans\"><quote>tüchtig</quote><quote>brav</quote></cit>"
       "</sense></entry>",
       {"bonus gut <n>, tüchtig, brav"}},
      {"definitions, usage labels and examples with their translation",
       "<entry><form><orth>run</orth></form><sense><usg type=\"dom\">sport</usg><def>move fast</def>"
       "<def>flee</def><cit type=\"example\"><quote>he runs</quote><cit type=\"trans\"><quote>er läuft</quote></cit>"
       "</cit><cit type=\"example\"><quote>run away</quote></cit></sense></entry>",
       {"run [sport] move fast; flee Example: he runs (er läuft); Example: run away"}},
      {"notes with their type",
       "<entry><form><orth>Africa</orth></form><note type=\"usage\">the continent</note>"
       "<note>a province</note><sense><cit type=\"trans\"><quote>Afrika</quote></cit></sense></entry>",
       {"Africa Usage: the continent Note: a province Afrika"}},
      {"cross-references: their own words, or the words they refer to",
       "<entry><form><orth>optimus</orth></form><sense><cit type=\"trans\"><quote>best</quote></cit>"
       "<xr>Grundform siehe <ref target=\"#bonus\">bonus</ref></xr>"
       "<xr type=\"syn\"><ref>optumus</ref><ref>melior</ref></xr></sense></entry>",
       {"optimus best Grundform siehe bonus See also: optumus, melior"}},
      {"white space made single spaces, in headwords too",
       "<entry><form><orth>\n  necesse\n  est </orth></form><sense>\n<cit type=\"trans\">\n<quote>  es ist\n\t"
       "notwendig  </quote></cit></sense></entry>",
       {"necesse_est es ist notwendig"}},
      {"entries in the file's order under one headword; an entry without a form left out",
       "<entry><form><orth>ne</orth></form><sense><def>second</def></sense></entry>"
       "<entry><sense><def>no headword</def></sense></entry>"
       "<entry><form><orth>ne</orth></form><sense><def>first</def></sense></entry>",
       {"ne second", "ne first"}},
      {"empty parts left out with their marks",
       "<entry><form><orth>ne</orth><pron> </pron></form><gramGrp><pos>conj</pos><gen/></gramGrp>"
       "<gramGrp><num/></gramGrp><usg/><note/><sense><cit type=\"trans\"><quote>not</quote></cit>"
       "<cit type=\"example\"/></sense></entry>",
       {"ne <conj> not"}},
      {"elements of another namespace left out",
       "<entry xmlns:x=\"urn:other\"><form><orth>ne</orth><x:orth>nah</x:orth></form>"
       "<sense><def>no<x:b>t</x:b></def></sense></entry>",
       {"ne no"}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and `what` tells
  // which one failed.
  for (const EntryCase& c : cases)
    EXPECT_EQ(TeiLines(Document(c.entries)), c.lines) << c.what;
}

TEST(TeiEntryTest, ReadsTeiOfNoNamespaceAndEntriesOnlyInTheBody) {
  // The entry in <front> must leave no line, while the one in the body is found although a <div>
  // stands between them: an entry need not be a direct child of the body.
  EXPECT_EQ(TeiLines("<?xml version=\"1.0\"?><TEI><teiHeader><fileDesc><titleStmt><title>T</title></titleStmt>"
                     "</fileDesc></teiHeader><text><front><entry><form><orth>front</orth></form></entry></front>"
                     "<body><div><entry><form><orth>ne</orth></form><sense><def>not</def></sense></entry></div>"
                     "</body></text></TEI>"),
            (Strings{"ne not"}));
}

TEST(TeiEntryTest, CountsEntriesSensesTranslationsAndExamples) {
  Strings lines;
  TeiCounts counts;
  // The first entry has two headwords, two senses and an example whose translation is nested in
  // it; the second is empty.
  ASSERT_FALSE(ConvertTeiText(Document("<entry><form><orth>a</orth><orth>b</orth></form><sense><cit type=\"trans\">"
                                       "<quote>x</quote></cit></sense><sense><cit type=\"example\"><quote>y</quote>"
                                       "<cit type=\"trans\"><quote>z</quote></cit></cit></sense></entry><entry/>"),
                              lines, counts));
  // The empty entry counts as an entry and again as one without a headword.
  EXPECT_EQ(counts.read.entries, 2U);
  EXPECT_EQ(counts.read.senses, 2U);
  // Both x, directly in a sense, and z, inside the example, count as translations.
  EXPECT_EQ(counts.read.translations, 2U);
  EXPECT_EQ(counts.read.examples, 1U);
  EXPECT_EQ(counts.read.entriesWithoutHeadword, 1U);
  // Lines are counted by headword, not by entry: a and b give 2. The information lines are part of
  // the same total, so they are added here.
  EXPECT_EQ(counts.linesAdded, 2U + counts.informationLines);
}

// ---- the header

Strings Information(std::string_view bytes) {
  // Unlike ConvertTeiText, this keeps only the information lines and drops those of the entries.
  LineStore store;
  TeiCounts counts;
  MemoryInput input(bytes);
  EXPECT_FALSE(ConvertTei(input, false, store, counts));
  Strings lines;
  for (const std::string_view line : store.Lines()) {
    if (line.starts_with("00-database-"))
      lines.emplace_back(line);
  }
  return lines;
}

TEST(TeiHeaderTest, TitleEditionAndAvailabilityAreTheInformationEntries) {
  // The subtitle and the name in respStmt must not get into the title. Paragraphs of the
  // availability are joined by " | ", the line break within one becomes a space, and the edition
  // is used twice: after "Edition:" in the information line and after "ver." in the short name.
  EXPECT_EQ(Information("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc>"
                        "<titleStmt><title>Latin - German</title><title type=\"sub\">other</title>"
                        "<respStmt><name>A. Author</name></respStmt></titleStmt>"
                        "<editionStmt><edition>1.0.3</edition></editionStmt><publicationStmt><availability>"
                        "<p>© 2009 A. Author</p>\n<p>Available under the\n <ref>GPL</ref>.</p></availability>"
                        "</publicationStmt></fileDesc></teiHeader><text><body/></text></TEI>"),
            (Strings{"00-database-info Latin - German | Edition: 1.0.3 | Availability: © 2009 A. Author | "
                     "Available under the GPL.",
                     "00-database-short Latin - German ver. 1.0.3"}));
  // Without a header there is no information line, but a short name is still given.
  EXPECT_EQ(Information(Document("")), (Strings{"00-database-short TEI dictionary"}));
}

TEST(TeiHeaderTest, KeepsABoundedPartOfAHugeFieldCutBetweenCharacters) {
  // As many empty paragraphs as the field may have bytes. If each left even a separator behind,
  // the information line would outgrow the bound checked at the end.
  std::string paragraphs;
  for (std::size_t i = 0; i < kLongestTeiHeaderField; ++i)
    paragraphs.append("<p/>");
  // The title is one byte short of the limit when ä, two bytes in UTF-8, comes next. Only half of
  // it would fit, so the cut must fall before it and leave exactly the x's.
  const Strings lines =
      Information("<TEI><teiHeader><titleStmt><title>" + std::string(kLongestTeiHeaderField - 1, 'x') +
                  "äöü</title></titleStmt><availability>" + paragraphs + "</availability></teiHeader></TEI>");
  // ASSERT, because the checks below index both lines.
  ASSERT_EQ(lines.size(), 2U);
  const std::string shortName = "00-database-short " + std::string(kLongestTeiHeaderField - 1, 'x');
  EXPECT_EQ(lines[1], shortName);
  // The 100 bytes leave room for the entry's name and the labels around the bounded text.
  EXPECT_LT(lines[0].size(), kLongestTeiHeaderField + 100);
}

// ---- recognition

TEST(TeiDetectTest, KnowsATeiDocumentByItsFirstBytes) {
  // A byte order mark, declaration, comments, processing instructions and a DOCTYPE may precede
  // the root. The > that ends an ENTITY inside the brackets must not be taken for the end of the
  // DOCTYPE. The root's name is compared with its case, and its end must be seen: "<TEI" might
  // still become "<TEIX>".
  const std::vector<std::pair<std::string, bool>> cases = {
      {"<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">", true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a comment -->\n<?xml-stylesheet href=\"x\"?>\n"
       "<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\">\n<TEI>",
       true},
      {"<!DOCTYPE TEI [ <!ENTITY a \"b\"> ]><TEI version=\"5.0\">", true},
      {"<TEI/>", true},
      {"<TEIX>", false},
      {"<TEI", false},
      {"<tei>", false},
      {"<?xml version=\"1.0\"?><html>", false},
      {"<!-- never closed <TEI>", false},
      {"text <TEI>", false},
      {"", false},
  };
  for (const auto& [bytes, tei] : cases)
    EXPECT_EQ(LooksLikeTei(bytes), tei) << bytes;
  // Only the bounded prefix is looked at.
  const std::string comment = "<!--" + std::string(kTeiPrefix, 'x') + "-->";
  // The function sets no limit itself: given the whole text, it finds the root behind a comment
  // longer than the prefix.
  EXPECT_TRUE(LooksLikeTei(comment + "<TEI>"));
  // Cut to kTeiPrefix bytes, the text ends inside the comment and the root is out of sight. The
  // bound thus comes from how much is passed in.
  EXPECT_FALSE(LooksLikeTei((comment + "<TEI>").substr(0, kTeiPrefix)));
}

// HasTeiName accepts both the plain and the compressed ending, HasCompressedTeiName only the
// latter. The ending has to be the last part of the name and include its dot, so "tei" alone does
// not count.
TEST(TeiDetectTest, KnowsTheNames) {
  EXPECT_TRUE(HasTeiName("lat-deu.tei"));
  EXPECT_TRUE(HasTeiName("dir/lat-deu.tei.gz"));
  EXPECT_TRUE(HasCompressedTeiName("lat-deu.tei.gz"));
  EXPECT_FALSE(HasCompressedTeiName("lat-deu.tei"));
  EXPECT_FALSE(HasTeiName("lat-deu.tei.txt"));
  EXPECT_FALSE(HasTeiName("tei"));
}

// ---- documents refused

std::string TeiFailure(std::string_view bytes, std::uint64_t allowance = kGrowthAllowance) {
  Strings lines;
  TeiCounts counts;
  const MaybeFailure failure = ConvertTeiText(bytes, lines, counts, allowance);
  // A fixed text in place of a failure lets the tests compare strings in either case: a missing
  // refusal shows as "no failure" in the output.
  return failure ? failure->what : "no failure";
}

TEST(TeiRefusalTest, RefusesWhatIsNotTeiOrCannotBeTrusted) {
  // The <hi> elements are not closed, so the document is also malformed further on. The expected
  // message shows that the depth limit is reached first.
  std::string deep;
  for (int i = 0; i < 300; ++i)
    deep.append("<hi>");
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE TEI [<!ENTITY l0 \"lol\">";
  // Each round declares an entity of ten references to the previous one; the lambda is called on
  // the spot to build them. At l9 that makes 10^9 copies of the three bytes of l0.
  for (int i = 1; i < 10; ++i)
    laughs.append("<!ENTITY l" + std::to_string(i) + " \"" + [i] {
      std::string refs;
      for (int j = 0; j < 10; ++j)
        refs.append("&l" + std::to_string(i - 1) + ";");
      return refs;
    }() + "\">");
  // The internal subset must stand before the root element, so Document's text is appended after
  // the closing "]>".
  laughs.append("]>").append(Document("<entry><form><orth>a</orth></form><sense><def>&l9;</def></sense></entry>"));
  // The definition alone is as long as an entry may be, and the rest of the entry takes it over
  // the limit. The expected message spells the number out, so changing kLongestTeiEntry means
  // changing the case too.
  const std::string huge = Document("<entry><form><orth>a</orth></form><sense><def>" +
                                    std::string(kLongestTeiEntry, 'x') + "</def></sense></entry>");
  // The first case is cut at byte 90: the opening takes 53 bytes and the entry's start with its
  // form 34, so the text stops after "</b", within the end tag of the body. In the second, the
  // byte E9 followed by t is not valid UTF-8, though the declaration promises it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Document("<entry><form><orth>a</orth></form>").substr(0, 90), "line 1, column"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Document("<entry><form><orth>\xE9t\xE9</orth></form></entry>"),
       "not well-formed"},
      {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?>" + Document(""), "encoding"},
      {Document("<entry><form><orth>a</orth></form><sense>" + deep + "</sense></entry>"), "nested deeper than 256"},
      {laughs, "amplification"},
      {huge, "entry 1 is longer than 4194304 bytes"},
      {"<html><body/></html>", "the document is <html>, not TEI"},
      {"<TEI xmlns=\"urn:other\"/>", "not TEI"},
      // An empty element's end is told after its start has failed.
      {"<TE/>", "the document is <TE>, not TEI"},
  };
  // The start of the document is enough to tell the cases apart; printed whole, the huge one would
  // fill the output with 4 MiB.
  for (const auto& [bytes, what] : cases)
    EXPECT_NE(TeiFailure(bytes).find(what), std::string::npos)
        << TeiFailure(bytes) << "\nfor: " << bytes.substr(0, 200);
}

// Each headword's line repeats the entry's text, so output grows with headwords times text. Here
// 2000 headwords and a definition of 5000 bytes make at least 10,000,000 bytes of lines from an
// entry of some 40 KB.
TEST(TeiRefusalTest, AnEntryOfManyHeadwordsPassesTheGrowthBound) {
  std::string entry = "<entry><form>";
  for (int i = 0; i < 2000; ++i)
    entry.append("<orth>w" + std::to_string(i) + "</orth>");
  entry.append("</form><sense><def>").append(std::string(5000, 'd')).append("</def></sense></entry>");
  // An allowance of 1 MiB is far below those 10 MB, and the failure has to name the entry by its
  // number.
  EXPECT_NE(TeiFailure(Document(entry), 1U << 20).find("(entry 1)"), std::string::npos)
      << TeiFailure(Document(entry), 1U << 20);
  // The same document converts under the default allowance, so the refusal above is due to the
  // smaller one and not to the entry itself.
  EXPECT_EQ(TeiFailure(Document(entry)), "no failure");
}

}  // namespace
}  // namespace define::convert
