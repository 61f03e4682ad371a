#pragma once

#include <cstddef>
#include <string_view>

#include "byte_input.hpp"
#include "failure.hpp"

namespace define::convert {

// An element's or an attribute's name: its namespace (empty for none) and
// its local part, as the namespaces in force make them.
struct XmlName {
  std::string_view space;
  std::string_view local;

  bool Is(std::string_view wanted) const noexcept { return local == wanted; }
};

// The attributes of one start tag, valid while its handler runs.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) noexcept : pairs_(pairs) {}

  // The value of the attribute of that local name (of any namespace,
  // since the formats read give one at most), or nothing.
  const char* Find(std::string_view local) const noexcept;

 private:
  const char** pairs_;
};

// What the reader tells as it goes through a document. A failure from a
// handler stops the reading and is what ParseXml gives.
class XmlHandler {
 public:
  virtual MaybeFailure Start(XmlName name, const XmlAttributes& attributes) = 0;
  virtual MaybeFailure End(XmlName name) = 0;
  // Character data, entities and CDATA resolved, in as many pieces as the
  // reader meets it in.
  virtual MaybeFailure Text(std::string_view text) = 0;

 protected:
  XmlHandler() = default;
  XmlHandler(const XmlHandler&) = default;
  XmlHandler& operator=(const XmlHandler&) = default;
  ~XmlHandler() = default;
};

// Elements nested deeper than this are refused: no dictionary needs them,
// and a handler keeps a frame for each.
inline constexpr std::size_t kDeepestXml = 256;

// Reads the XML document in `input` (gzip data when `compressed`) a piece
// at a time, telling `handler` its elements and text. The document's
// internal entities are expanded, with expat's bound on how much they may
// amplify; an external entity or DTD is never read, and a reference to one
// is refused. Fails, naming the line and column, on malformed XML, on a
// read or gzip failure, and on elements nested deeper than kDeepestXml.
MaybeFailure ParseXml(ByteInput& input, bool compressed, XmlHandler& handler);

// The same for a document held in memory, which is read where it is: for
// many small documents, each without the reading buffer of a file's.
MaybeFailure ParseXml(std::string_view document, XmlHandler& handler);

}  // namespace define::convert
