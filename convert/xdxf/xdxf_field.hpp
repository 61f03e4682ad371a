#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// How a StarDict XDXF field was read.
struct XdxfFieldCounts {
  std::size_t media = 0;  // resources (<rref>) left out
  // Fields that are no well-formed XML (an `&` of the text not written
  // `&amp;`, an HTML entity such as `&nbsp;` that XML does not know, a tag
  // never closed), whose tags are stripped instead.
  std::size_t stripped = 0;
};

// A StarDict entry's XDXF field as one line of plain text, as
// XdxfRenderer makes it (newlines are breaks), the field read as the
// content of an element. A field that is no well-formed XML has its tags
// stripped and its character references decoded as an HTML text's are
// (RenderMarkup's Markup::kXdxf), and is counted. The field must be valid
// UTF-8; so is the line.
std::string RenderXdxfField(std::string_view field, XdxfFieldCounts& counts);

}  // namespace define::convert
