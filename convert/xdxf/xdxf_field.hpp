#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// How a StarDict XDXF field was read.
struct XdxfFieldCounts {
  std::size_t media = 0;  // resources (<rref>) left out
  // Fields that are no well-formed XML (a tag never closed, or closed out
  // of turn), whose tags are stripped instead.
  std::size_t stripped = 0;
  // References that XML refuses and HTML reads (`&nbsp;`, `&eacute`), and
  // `&`s that begin none, in the fields read as XML.
  std::size_t referencesRepaired = 0;
};

// A StarDict entry's XDXF field as one line of plain text, as
// XdxfRenderer makes it (newlines are breaks), the field read as the
// content of an element, its references first decoded as HTML's are
// (AppendXmlReferences). A field that is no well-formed XML even so (a tag
// never closed) has its tags stripped and its character references decoded as an HTML text's are
// (RenderMarkup's Markup::kXdxf), and is counted. The field must be valid
// UTF-8; so is the line.
std::string RenderXdxfField(std::string_view field, XdxfFieldCounts& counts);

}  // namespace define::convert
