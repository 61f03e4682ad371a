#include "xml_root.hpp"

#include "blanks.hpp"

namespace define::convert {

namespace {

void SkipSpace(std::string_view& rest) noexcept {
  while (!rest.empty() && IsXmlSpace(rest.front()))
    rest.remove_prefix(1);
}

// Drops what runs from `rest`'s start up to and with `end`; false when
// the bytes end first.
bool SkipPast(std::string_view& rest, std::string_view end) noexcept {
  const std::size_t at = rest.find(end);
  if (at == std::string_view::npos)
    return false;
  rest.remove_prefix(at + end.size());
  return true;
}

// A DOCTYPE, with its internal subset in brackets if it has one.
bool SkipDoctype(std::string_view& rest) noexcept {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '>') {
      rest.remove_prefix(i + 1);
      return true;
    }
    if (rest[i] == '[') {
      rest.remove_prefix(i);
      return SkipPast(rest, "]") && SkipPast(rest, ">");
    }
  }
  return false;
}

// Drops the prolog from `rest`'s start; false when the bytes end within it.
bool SkipProlog(std::string_view& rest) noexcept {
  if (rest.starts_with("\xEF\xBB\xBF"))
    rest.remove_prefix(3);
  for (;;) {
    SkipSpace(rest);
    if (rest.starts_with("<?")) {
      if (!SkipPast(rest, "?>"))
        return false;
    } else if (rest.starts_with("<!--")) {
      if (!SkipPast(rest, "-->"))
        return false;
    } else if (rest.starts_with("<!DOCTYPE")) {
      if (!SkipDoctype(rest))
        return false;
    } else {
      return true;
    }
  }
}

}  // namespace

bool HasXmlRoot(std::string_view bytes, std::string_view name) noexcept {
  std::string_view rest = bytes;
  if (!SkipProlog(rest) || !rest.starts_with('<'))
    return false;
  rest.remove_prefix(1);
  if (!rest.starts_with(name) || rest.size() == name.size())
    return false;
  const char after = rest[name.size()];
  return IsXmlSpace(after) || after == '>' || after == '/';
}

}  // namespace define::convert
