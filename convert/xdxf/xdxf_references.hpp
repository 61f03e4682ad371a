#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// Appends `text` (markup, as a StarDict XDXF field holds it) to `out` with
// each character reference decoded as an HTML text's is (AppendReference:
// `&nbsp;`, `&eacute`, `&#150;` as Windows-1252 has it) and written as the
// characters it stands for, `&`, `<`, `"` and `'` of them as XML's own
// five references, white space and control characters as spaces; an `&` that begins no reference is written `&amp;`. A
// CDATA section is copied as it is. The text XML then reads is the text
// the field means, where XML itself would refuse what HTML takes. Gives
// how many references and `&`s XML would have refused.
std::size_t AppendXmlReferences(std::string_view text, std::string& out);

}  // namespace define::convert
