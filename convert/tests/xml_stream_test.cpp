/*
 * Checks ParseXml by recording its handler calls as one string and comparing that with the
 * expected text. Each document goes through Parse, which reads it from a MemoryInput and again
 * from a string_view, and expects the same events and failure message from both. The tests cover
 * resolved entities and CDATA, UTF-16 input, an external DTD that is named but not read, and
 * documents that must fail.
 */
#include "xml_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace define::convert {
namespace {

// The events of a document as one string: <name>, </name>, text, and
// the attribute asked for.
class Recorder final : public XmlHandler {
 public:
  std::string events;
  std::string failAt;  // an element whose start fails

  MaybeFailure Start(XmlName name, const XmlAttributes& attributes) override {
    if (name.Is(failAt))
      return Failure{"stopped at " + failAt};
    // The namespace is written at the start tag alone: d in urn:x opens as "<{urn:x}d>" and closes
    // as "</d>".
    events.append("<").append(name.space.empty() ? "" : "{" + std::string(name.space) + "}").append(name.local);
    if (const char* n = attributes.Find("n"))
      events.append(" n=").append(n);
    events.append(">");
    return std::nullopt;
  }
  MaybeFailure End(XmlName name) override {
    events.append("</").append(name.local).append(">");
    return std::nullopt;
  }
  MaybeFailure Text(std::string_view text) override {
    events.append(text);
    return std::nullopt;
  }
};

// Reads the document from an input, and where it is in memory, which must
// tell the same.
MaybeFailure Parse(const std::string& document, Recorder& recorder) {
  MemoryInput input(document);
  MaybeFailure read = ParseXml(input, false, recorder);
  Recorder held;
  // Without the same failAt this run would go on past the element that stopped the first, and the
  // two would differ.
  held.failAt = recorder.failAt;
  const MaybeFailure inPlace = ParseXml(std::string_view(document), held);
  EXPECT_EQ(held.events, recorder.events);
  EXPECT_EQ(inPlace ? inPlace->what : "", read ? read->what : "");
  return read;
}

TEST(XmlStreamTest, TellsElementsTextAndAttributesWithEntitiesAndCdataResolved) {
  Recorder recorder;
  const auto failure = Parse(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY w \"word\">]>"
      "<d xmlns=\"urn:x\"><e n=\"1\" xml:lang=\"en\">&w; &amp; &#x3B8;<![CDATA[<b>]]></e><f xmlns=\"\"/></d>",
      recorder);
  ASSERT_FALSE(failure) << failure->what;
  // The "<b>" here is text from the CDATA section, not an element, so no "</b>" follows. f has no
  // braces because its xmlns="" takes it out of urn:x.
  EXPECT_EQ(recorder.events, "<{urn:x}d><{urn:x}e n=1>word & θ<b></e><f></f></d>");
}

TEST(XmlStreamTest, ReadsUtf16AndAnUnreadExternalDtd) {
  const std::string utf8 = "<!DOCTYPE d SYSTEM \"http://example.invalid/d.dtd\"><d>é</d>";
  std::string utf16 = "\xFF\xFE";
  // A Latin-1 byte followed by a zero is its UTF-16 little-endian unit, so E9 becomes E9 00, which
  // is é.
  for (const char byte : std::string("<!DOCTYPE d SYSTEM \"d.dtd\"><d>\xE9</d>"))
    utf16.append({byte, '\0'});
  for (const std::string& document : {utf8, utf16}) {
    Recorder recorder;
    const auto failure = Parse(document, recorder);
    ASSERT_FALSE(failure) << failure->what;
    EXPECT_EQ(recorder.events, "<d>é</d>");
  }
}

TEST(XmlStreamTest, RefusesWhatItMustNotReadOrCannotTrust) {
  std::string laughs = "<!DOCTYPE d [<!ENTITY a0 \"lol\">";
  for (int level = 1; level <= 12; ++level) {
    // Each entity is ten of the one before, so &a12; would grow to 10^12 copies of "lol".
    laughs += "<!ENTITY a" + std::to_string(level) + " \"";
    for (int copy = 0; copy < 10; ++copy)
      laughs += "&a" + std::to_string(level - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><d>&a12;</d>";
  std::string deep;
  for (std::size_t level = 0; level <= kDeepestXml; ++level)
    deep += "<d>";
  std::string deepEnough;
  // One level fewer than `deep`, exactly at the bound: the parser must reach the end of the input
  // and complain there, just past the last three-byte tag.
  for (std::size_t level = 0; level < kDeepestXml; ++level)
    deepEnough += "<d>";
  const struct {
    std::string document;
    std::string message;
  } cases[] = {
      {"<d><e></d>", "line 1, column 9: mismatched tag"},
      {"<d>\n<e>", "line 2, column 4: no element found"},
      {"<!DOCTYPE d [<!ENTITY x SYSTEM \"/etc/passwd\">]><d>&x;</d>", "external entity \"/etc/passwd\""},
      {laughs, "amplification"},
      {deep, "nested deeper than 256"},
      {deepEnough, "line 1, column " + std::to_string(3 * kDeepestXml + 1) + ": no element found"},
      {"<d>\xFF</d>", "not well-formed"},
      {"<d><stop/></d>", "stopped at stop"},
  };
  for (const auto& [document, message] : cases) {
    Recorder recorder;
    recorder.failAt = "stop";
    const auto failure = Parse(document, recorder);
    ASSERT_TRUE(failure) << document.substr(0, 60);
    EXPECT_NE(failure->what.find(message), std::string::npos) << failure->what;
  }
}

}  // namespace
}  // namespace define::convert
