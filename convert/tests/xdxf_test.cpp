// The XDXF source: the renderer of articles (on StarDict's XDXF fields
// too), the headwords of <k> and <opt>, both layouts of whole files read
// from memory, their information entries, and files that are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "byte_input.hpp"
#include "dictd_fixture.hpp"
#include "xdxf_convert.hpp"
#include "xdxf_field.hpp"

namespace define::convert {
namespace {

using Strings = std::vector<std::string>;

// Keeps the failure beside the lines and counts instead of asserting on it, so that tests of
// refused files can use the same helper.
struct XdxfConverted {
  Strings lines;
  XdxfCounts counts;
  MaybeFailure failure;
};

// Runs the whole conversion in memory. The allowance bounds how far the lines may grow, and only
// the test of that bound passes its own. On a failure the lines stored so far are still returned,
// so callers check the failure first.
XdxfConverted ConvertXdxfText(std::string_view bytes, bool compressed = false,
                              std::uint64_t allowance = kGrowthAllowance) {
  XdxfConverted converted;
  MemoryInput input(bytes);
  LineStore store;
  converted.failure = MakeXdxfLines(input, compressed, store, converted.counts, allowance);
  // The expected lines in the tests are in sorted order, so the store is sorted before it is read.
  store.Sort();
  // The store gives views and ends with this function, so each line is copied into a string of its
  // own.
  for (const std::string_view line : store.Lines())
    converted.lines.emplace_back(line);
  return converted;
}

// For input that has to convert. EXPECT is used because gtest's ASSERT returns without a value and
// so does not compile in a function that returns one; after a failure the caller still gets the
// lines there are.
Strings XdxfLines(std::string_view bytes) {
  XdxfConverted converted = ConvertXdxfText(bytes);
  EXPECT_FALSE(converted.failure) << converted.failure->what;
  return converted.lines;
}

// A visual dictionary of those articles.
std::string Visual(std::string_view articles) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xdxf format=\"visual\">\n" + std::string(articles) +
         "\n</xdxf>\n";
}

std::string Repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i)
    text.append(piece);
  return text;
}

// ---- the renderer

TEST(XdxfRenderTest, RendersTheMarkupOfAFieldAsPlainText) {
  // Breaks next to each other make one " | ", and none is left at either end: in the nested <def>
  // row, "</def><def>" gives a single bar, and so does "</def></def>" before "after". Two
  // adjoining <kref> get a space between them, but none comes before the comma that follows the
  // second.
  const struct {
    std::string_view field;
    std::string_view line;
  } cases[] = {
      {"<k>word</k>\n<tr>w3d</tr><br/>def", "word | w3d | def"},
      {"<def>a<br />b</def>", "a | b"},
      {"<def>n.<def>one</def><def>two</def></def>after", "n. | one | two | after"},
      {"<blockquote>quoted</blockquote>then", "quoted | then"},
      // Elements that are no mere styling stand apart; styling does not.
      {"<ex><ex_orig>Hello</ex_orig><ex_tran>Привет</ex_tran></ex>", "Hello Привет"},
      {"<kref>a</kref><kref>b</kref>, see <kref>c</kref>.", "a b, see c."},
      {"un<b>i</b>on <i>x</i><sup>2</sup><c c=\"red\">y</c>", "union x2y"},
      {"<b>re</b><kref>do</kref>", "redo"},
      {"(<abr>n.</abr>) <iref href=\"http://x\">site</iref>", "(n.) site"},
      // XML reads a carriage return as a newline.
      {"  a \t b  \n\n\n c\r\nd\re ", "a b | c | d | e"},
      // Entities, references and CDATA are text.
      {"&lt;x&gt; &amp; &#233;&#xE9; <![CDATA[<b>&amp;</b>]]>", "<x> & éé <b>&amp;</b>"},
      // A control character, C0 or C1, as a byte or a reference, is white
      // space.
      {"a\xC2\x80\xC2\x80"
       "b&#141;c",
       "a b c"},
      // A resource's text is left out.
      {"a <rref>sound.wav</rref> b<rref><i>p</i>.png</rref>", "a b"},
  };
  for (const auto& c : cases) {
    // New counts for each field, so that the check below concerns this field alone.
    XdxfFieldCounts counts;
    EXPECT_EQ(RenderXdxfField(c.field, counts), c.line) << c.field;
    // Zero shows that the field was read as XML; without this check, a field that fell back to
    // having its tags stripped could pass with the same line.
    EXPECT_EQ(counts.stripped, 0U) << c.field;
  }
  XdxfFieldCounts counts;
  // Only the count matters here: a resource whose text is left out is still counted, once per
  // <rref>.
  RenderXdxfField("<rref>a.wav</rref><rref>b.png</rref>x", counts);
  EXPECT_EQ(counts.media, 2U);
}

// The references of a field are read as HTML's, and the ones that XML
// refuses counted; a CDATA section is text as it is.
TEST(XdxfRenderTest, ReadsTheReferencesOfAFieldAsHtmlDoes) {
  // XML itself knows only five named entities, so &nbsp; and &eacute; count as repaired, as does a
  // bare "&". In the second row that makes three: &nbsp;, &eacute without its semicolon, and
  // &eacute;. Number 150 becomes an en dash, as HTML has it, without counting. &#10; and &#1;
  // together give one space and no " | ". What cannot be read as a reference, such as &#xZZ;,
  // stays as written but is counted.
  const struct {
    std::string_view field;
    std::string_view line;
    std::size_t repaired;
  } cases[] = {
      {"AT&T &amp; &lt;b&gt;", "AT&T & <b>", 1},
      {"a&nbsp;b &eacute &eacute;",
       "a\xC2\xA0"
       "b é é",
       3},
      {"&#150;&#x263a;&#10;&#1;x", "\xE2\x80\x93\xE2\x98\xBA x", 0},
      {"<iref href=\"a?b=1&c=&quot;2&quot;\">&quot;q&apos;</iref>", "\"q'", 1},
      {"<![CDATA[a & &amp; ]]>&", "a & &amp; &", 1},
      {"&#xZZ; &#; &", "&#xZZ; &#; &", 3},
  };
  for (const auto& c : cases) {
    XdxfFieldCounts counts;
    EXPECT_EQ(RenderXdxfField(c.field, counts), c.line) << c.field;
    EXPECT_EQ(counts.referencesRepaired, c.repaired) << c.field;
    // The repair alone must make the field well-formed; the stripping of tags is not reached.
    EXPECT_EQ(counts.stripped, 0U) << c.field;
  }
}

// A field that is no well-formed XML even so has its tags stripped
// instead, and its references read as HTML's.
TEST(XdxfRenderTest, StripsTheTagsOfAFieldOfMalformedXml) {
  // Newlines still part the text here, as in "a | b". A field with its own </field> or XML
  // declaration counts as malformed too. The last row gives its length, because a view made from
  // the literal alone would end at the NUL.
  const struct {
    std::string_view field;
    std::string_view line;
  } cases[] = {
      {"AT&T <b>bold", "AT&T bold"},
      {"<![CDATA[&amp; never closed", "<![CDATA[& never closed"},
      {"a&nbsp;b <i>&eacute;",
       "a\xC2\xA0"
       "b é"},
      {"<k>a</k>\n<b>b</i>", "a | b"},
      {"a</field><field>b", "ab"},
      {"<?xml version=\"1.0\"?><k>a</k>", "a"},
      {std::string_view("a\0b", 3), "a b"},
  };
  for (const auto& c : cases) {
    XdxfFieldCounts counts;
    EXPECT_EQ(RenderXdxfField(c.field, counts), c.line) << c.field;
    // Counted once for the field, however many tags were taken out of it.
    EXPECT_EQ(counts.stripped, 1U) << c.field;
  }
}

// ---- names and first bytes

TEST(XdxfDetectTest, KnowsTheNamesAndTheFirstBytes) {
  // The case of the suffix does not matter, and .gz or .dz may follow it.
  for (const char* name : {"a.xdxf", "dir/En-Ru.XDXF", "a.xdxf.gz", "a.xdxf.dz", "/x/a.Xdxf.DZ"})
    EXPECT_TRUE(HasXdxfName(name)) << name;
  // There must be a name before the suffix: ".xdxf" and "dir/.xdxf.gz" have none. The suffix must
  // also end the path, which a closing slash prevents.
  for (const char* name : {".xdxf", "dir/.xdxf.gz", "a.xdxf.bz2", "a.xml", "xdxf", "a.xdxf/"})
    EXPECT_FALSE(HasXdxfName(name)) << name;
  const std::string comment = "<!-- " + std::string(100, 'x') + " -->";
  // A byte order mark, white space, the declaration, comments and a DOCTYPE may come before the
  // root element. The ">" in the quoted "b>c" must not be taken for the end of the DOCTYPE. The
  // strings are spelled out as std::string because a braced list in a range-for needs one type
  // throughout.
  for (const std::string& first :
       {std::string("<xdxf>"), std::string("\xEF\xBB\xBF<xdxf format=\"visual\">"),
        "<?xml version=\"1.0\"?>\n" + comment + "\n<!DOCTYPE xdxf SYSTEM \"xdxf.dtd\">\n<xdxf\n",
        std::string("<!DOCTYPE xdxf [ <!ENTITY a \"b>c\"> ]><xdxf/>"), std::string(" \n<xdxf\tlang_from=\"x\"")})
    EXPECT_TRUE(LooksLikeXdxf(first)) << first;
  // <xdxf> must be the first element, and its name must be seen to end: "<xdxf" cut off there
  // might still become "<xdxfs>". One inside a comment or after other text does not count.
  for (const std::string& first :
       {std::string("<xdxfs>"), std::string("<xdxf"), std::string("<TEI><xdxf>"), std::string("<!-- <xdxf> "),
        std::string("<?xml version=\"1.0\"?>"), std::string("#NAME \"x\"\n<xdxf>"), std::string("")})
    EXPECT_FALSE(LooksLikeXdxf(first)) << first;
}

// ---- headwords

TEST(XdxfHeadwordTest, GivesEveryKeyOfAnArticleWithAndWithoutItsOptionalParts) {
  // In the third row the first key gives look_after and the second gives look_after and
  // to_look_after; the repeated one is dropped, which leaves two lines. "Word" and "word" are
  // different headwords and both stay. Yet the sort takes W and w as equal: "W alpha" keeps its
  // place between the two articles of "w".
  const struct {
    std::string_view article;
    Strings lines;
  } cases[] = {
      {"<ar><k>colo<opt>u</opt>r</k> paint</ar>", {"color paint", "colour paint"}},
      {"<ar><k>one</k>\n<k>two</k>\ntext</ar>", {"one text", "two text"}},
      // Several words are joined; white space inside a key is one space.
      {"<ar><k>  look\n after </k><k><opt>to </opt>look  after</k>care</ar>",
       {"look_after care", "to_look_after care"}},
      // The same headword twice gives one line.
      {"<ar><k>word</k><k>Word</k><k>word</k>x</ar>", {"Word x", "word x"}},
      // The articles of one headword keep the file's order.
      {"<ar><k>w</k>zeta</ar><ar><k>W</k>alpha</ar><ar><k>w</k>beta</ar>", {"w zeta", "W alpha", "w beta"}},
      // Markup inside a key is its text.
      {"<ar><k><b>bold</b>ly<opt><i>!</i></opt></k>x</ar>", {"boldly x", "boldly! x"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(XdxfLines(Visual(c.article)), c.lines) << c.article;
}

// Each <opt> doubles the forms, so four parts give 2^4 = 16, which is just the limit, and nothing
// is cut.
TEST(XdxfHeadwordTest, GivesAtMostSixteenFormsOfManyOptionalParts) {
  const XdxfConverted four =
      ConvertXdxfText(Visual("<ar><k>a<opt>b</opt>c<opt>d</opt>e<opt>f</opt>g<opt>h</opt></k>x</ar>"));
  EXPECT_EQ(four.lines.size(), 16U);
  EXPECT_EQ(four.counts.formsCut, 0U);
  const XdxfConverted five =
      ConvertXdxfText(Visual("<ar><k>a<opt>b</opt>c<opt>d</opt>e<opt>f</opt>g<opt>h</opt>i<opt>j</opt></k>x</ar>"));
  ASSERT_FALSE(five.failure);
  // Five parts would give 32 forms, of which 16 are kept.
  EXPECT_EQ(five.lines.size(), 16U);
  // Counts the key whose forms were cut, not the 16 forms lost.
  EXPECT_EQ(five.counts.formsCut, 1U);
  // This counts the headwords given, not the <k> elements, of which there is one.
  EXPECT_EQ(five.counts.keys, 16U);
  // All of them first, none next.
  EXPECT_NE(std::find(five.lines.begin(), five.lines.end(), "abcdefghij x"), five.lines.end());
  // The form without any optional part has to survive the cut, though it would come last if the
  // forms were simply counted down from the full one.
  EXPECT_NE(std::find(five.lines.begin(), five.lines.end(), "acegi x"), five.lines.end());
}

// ---- whole files

TEST(XdxfFileTest, ReadsTheVisualLayout) {
  // The <k> inside <abbreviations> must not become a headword, and the section gives no text
  // either. The newline after a key starts no " | ", while the one before "1)" does.
  const std::string file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE xdxf SYSTEM \"http://xdxf.sourceforge.net/xdxf_lousy.dtd\">\n"
      "<xdxf lang_from=\"ENG\" lang_to=\"RUS\" format=\"visual\">\n"
      "<full_name>Small English-Russian</full_name>\n"
      "<description>A small one.\nOf two articles.</description>\n"
      "<abbreviations><abr_def><k>n.</k><v>noun</v></abr_def></abbreviations>\n"
      "<ar><k>abandon</k>\n <tr>ə'bændən</tr> <abr>v.</abr>\n 1) покидать <ex>to abandon ship</ex>\n"
      " <rref>abandon.wav</rref></ar>\n"
      "<ar><k>go</k><k>went</k>\nидти; <i>см. тж.</i> <kref>gone</kref></ar>\n"
      "</xdxf>\n";
  const XdxfConverted converted = ConvertXdxfText(file);
  ASSERT_FALSE(converted.failure) << converted.failure->what;
  // The newline in the description becomes " | " in this layout; in the logical one below it is
  // only a space.
  const Strings expected = {
      "00-database-info A small one. | Of two articles. | Index language: ENG | Contents language: RUS",
      "00-database-short Small English-Russian",
      "abandon ə'bændən v. | 1) покидать to abandon ship",
      "go идти; см. тж. gone",
      "went идти; см. тж. gone",
  };
  EXPECT_EQ(converted.lines, expected);
  EXPECT_FALSE(converted.counts.logical);
  EXPECT_EQ(converted.counts.articles, 2U);
  // abandon, go and went: an article with two keys counts twice here but once among the articles.
  EXPECT_EQ(converted.counts.keys, 3U);
  EXPECT_EQ(converted.counts.mediaLeftOut, 1U);
  // Compressed, the same.
  const XdxfConverted packed = ConvertXdxfText(testing::Dictzip(file, 64), true);
  ASSERT_FALSE(packed.failure) << packed.failure->what;
  EXPECT_EQ(packed.lines, expected);
}

TEST(XdxfFileTest, ReadsTheLogicalLayout) {
  // The languages are given twice with different values, "fr" and "en" on <xdxf> but "FRE" and
  // "ENG" in <languages>, so the result shows which one is used. Line ends and indentation between
  // elements are mere white space in this layout; the parts come from <def> and <br/>.
  const std::string file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xdxf lang_from=\"fr\" lang_to=\"en\" format=\"logical\" revision=\"033\">\n"
      "  <meta_info>\n"
      "    <languages><from xml:lang=\"FRE\"/><to xml:lang=\"ENG\"/></languages>\n"
      "    <title>Fr-En</title>\n"
      "    <full_title>French-English dictionary</full_title>\n"
      "    <description>Words of\n  French.<br/>Second paragraph.</description>\n"
      "    <abbreviations><abbr_def><abbr_k>n</abbr_k><abbr_v>noun</abbr_v></abbr_def></abbreviations>\n"
      "    <publisher>Someone</publisher>\n"
      "    <authors><author role=\"compiler\">A. B.</author><author>C. D.</author></authors>\n"
      "    <file_ver>1.2</file_ver>\n"
      "    <creation_date>01-01-2020</creation_date>\n"
      "  </meta_info>\n"
      "  <lexicon>\n"
      "    <ar>\n"
      "      <k>maison</k>\n"
      "      <def>\n"
      "        <gr><abbr>n</abbr> <abbr>f</abbr></gr>\n"
      "        <def><deftext>house</deftext>\n"
      "          <ex type=\"exm\"><ex_orig>une grande maison</ex_orig><ex_tran>a big house</ex_tran></ex></def>\n"
      "        <def><co>figurative</co> <dtrn>home</dtrn>\n"
      "          <sr><kref type=\"syn\">foyer</kref><kref type=\"syn\">logis</kref></sr></def>\n"
      "        <etm>from Latin <i>mansio</i></etm> <categ>building</categ>\n"
      "      </def>\n"
      "    </ar>\n"
      "    <ar><k>chat</k><def><def>cat</def><def><tr>ʃa</tr> chat (internet)</def></def></ar>\n"
      "  </lexicon>\n"
      "</xdxf>\n";
  const XdxfConverted converted = ConvertXdxfText(file);
  ASSERT_FALSE(converted.failure) << converted.failure->what;
  // The attributes of <xdxf> win over <languages>. The full title is listed among the information
  // because <title> already gives the name. "chat" comes before "maison" through the sort, though
  // it is second in the file. <etm> stands after the nested definitions and so starts a part of
  // its own.
  const Strings expected = {
      "00-database-info Words of French. | Second paragraph. | Full title: French-English dictionary | "
      "Publisher: Someone | Authors: A. B. C. D. | Version: 1.2 | Created: 01-01-2020 | Index language: fr | "
      "Contents language: en",
      "00-database-short Fr-En",
      "chat cat | ʃa chat (internet)",
      "maison n f | house | une grande maison a big house | figurative home foyer logis | from Latin mansio building",
  };
  EXPECT_EQ(converted.lines, expected);
  EXPECT_TRUE(converted.counts.logical);
  EXPECT_EQ(converted.counts.articles, 2U);
}

TEST(XdxfFileTest, ExpandsTheEntitiesOfTheDocumentAndKeepsCdata) {
  // &both; holds another entity: it becomes "&rus; &amp; more" and then "Russian & more". What
  // looks like a tag inside CDATA stays text.
  const std::string file =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE xdxf [\n<!ENTITY rus \"Russian\">\n<!ENTITY both \"&rus; &amp; more\">\n]>\n"
      "<xdxf format=\"visual\"><full_name>&both;</full_name>"
      "<ar><k>a&amp;b</k>&rus; <![CDATA[<not a tag> & ]]>&#x263A;</ar></xdxf>";
  EXPECT_EQ(XdxfLines(file), (Strings{"00-database-short Russian & more", "a&b Russian <not a tag> & ☺"}));
}

TEST(XdxfFileTest, TakesTheNameFromTheTitleOrTheFullTitle) {
  // The full title takes the place of a missing <title>; otherwise it goes to the information,
  // unless it only repeats the title. A second <title> is ignored. The last row shows that no
  // metadata and an empty lexicon give no lines, and that this is no failure.
  const struct {
    std::string_view meta;
    Strings lines;
  } cases[] = {
      {"<full_title>Long</full_title>", {"00-database-short Long"}},
      {"<title>Short</title><full_title>Long</full_title>",
       {"00-database-info Full title: Long", "00-database-short Short"}},
      {"<title>Same</title><full_title>Same</full_title><title>Second</title>", {"00-database-short Same"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::string file =
        "<xdxf format=\"logical\"><meta_info>" + std::string(c.meta) + "</meta_info><lexicon/></xdxf>";
    EXPECT_EQ(XdxfLines(file), c.lines) << c.meta;
  }
}

TEST(XdxfFileTest, CountsTheArticlesThatGiveNoLine) {
  // Only the last of the four articles gives a line. The second has a key, but its whole content
  // is a resource, so it has no text; the resource is counted all the same.
  const XdxfConverted converted = ConvertXdxfText(
      Visual("<ar>no key</ar><ar><k>empty</k> <rref>a.wav</rref> </ar><ar><k> </k>x</ar><ar><k>w</k>t</ar>"));
  ASSERT_FALSE(converted.failure);
  EXPECT_EQ(converted.lines, Strings{"w t"});
  EXPECT_EQ(converted.counts.articles, 4U);
  EXPECT_EQ(converted.counts.articlesWithoutKey, 2U);  // the blank key gives no form
  EXPECT_EQ(converted.counts.articlesWithoutText, 1U);
  EXPECT_EQ(converted.counts.mediaLeftOut, 1U);
}

TEST(XdxfFileTest, ReadsAFileThatComesAByteAtATime) {
  // Text in many pieces, and a key and a character cut between them.
  class ByteAtATime final : public ByteInput {
   public:
    // Keeps only a view, so the bytes must outlive the input.
    explicit ByteAtATime(std::string_view bytes) noexcept : rest_(bytes) {}
    // Zero means the end of the input, so it is returned only when nothing is left or there is no
    // room; otherwise one byte is handed over, whatever the size of the buffer.
    long Read(std::span<char> into) noexcept override {
      if (rest_.empty() || into.empty())
        return 0;
      into[0] = rest_.front();
      rest_.remove_prefix(1);
      return 1;
    }

   private:
    std::string_view rest_;
  };
  // Held in a variable because the input below only views it. The Cyrillic letters take two bytes
  // each, so every one of them is cut between two reads.
  const std::string file = Visual("<ar><k>colo<opt>u</opt>r</k>\n  цвет  <b>x</b>y</ar>");
  ByteAtATime input(file);
  LineStore store;
  XdxfCounts counts;
  // Called directly, since ConvertXdxfText reads from a MemoryInput only.
  ASSERT_FALSE(MakeXdxfLines(input, false, store, counts));
  store.Sort();
  Strings lines;
  for (const std::string_view line : store.Lines())
    lines.emplace_back(line);
  EXPECT_EQ(lines, (Strings{"color цвет xy", "colour цвет xy"}));
}

TEST(XdxfFileTest, RefusesWhatIsNoXdxfOrNoXml) {
  const struct {
    std::string file;
    std::string_view told;
  } cases[] = {
      {"<TEI><text/></TEI>", "the root element is <TEI>, where XDXF has <xdxf>"},
      {Visual("<ar><k>a</k>text"), "line 4, column 3: mismatched tag"},
      {"<xdxf><ar><k>a</k>t</ar>", "no element found"},
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><xdxf/>", "unknown encoding"},
      {"<xdxf><ar><k>\xFF</k>t</ar></xdxf>", "not well-formed"},
      {"", "no element found"},
      {"<xdxf><ar><k>a</k>" + Repeated("<i>", 300), "nested deeper than 256"},
  };
  for (const auto& c : cases) {
    const XdxfConverted converted = ConvertXdxfText(c.file);
    ASSERT_TRUE(converted.failure) << c.file;
    // The message is searched for the text, not compared whole, as position and wording around it
    // vary by case.
    EXPECT_NE(converted.failure->what.find(c.told), std::string::npos) << converted.failure->what;
  }
}

TEST(XdxfFileTest, RefusesAFileWhoseLinesPassTheirGrowthBound) {
  // Many keys of one long text: each key its own copy of it.
  std::string keys;
  // 200 keys with a text of 10000 bytes make about 2 MB of lines from a file of some 12 KB.
  for (int i = 0; i < 200; ++i)
    keys += "<k>w" + std::to_string(i) + "</k>";
  const std::string file = Visual("<ar><k>first</k>x</ar><ar>" + keys + std::string(10000, 'x') + "</ar>");
  // 2 MB is past an allowance of 1000000 but within the 3000000 tried below. The small first
  // article passes, so the message has to name article 2.
  const XdxfConverted refused = ConvertXdxfText(file, false, 1000000);
  ASSERT_TRUE(refused.failure);
  EXPECT_NE(refused.failure->what.find("(article 2)"), std::string::npos) << refused.failure->what;
  EXPECT_FALSE(ConvertXdxfText(file, false, 3000000).failure);
}

TEST(XdxfFileTest, CutsAHugeTextIntoLinesTheLookupReads) {
  // The text has no white space at all, so it has to be cut in the middle of a word.
  const XdxfConverted converted = ConvertXdxfText(Visual("<ar><k>huge</k>" + std::string(300000, 'x') + "</ar>"));
  ASSERT_FALSE(converted.failure) << converted.failure->what;
  ASSERT_GT(converted.lines.size(), 1U);
  // Counts the lines that come out of the splitting, not the texts that were split.
  EXPECT_EQ(converted.counts.linesSplit, converted.lines.size());
  for (const std::string& line : converted.lines) {
    // Each piece repeats the headword, so that a lookup finds all of them.
    EXPECT_TRUE(line.starts_with("huge "));
    // The headword counts towards the length, so 300000 bytes need at least five lines.
    EXPECT_LT(line.size(), 65536U);
  }
}

}  // namespace
}  // namespace define::convert
