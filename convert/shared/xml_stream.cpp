/*
 * Feeds a document to expat, from an input (inflated on the way if compressed) or from memory, and
 * passes elements and text on to an XmlHandler. A Reading, reached through expat's user data, ties
 * the C callbacks to that handler. The callbacks for elements and text cannot return a failure, so
 * they leave it in the Reading and stop the parser; the parse call then fails and ParseFailure
 * gives the stored one back.
 */
#include "xml_stream.hpp"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "gzip_stream.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kXmlReadSize = std::size_t{256} * 1024;
// Between a name's namespace and its local part: a byte that UTF-8, and so
// expat's names, never hold.
constexpr char kSpaceEnd = '\xFF';

// The parts are views into expat's own string, so a handler that keeps a name past its callback
// must copy it. "urn:x", the separator and "b" give "urn:x" and "b"; a name without a separator
// has an empty namespace.
XmlName NameOf(const char* full) noexcept {
  const std::string_view name(full);
  const std::size_t end = name.find(kSpaceEnd);
  if (end == std::string_view::npos)
    return {{}, name};
  return {name.substr(0, end), name.substr(end + 1)};
}

struct ParserFree {
  void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

// What the callbacks share: the handler, the depth, and the failure that
// stopped the parser.
struct Reading {
  XML_Parser parser;
  XmlHandler& handler;
  std::size_t depth = 0;
  MaybeFailure failure;
  std::string entity;  // the external entity referred to, which is refused
};

// The failure is stored because expat itself would report no more than an aborted parse. XML_FALSE
// makes the stop final, not a pause to resume from.
void Stop(Reading& reading, MaybeFailure failure) noexcept {
  reading.failure = std::move(failure);
  XML_StopParser(reading.parser, XML_FALSE);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& reading = *static_cast<Reading*>(data);
  // Counted before the handler is told, so an element at depth kDeepestXml still reaches it and
  // one a level deeper does not.
  if (++reading.depth > kDeepestXml) {
    Stop(reading, Failure{"elements are nested deeper than " + std::to_string(kDeepestXml)});
    return;
  }
  if (auto failure = reading.handler.Start(NameOf(name), XmlAttributes(attributes)))
    Stop(reading, std::move(failure));
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  auto& reading = *static_cast<Reading*>(data);
  --reading.depth;
  if (auto failure = reading.handler.End(NameOf(name)))
    Stop(reading, std::move(failure));
}

// Expat may hand over one run of text in several calls, so a handler must join the pieces itself.
// The text has no terminating null, hence the length.
void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto& reading = *static_cast<Reading*>(data);
  if (auto failure = reading.handler.Text(std::string_view(text, static_cast<std::size_t>(length))))
    Stop(reading, std::move(failure));
}

// An external entity is never fetched: its reference stops the parse.
int XMLCALL OnExternalEntity(XML_Parser parser, const XML_Char* /*context*/, const XML_Char* /*base*/,
                             const XML_Char* systemId, const XML_Char* /*publicId*/) {
  // This callback is given the parser, not the user data, so the Reading is fetched from it. The
  // error returned makes expat fail with XML_ERROR_EXTERNAL_ENTITY_HANDLING, the code by which
  // ParseFailure knows to name the entity kept here.
  auto& reading = *static_cast<Reading*>(XML_GetUserData(parser));
  reading.entity = systemId != nullptr ? systemId : "";
  return XML_STATUS_ERROR;
}

Failure ParseFailure(const Reading& reading) {
  if (reading.failure)
    return *reading.failure;
  const XML_Parser parser = reading.parser;
  const enum XML_Error code = XML_GetErrorCode(parser);
  // Expat counts lines from one but columns from zero, so only the column is raised by one.
  std::string what = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                     std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": ";
  if (code == XML_ERROR_EXTERNAL_ENTITY_HANDLING)
    return Failure{what + "a reference to the external entity \"" + reading.entity + "\", which is never read"};
  const XML_LChar* message = XML_ErrorString(code);
  return Failure{what + (message != nullptr ? message : "malformed XML")};
}

// The next bytes of the document into `into`.
MaybeFailure ReadSome(ByteInput& input, GzipStream* gzip, std::span<char> into, std::size_t& got) {
  if (gzip != nullptr)
    return gzip->Read(into, got);
  const long read = input.Read(into);
  if (read < 0)
    return SystemFailure("read");
  got = static_cast<std::size_t>(read);
  return std::nullopt;
}

// The callbacks, and the refusal of external entities and DTDs, that
// every document is read with.
void Configure(XML_Parser parser, Reading& reading) {
  // The parser keeps just this address, so the Reading must stay in place until the last parse
  // call.
  XML_SetUserData(parser, &reading);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetExternalEntityRefHandler(parser, OnExternalEntity);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

}  // namespace

// The list alternates names and values and ends with a null name. Namespaces are ignored, so of
// two attributes with the same local part the first is found.
const char* XmlAttributes::Find(std::string_view local) const noexcept {
  for (const char** pair = pairs_; *pair != nullptr; pair += 2) {
    if (NameOf(*pair).local == local)
      return pair[1];
  }
  return nullptr;
}

MaybeFailure ParseXml(ByteInput& input, bool compressed, XmlHandler& handler) {
  const Parser parser(XML_ParserCreateNS(nullptr, kSpaceEnd));
  if (!parser)
    return Failure{"expat could not start"};
  Reading reading{.parser = parser.get(), .handler = handler, .depth = 0, .failure = {}, .entity = {}};
  Configure(parser.get(), reading);
  std::unique_ptr<GzipStream> gzip;
  if (compressed)
    gzip = std::make_unique<GzipStream>(input);
  for (;;) {
    // Reading straight into expat's own buffer spares a copy. The buffer is asked for again each
    // round, since XML_ParseBuffer consumes what was put there.
    void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(kXmlReadSize));
    if (buffer == nullptr)
      return reading.failure ? *reading.failure : Failure{"out of memory for XML"};
    std::size_t got = 0;
    if (auto failure = ReadSome(input, gzip.get(), std::span(static_cast<char*>(buffer), kXmlReadSize), got))
      return failure;
    // A read of nothing marks the end, yet is still passed on as the final piece: only then can
    // expat report an empty document or an element left open.
    const bool last = got == 0;
    if (XML_ParseBuffer(parser.get(), static_cast<int>(got), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
      return ParseFailure(reading);
    if (last)
      return std::nullopt;
  }
}

MaybeFailure ParseXml(std::string_view document, XmlHandler& handler) {
  const Parser parser(XML_ParserCreateNS(nullptr, kSpaceEnd));
  if (!parser)
    return Failure{"expat could not start"};
  Reading reading{.parser = parser.get(), .handler = handler, .depth = 0, .failure = {}, .entity = {}};
  Configure(parser.get(), reading);
  // Parsed where it is, in pieces that an int can count.
  do {
    const std::string_view piece = document.substr(0, kXmlReadSize);
    // A document of 600 KiB goes in as 256, 256 and 88 KiB, with only the third marked last. An
    // empty one still makes one final call, because the loop tests at its end, and so fails as
    // having no root element.
    const bool last = piece.size() == document.size();
    if (XML_Parse(parser.get(), piece.data(), static_cast<int>(piece.size()), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK)
      return ParseFailure(reading);
    document.remove_prefix(piece.size());
  } while (!document.empty());
  return std::nullopt;
}

}  // namespace define::convert
