#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// Decodes the character reference that `text` begins with ("&amp;",
// "&eacute", "&#233;", "&#xE9;") onto `out`, as a browser reads one in
// text: a named one by the HTML5 list (a legacy name also without its
// semicolon, the longest such name taken), a numeric one with or without
// its semicolon, a code point that no character may have as U+FFFD and
// 0x80-0x9F as Windows-1252 has them. Gives the bytes read, 0 when `text`
// begins with no reference (and `out` is left as it was).
std::size_t AppendReference(std::string_view text, std::string& out);

// The UTF-8 bytes of a code point, U+FFFD for a surrogate or one past
// U+10FFFF.
void AppendCodePoint(char32_t code, std::string& out);

}  // namespace define::convert
