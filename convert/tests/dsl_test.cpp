// The DSL source: its encodings, headword lines, the rendering of card
// bodies, whole files read from memory and from a folder, and hostile
// files.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "byte_input.hpp"
#include "command.hpp"
#include "dictd_fixture.hpp"
#include "dsl_body.hpp"
#include "dsl_convert.hpp"
#include "dsl_decode.hpp"
#include "dsl_headword.hpp"

namespace define::convert {
namespace {

using define::testing::TempDir;

// UTF-8 text as UTF-16, little-endian or big-endian, each byte of it a
// character (the tests' texts are ASCII but for the code points given
// with Wide).
std::string Utf16(std::string_view text, bool big) {
  // The length of each sequence is read from its lead byte, and the bytes after it are taken
  // without a check, so the text must be well-formed UTF-8. No byte order mark is written; callers
  // that want one put it in front.
  std::string out;
  // One 16-bit unit becomes two bytes, and the order of the two is all that differs between the
  // encodings.
  const auto put = [&](unsigned unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFFU);
    out.push_back(big ? high : low);
    out.push_back(big ? low : high);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      put(byte);
    } else if ((byte & 0xE0U) == 0xC0U) {
      // Two bytes carry 5 and 6 bits: é is C3 A9, so (0x03 << 6) | 0x29 gives 0xE9. The extra step
      // of i passes the second byte, which the loop would otherwise read as a lead byte.
      put(((byte & 0x1FU) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3FU));
      i += 1;
    } else if ((byte & 0xF0U) == 0xE0U) {
      // Three bytes carry 4, 6 and 6 bits: € is E2 82 AC, so 0x2000 | 0x80 | 0x2C gives 0x20AC.
      put(((byte & 0x0FU) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3FU) << 6) |
          (static_cast<unsigned char>(text[i + 2]) & 0x3FU));
      i += 2;
    } else {
      const unsigned point = ((byte & 0x07U) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3FU) << 12) |
                             ((static_cast<unsigned char>(text[i + 2]) & 0x3FU) << 6) |
                             (static_cast<unsigned char>(text[i + 3]) & 0x3FU);
      // A code point past 0xFFFF takes two units. 😀 is 0x1F600; less 0x10000 that is 0xF600, whose
      // upper ten bits (0x3D) give the high half 0xD83D and whose lower ten (0x200) give the low
      // half 0xDE00. The high half goes first in either byte order.
      put(0xD800 + ((point - 0x10000) >> 10));
      put(0xDC00 + ((point - 0x10000) & 0x3FFU));
      i += 3;
    }
  }
  return out;
}

// What one conversion gave. The lines are copies, so they outlive the store they were made in.
struct DslConverted {
  std::vector<std::string> lines;
  DslCounts counts;
  MaybeFailure failure;
};

DslConverted ConvertDslText(std::string_view bytes, bool compressed = false,
                            std::uint64_t allowance = kGrowthAllowance) {
  DslConverted converted;
  MemoryInput input(bytes);
  LineStore store;
  // A failure is kept rather than asserted here, since some tests expect one; the lines and counts
  // reached by then are returned with it.
  converted.failure = MakeDslLines(input, compressed, store, converted.counts, allowance);
  // Cards come in the order of the file. Sorting lets the tests list what they expect in byte
  // order, where the "00-database" lines stand first.
  store.Sort();
  for (const std::string_view line : store.Lines())
    converted.lines.emplace_back(line);
  return converted;
}

std::vector<std::string> DslLines(std::string_view bytes) {
  DslConverted converted = ConvertDslText(bytes);
  // EXPECT and not ASSERT, which can only be used in a function that returns void. The text after
  // << is evaluated only when the check fails, so the failure is not read when there is none.
  EXPECT_FALSE(converted.failure) << converted.failure->what;
  return converted.lines;
}

using Strings = std::vector<std::string>;

// ---- encodings

TEST(DslEncodingTest, IsToldByTheByteOrderMarkOrTheZeroBytes) {
  // The rows without a mark give their length, 4, because a string_view made from a plain literal
  // ends at its first zero byte, and there the zeros are what tells the encoding. On which side of
  // the '#' the zero stands gives the byte order.
  const struct {
    std::string_view start;
    DslEncoding encoding;
    std::size_t mark;
  } cases[] = {
      {"\xFF\xFE#\0N\0", DslEncoding::kUtf16Le, 2},
      {"\xFE\xFF\0#\0N", DslEncoding::kUtf16Be, 2},
      {"\xEF\xBB\xBF#NAME", DslEncoding::kUtf8, 3},
      {"#NAME", DslEncoding::kUtf8, 0},
      {std::string_view("#\0N\0", 4), DslEncoding::kUtf16Le, 0},
      {std::string_view("\0#\0N", 4), DslEncoding::kUtf16Be, 0},
      {"", DslEncoding::kUtf8, 0},
  };
  for (const auto& c : cases) {
    const DslStart start = DetectDslEncoding(c.start);
    EXPECT_EQ(start.encoding, c.encoding) << c.start;
    // The mark's length is what a reader has to skip before decoding: 2 for UTF-16, 3 for UTF-8,
    // and 0 where the encoding was told without one.
    EXPECT_EQ(start.markBytes, c.mark) << c.start;
  }
}

TEST(DslEncodingTest, DecodesUtf16WhereverThePiecesEndAndReplacesUnpairedHalves) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  for (const bool big : {false, true}) {
    const std::string bytes = Utf16(text, big);
    // The text takes 12 bytes, so there are 13 cuts, the first and last of which leave one piece
    // empty. A cut at 7 splits the high half of 😀 in the middle of its unit, and a cut at 8 falls
    // between its two halves; the decoder has to carry either over to the next call.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      DslDecoder decoder(big ? DslEncoding::kUtf16Be : DslEncoding::kUtf16Le);
      std::string out;
      decoder.Decode(std::string_view(bytes).substr(0, cut), out);
      decoder.Decode(std::string_view(bytes).substr(cut), out);
      // Only the end of the input shows that a held byte or high half will get no partner, so
      // Finish must follow the last piece.
      decoder.Finish(out);
      EXPECT_EQ(out, text) << cut;
      EXPECT_EQ(decoder.replaced(), 0U);
    }
  }
  // In the last row the first high half is followed by another, so it alone is replaced, and the
  // second still pairs with the low half to give U+10000. The first row's literal is split because
  // a hex escape takes in every hex digit after it, and "\xD8a" would be one escape.
  const struct {
    std::string_view bytes;  // little-endian
    std::string_view text;
    std::size_t replaced;
  } cases[] = {
      {std::string_view("\x00\xD8"
                        "a\0",
                        4),
       "\xEF\xBF\xBD"
       "a",
       1},                                                       // a high half alone
      {std::string_view("a\0\x00\xDC", 4), "a\xEF\xBF\xBD", 1},  // a low half alone
      {std::string_view("a\0\x00\xD8", 4), "a\xEF\xBF\xBD", 1},  // a high half at the end
      {std::string_view("a\0b", 3), "a\xEF\xBF\xBD", 1},         // an odd byte at the end
      {std::string_view("\x00\xD8\x00\xD8\x00\xDC", 6), "\xEF\xBF\xBD\xF0\x90\x80\x80", 1},
  };
  for (const auto& c : cases) {
    DslDecoder decoder(DslEncoding::kUtf16Le);
    std::string out;
    decoder.Decode(c.bytes, out);
    decoder.Finish(out);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(decoder.replaced(), c.replaced);
  }
}

// ---- headword lines

TEST(DslHeadwordTest, GivesTheFormsThatTheLineIndexes) {
  // The forms are compared in order: first with every optional part, then with none, then the
  // mixtures, as "(to) put (up)" shows. Parts in braces are left out of forms and shown text
  // alike. Nested round brackets count as one part, so "a(b(c)d)e" has two forms and not four. A
  // form left empty is dropped, which is why "(only)" gives one and "{all}" none. A bracket
  // without its partner stays as text.
  const struct {
    std::string_view line;
    Strings forms;
    std::string_view shown;
  } cases[] = {
      {"colo(u)r", {"colour", "color"}, "colour"},
      {"{to }go", {"go"}, "go"},
      {"make {smb.} do", {"make do"}, "make do"},
      {"(to) put (up)", {"to put up", "put", "to put", "put up"}, "to put up"},
      {"a\\(b\\)", {"a(b)"}, "a(b)"},
      {"\\{x\\} \\~ \\\\ \\@ \\[y\\]", {"{x} ~ \\ @ [y]"}, "{x} ~ \\ @ [y]"},
      {"colo\\(u)r", {"colo(u)r"}, "colo(u)r"},
      {"open(ed", {"open(ed"}, "open(ed"},
      {"open{ed", {"open{ed"}, "open{ed"},
      {"close)d}", {"close)d}"}, "close)d}"},
      {"a(b(c)d)e", {"abcde", "ae"}, "abcde"},
      {"{[i]}stem{[/i]}", {"stem"}, "stem"},
      {"{all}", {}, ""},
      {"(only)", {"only"}, "only"},
      {"  spaced   out  ", {"spaced out"}, "spaced out"},
  };
  for (const auto& c : cases) {
    const DslHeadword headword = ParseDslHeadword(c.line);
    EXPECT_EQ(headword.forms, c.forms) << c.line;
    EXPECT_EQ(headword.shown, c.shown) << c.line;
    EXPECT_FALSE(headword.formsCut) << c.line;
  }
}

TEST(DslHeadwordTest, GivesAtMostSixteenFormsOfManyOptionalParts) {
  // Four optional parts have 2 to the 4th, or 16, combinations, which just fill the limit, so
  // nothing is cut. The fifth part in the last check would make 32.
  const DslHeadword four = ParseDslHeadword("(a)(b)(c)(d)x");
  EXPECT_EQ(four.forms.size(), 16U);
  EXPECT_FALSE(four.formsCut);
  EXPECT_EQ(four.forms[0], "abcdx");
  EXPECT_EQ(four.forms[1], "x");
  std::string many;
  // With 2000 parts the combinations cannot be listed and trimmed afterwards; the limit has to
  // hold while they are made. The form without any part, "q", must still be among those kept.
  for (int i = 0; i < 2000; ++i)
    many += "(" + std::to_string(i) + ")";
  const DslHeadword cut = ParseDslHeadword(many + "q");
  EXPECT_EQ(cut.forms.size(), 16U);
  EXPECT_TRUE(cut.formsCut);
  EXPECT_EQ(cut.forms[1], "q");
  EXPECT_TRUE(ParseDslHeadword("(a)(b)(c)(d)(e)x").formsCut);
}

// ---- bodies

std::string RenderedBody(std::string_view line, std::string_view shown = "word") {
  // Renders one line into an empty text, so no separator from an earlier line comes before it. The
  // media count is dropped here, and `shown` is what a '~' turns into.
  std::string text;
  std::size_t media = 0;
  AppendDslLine(line, shown, text, media);
  return text;
}

TEST(DslBodyTest, RendersTheMarkupAsPlainText) {
  // An [m] tag starts a new piece, set off by " | " only when text stands before it. Spaces around
  // removed parts collapse, so "hear [s]..[/s] it" has a single space. Unknown names such as
  // [unknown] and [x ] go as tags do, while [p.1] and [x:y] stay as text. An opener without its
  // closer, such as "[7", "{{" or "<<", is kept as written. In "<<a <<b>>" the first "<<" is the
  // one that is closed, and the inner one is plain text.
  const struct {
    std::string_view line;
    std::string_view text;
  } cases[] = {
      {"\t[m1][b]1.[/b] [trn]a [i]thing[/i][/trn][/m]", "1. a thing"},
      {"[m1]one[/m][m1]two[/m]", "one | two"},
      {"a [m2]b[/m] [m]c", "a | b | c"},
      {"[p]n[/p] [c darkblue]blue[/c] [lang id=1033]en[/lang] x[sup]2[/sup] H[sub]2[/sub]O", "n blue en x2 H2O"},
      {"[ex][lang name=\"English\"]a ~ here[/lang][/ex]", "a word here"},
      {"[com]([i]old[/i])[/com] [*]more[/*]", "(old) more"},
      {"[']a[/']b [!trs]c[/!trs] [u]d[/u] [url]http://x.org/[/url]", "ab c d http://x.org/"},
      {"see <<other word>> and [ref]third[/ref]", "see other word and third"},
      {"hear [s]word.wav[/s] it [s]pic.jpg[/s]", "hear it"},
      {"[video]clip.avi[/video]shown", "shown"},
      {"\\[not a tag\\] \\~ \\\\ \\<<x>>", "[not a tag] ~ \\ <<x>>"},
      {"[unknown]kept[/unknown] [t]too[/t]", "kept too"},
      {"{{a comment}}text", "text"},
      {"a [b]bold never closed", "a bold never closed"},
      {"an [s]unclosed sound", "an unclosed sound"},
      {"a [ bracket] [x ]y [7", "a [ bracket] y [7"},
      {"a [[b]] c", "a [] c"},
      {"see [p.1] [x:y]", "see [p.1] [x:y]"},
      {"<<a <<b>>", "a <<b"},
      {"x >> y << z", "x >> y << z"},
      {"{{open comment", "{{open comment"},
      {"~s and ~", "words and word"},
      {"  \t  ", ""},
      {"trailing \\", "trailing \\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RenderedBody(c.line), c.text) << c.line;
}

TEST(DslBodyTest, CountsTheMediaLeftOut) {
  std::string text;
  std::size_t media = 0;
  // Two sounds and one video are closed and leave the text. The last [s] has no end, so only the
  // tag goes: its word stays and it is not counted.
  AppendDslLine("[s]a.wav[/s] x [s]b.wav[/s] [video]c[/video] [s]open", "w", text, media);
  EXPECT_EQ(media, 3U);
  EXPECT_EQ(text, "x open");
}

// Each line is 200,000 openers that are never closed. Were the rest of the line searched afresh
// for a closer at each "[s]", the 600,000 bytes would cost some 60 billion steps, and the test
// would seem to hang. No clock is read, so the result does not hang on the speed of the machine.
TEST(DslBodyTest, TakesTimeInProportionToTheLine) {
  const struct {
    std::string_view unit;
    std::string_view rendered;
  } cases[] = {{"[s]", ""}, {"<<", "<<"}, {"[", "["}, {"{{", "{{"}, {"[b]", ""}};
  for (const auto& c : cases) {
    std::string line;
    for (int i = 0; i < 200000; ++i)
      line += c.unit;
    std::string expected;
    for (int i = 0; i < 200000; ++i)
      expected += c.rendered;
    // The final x shows that text after all those openers is still reached.
    EXPECT_EQ(RenderedBody(line + "x"), expected + "x") << c.unit;
  }
}

// ---- whole files

constexpr std::string_view kHeader =
    "#NAME \"English-Russian\"\n#INDEX_LANGUAGE \"English\"\n#CONTENTS_LANGUAGE \"Russian\"\n\n";

TEST(DslFileTest, GivesTheHeaderAsInformationAndEachCardItsLines) {
  // Both forms of "colo(u)r" get the same text, in which '~' stands for the shown form: even the
  // line of "color" says "the colour red". The two headwords above the last body make one card
  // with two lines.
  const std::string file = std::string(kHeader) +
                           "colo(u)r\n"
                           "\t[m1][p]n[/p] цвет\n"
                           "\t[m2][ex]the ~ red[/ex]\n"
                           "\n"
                           "{to }go\n"
                           "went\n"
                           "\t[trn]идти[/trn] [s]go.wav[/s]\n";
  const DslConverted converted = ConvertDslText(file);
  ASSERT_FALSE(converted.failure);
  EXPECT_EQ(converted.lines, (Strings{"00-database-info Index language: English | Contents language: Russian",
                                      "00-database-short English-Russian", "color n цвет | the colour red",
                                      "colour n цвет | the colour red", "go идти", "went идти"}));
  EXPECT_EQ(converted.counts.cards, 2U);
  // The sound is counted once for its card, not once for each of the two headwords.
  EXPECT_EQ(converted.counts.mediaLeftOut, 1U);
  // Two information lines and two lines for each of the two cards.
  EXPECT_EQ(converted.counts.linesAdded, 6U);
}

TEST(DslFileTest, ReadsEveryEncodingAlike) {
  // The é and the 😀 take one unit and two in UTF-16, and the card's lines end in CR LF while the
  // header's end in LF alone, so each encoding is tried with both. The last of the five inputs has
  // no mark and is known by its zero bytes.
  const std::string file = std::string(kHeader) + "\xC3\xA9t\xC3\xA9\r\n\t\xF0\x9F\x98\x80 summer\r\n";
  const Strings expected = {"00-database-info Index language: English | Contents language: Russian",
                            "00-database-short English-Russian", "été 😀 summer"};
  EXPECT_EQ(DslLines(file), expected);
  EXPECT_EQ(DslLines("\xEF\xBB\xBF" + file), expected);
  EXPECT_EQ(DslLines("\xFF\xFE" + Utf16(file, false)), expected);
  EXPECT_EQ(DslLines("\xFE\xFF" + Utf16(file, true)), expected);
  EXPECT_EQ(DslLines(Utf16(file, false)), expected);
}

// Hands out its bytes one at a time.
class Trickle final : public ByteInput {
 public:
  // Holds a view, not a copy, so the bytes must outlive the reader.
  explicit Trickle(std::string_view bytes) noexcept : rest_(bytes) {}
  long Read(std::span<char> into) noexcept override {
    // Zero means the end of the input; an empty buffer also gives zero, since there is no room for
    // a byte.
    if (rest_.empty() || into.empty())
      return 0;
    into[0] = rest_.front();
    rest_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view rest_;
};

TEST(DslFileTest, ReadsAFileThatComesAByteAtATime) {
  const std::string file = std::string(kHeader) + "w\n\tone\nv\n\ttwo\n";
  // A byte at a time parts the mark, every UTF-16 unit and every line from its end, so each state
  // kept between reads is used. The strings live as long as the loop, which the view inside
  // Trickle needs.
  for (const std::string& bytes : {file, "\xFF\xFE" + Utf16(file, false), "\xFE\xFF" + Utf16(file, true)}) {
    Trickle input(bytes);
    LineStore store;
    DslCounts counts;
    ASSERT_FALSE(MakeDslLines(input, false, store, counts));
    store.Sort();
    // Two information lines and one for each card; "w one" sorts last although its card comes
    // first.
    EXPECT_EQ(store.Lines().size(), 4U);
    EXPECT_EQ(store.Lines().back(), "w one");
    EXPECT_EQ(counts.bytesReplaced, 0U);
  }
}

TEST(DslFileTest, GivesTheInformationOfAFileWithoutCards) {
  // The information is given even when no headword follows, and a language the header does not
  // name is left out of it. An empty input gives no information line either.
  EXPECT_EQ(DslLines("#NAME \"Empty\"\n#CONTENTS_LANGUAGE \"German\"\n"),
            (Strings{"00-database-info Contents language: German", "00-database-short Empty"}));
  EXPECT_EQ(DslLines(""), Strings{});
}

TEST(DslFileTest, RepairsAndCountsWhatIsNotText) {
  // In the second row the lone "x" is half a unit, found only at the end of the input. In the
  // third a low half stands between two sound characters, and both of them are kept.
  const struct {
    std::string bytes;
    std::string_view line;
    std::size_t replaced;
  } cases[] = {
      {"w\n\tbad \xFF byte\n", "w bad \xEF\xBF\xBD byte", 1},
      {"\xFF\xFE" + Utf16("w\n\tcut", false) + "x", "w cut\xEF\xBF\xBD", 1},
      {"\xFF\xFE" + Utf16("w\n\ta", false) + std::string("\x00\xDC", 2) + Utf16("b\n", false),
       "w a\xEF\xBF\xBD"
       "b",
       1},
  };
  for (const auto& c : cases) {
    const DslConverted converted = ConvertDslText(c.bytes);
    ASSERT_FALSE(converted.failure);
    EXPECT_EQ(converted.lines, Strings{std::string(c.line)});
    EXPECT_EQ(converted.counts.bytesReplaced, c.replaced);
  }
}

TEST(DslFileTest, KeepsCardsApartAndCountsWhatBelongsToNone) {
  // The body before "first" has no card to go to. Blank lines do not end a card, so "three" still
  // belongs to "third". "last" has no body: it is among the four cards but gives no line. The
  // include is counted, and its file is not read.
  const DslConverted converted = ConvertDslText(
      "#NAME \"n\"\n#INCLUDE \"other.dsl\"\n\tlost body\nfirst\n\tone\nsecond\n\ttwo\n\n\nthird\n\n\tthree\nlast\n");
  ASSERT_FALSE(converted.failure);
  EXPECT_EQ(converted.lines, (Strings{"00-database-short n", "first one", "second two", "third three"}));
  EXPECT_EQ(converted.counts.includesIgnored, 1U);
  EXPECT_EQ(converted.counts.bodyLinesWithoutCard, 1U);
  EXPECT_EQ(converted.counts.cardsWithoutText, 1U);
  EXPECT_EQ(converted.counts.cards, 4U);
}

TEST(DslFileTest, GivesTheSameLinesOfACardsHeadwordsOnce) {
  // The three headwords give four forms, but three of them are "colour", so two lines remain.
  EXPECT_EQ(DslLines("colo(u)r\ncolour\n{the} colour\n\tx\n"), (Strings{"color x", "colour x"}));
  // The first space of a line ends its headword, so a space within the headword is written as an
  // underscore.
  EXPECT_EQ(DslLines("make up\n\ty\n"), Strings{"make_up y"});
}

TEST(DslFileTest, ReadsATruncatedFileAsFarAsItGoes) {
  const std::string file = std::string(kHeader) + "word\n\tits text\nnext\n\tcut sh";
  // Plain text has no mark of its end, so a cut at any byte, even within the header or a headword,
  // leaves a shorter file and not a failure.
  for (std::size_t cut = 0; cut <= file.size(); ++cut) {
    const DslConverted converted = ConvertDslText(std::string_view(file).substr(0, cut));
    EXPECT_FALSE(converted.failure) << cut;
  }
  EXPECT_EQ(ConvertDslText(file).lines.back(), "word its text");
  const std::string compressed = define::convert::testing::Dictzip(file, 16);
  const DslConverted whole = ConvertDslText(compressed, true);
  ASSERT_FALSE(whole.failure);
  EXPECT_EQ(whole.lines.size(), 4U);
  // A gzip stream ends in eight bytes of checksum and length. With five of them gone the text may
  // all be there, yet the conversion must report the loss, unlike that of a cut plain file.
  const DslConverted truncated = ConvertDslText(std::string_view(compressed).substr(0, compressed.size() - 5), true);
  ASSERT_TRUE(truncated.failure);
  EXPECT_NE(truncated.failure->what.find("truncated"), std::string::npos) << truncated.failure->what;
}

TEST(DslFileTest, ReadsHugeLinesAndDeepTags) {
  // The constant is a size_t so that the product is worked out in that type. The other card opens
  // 300,000 tags and closes none, so a call for each level of nesting could run out of stack.
  std::string body(std::size_t{3} * 1024 * 1024, 'a');
  std::string nested;
  for (int i = 0; i < 100000; ++i)
    nested += "[b][i][m1]";
  const DslConverted converted = ConvertDslText("huge\n\t" + body + "\ndeep\n\t" + nested + "x\n");
  ASSERT_FALSE(converted.failure);
  ASSERT_GE(converted.lines.size(), 2U);
  EXPECT_EQ(converted.lines.front(), "deep x");
  std::size_t bytes = 0;
  // The long text may be spread over several lines, each with its headword again. Taking off the 5
  // bytes of "huge " from each leaves the text alone, and the sum shows that nothing was lost or
  // doubled at the joins.
  for (std::size_t i = 1; i < converted.lines.size(); ++i)
    bytes += converted.lines[i].size() - 5;
  EXPECT_EQ(bytes, body.size());
}

TEST(DslFileTest, IsRefusedOnceItsLinesPassTheirBound) {
  // Forty headwords of one text take forty times its bytes.
  std::string file = "first\n\tx\n";
  for (int i = 0; i < 40; ++i)
    file += "w" + std::to_string(i) + "\n";
  // One text of 1,000 bytes under 40 headwords makes some 40 KB of lines from a file of little
  // more than 1 KB. An allowance of 1,000 is soon passed, and the failure names the second card,
  // counting from 1; 40,000 is enough.
  file += "\t" + std::string(1000, 'x') + "\n";
  const DslConverted converted = ConvertDslText(file, false, 1000);
  ASSERT_TRUE(converted.failure);
  EXPECT_NE(converted.failure->what.find("(card 2)"), std::string::npos) << converted.failure->what;
  EXPECT_FALSE(ConvertDslText(file, false, 40000).failure);
}

TEST(DslFileTest, IsReadFromAFolderCompressedOrNot) {
  const TempDir dir;
  const std::string file = std::string(kHeader) + "word\n\ttext\n";
  dir.Write("plain.dsl", file);
  dir.Write("packed.dsl.dz", define::convert::testing::Dictzip(file, 7));
  for (const char* name : {"plain.dsl", "packed.dsl.dz"}) {
    LineStore store;
    DslCounts counts;
    // ConvertDsl gets only the path, so it must find out by itself whether the file is compressed.
    const MaybeFailure failure = ConvertDsl((dir.path() / name).string(), store, counts);
    ASSERT_FALSE(failure) << failure->what;
    ASSERT_EQ(store.Lines().size(), 3U) << name;
    EXPECT_EQ(store.Lines().back(), "word text");
  }
}

TEST(DslFileTest, IsKnownByItsNameAndItsFirstBytes) {
  // Case does not matter, but something must stand before the ending, and only the last part of a
  // path counts: "x.dsl/b" is a file named "b".
  for (const char* name : {"a.dsl", "dir/En-Ru.DSL", "b.dsl.dz", "c.Dsl.Dz"})
    EXPECT_TRUE(HasDslName(name)) << name;
  for (const char* name : {"a.dslx", ".dsl", "dsl", "a.dz", "x.dsl/b", "a.dict.dz"})
    EXPECT_FALSE(HasDslName(name)) << name;
  const std::string start = "#NAME \"x\"\n";
  for (const std::string& bytes : {start, "\xEF\xBB\xBF" + start, "\xFF\xFE" + Utf16(start, false),
                                   "\xFE\xFF" + Utf16(start, true), Utf16(start, false), Utf16(start, true)})
    EXPECT_TRUE(LooksLikeDsl(bytes)) << bytes;
  // The mark and the bytes after it must agree: little-endian promised, but UTF-8 or big-endian
  // text given, is refused. In "#xNxAxMxEx" every second byte is right but the others are not
  // zero, so the first unit is 0x7823 and not '#'.
  for (const std::string& bytes :
       {std::string("#NAM"), std::string("#INDEX_LANGUAGE \"x\""), std::string(" #NAME"), "\xFF\xFE" + start,
        "\xFF\xFE" + Utf16(start, true), std::string("\xFF\xFE#xNxAxMxEx"), std::string()})
    EXPECT_FALSE(LooksLikeDsl(bytes)) << bytes;
}

}  // namespace
}  // namespace define::convert
