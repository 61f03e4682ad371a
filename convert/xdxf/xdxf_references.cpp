/*
 * Rewrites a field's references so that an XML parser gets the text an HTML reader would. One pass
 * copies everything up to the next `&` or `<`, lets tags and CDATA sections through, and decodes
 * and escapes again what each `&` begins. References that XML accepts take the same path and are
 * merely left out of the count.
 */
#include "xdxf_references.hpp"

#include <array>

#include "html_entities.hpp"

namespace define::convert {

namespace {

constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";

bool IsDigit(char c, bool hex) noexcept {
  const char lower = static_cast<char>(c | 0x20);
  return (c >= '0' && c <= '9') || (hex && lower >= 'a' && lower <= 'f');
}

// Whether `text` begins with a reference that XML reads: one of its five
// names, or a number, each closed by ';'.
bool IsXmlReference(std::string_view text) noexcept {
  constexpr std::array<std::string_view, 5> kNamed = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
  for (const std::string_view named : kNamed) {
    if (text.starts_with(named))
      return true;
  }
  if (!text.starts_with("&#"))
    return false;
  const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
  std::size_t at = hex ? 3 : 2;
  // At least one digit is needed: `&#x;` stops with `at` still 3 and is refused, while `&#65;`
  // runs from 2 to 4 and finds its ';'.
  const std::size_t digits = at;
  while (at < text.size() && IsDigit(text[at], hex))
    ++at;
  return at > digits && at < text.size() && text[at] == ';';
}

// A decoded character may itself be markup: the `<` that `&lt;` gives must go out as `&lt;` again,
// or the parser would see a tag begin.
void AppendEscaped(std::string_view text, std::string& out) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      case '\'':
        out.append("&apos;");
        break;
      // The cast keeps bytes of UTF-8 from 0x80 up from comparing as negative where char is
      // signed, which would make spaces of them.
      default:
        // A reference to white space or a control character, which XML
        // cannot hold, is white space.
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
  }
}

}  // namespace

std::size_t AppendXmlReferences(std::string_view text, std::string& out) {
  std::size_t refused = 0;
  std::string decoded;
  while (!text.empty()) {
    const std::size_t next = text.find_first_of("&<");
    out.append(text.substr(0, next));
    if (next == std::string_view::npos)
      break;
    text.remove_prefix(next);
    if (text.front() == '<') {
      // A CDATA section's text is its own, references and all.
      const std::size_t close = text.starts_with(kCdataOpen) ? text.find(kCdataClose) : 0;
      // An unclosed section takes the rest of the text. For a plain tag only the `<` is copied, so
      // that references in its attributes are still decoded. `<![CDATA[a]]>` closes at 10 and ends
      // at 13.
      const std::size_t end = close == std::string_view::npos ? text.size()
                              : close == 0                    ? 1
                                                              : close + kCdataClose.size();
      out.append(text.substr(0, end));
      text.remove_prefix(end);
      continue;
    }
    refused += IsXmlReference(text) ? 0U : 1U;
    decoded.clear();
    const std::size_t length = AppendReference(text, decoded);
    // No reference begins here, so only the `&` is used up and what follows is scanned as usual:
    // `a & b` becomes `a &amp; b` and counts one.
    if (length == 0) {
      out.append("&amp;");
      text.remove_prefix(1);
    } else {
      AppendEscaped(decoded, out);
      text.remove_prefix(length);
    }
  }
  return refused;
}

}  // namespace define::convert
