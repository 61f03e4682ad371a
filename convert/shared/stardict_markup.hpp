#pragma once

#include <string>
#include <string_view>

namespace define::convert {

// The markups of a dictionary entry's text, each rendered as one line of
// plain text: tags dropped, character references decoded, every run of
// white space one space, and each break (where the text would start a new
// line) the separator " | ", none at either end and never two in a row.
// The text must be valid UTF-8; so is the line.
enum class Markup : unsigned char {
  kPlain,  // a newline is a break
  kPango,  // a newline is a break; the tags only style the text
  kHtml,   // a newline is white space; <br> and block elements are breaks,
           // and table cells stand apart
  kXdxf,   // a newline and <br/> are breaks
};

std::string RenderMarkup(std::string_view text, Markup markup);

}  // namespace define::convert
