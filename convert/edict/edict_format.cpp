/*
 * Tells EDICT and CC-CEDICT files apart by name and by first bytes, without opening a file.
 * DialectOf combines the two CC-CEDICT tests and falls back to EDICT, so it gives an answer for
 * any input, even text that is neither.
 */
#include "edict/edict_format.hpp"

namespace define::convert {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// `　？？？`: an ideographic space and three full-width question marks.
constexpr std::string_view kUtf8Header = "\xE3\x80\x80\xEF\xBC\x9F\xEF\xBC\x9F\xEF\xBC\x9F";
constexpr std::string_view kEucJpHeader = "\xA1\xA1\xA1\xA9\xA1\xA9\xA1\xA9";

std::string_view WithoutMark(std::string_view bytes) noexcept {
  return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

std::string_view BaseName(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The header's question marks, then a space and the slash or bracket.
bool HeaderFollows(std::string_view rest) noexcept {
  return rest.starts_with(" /") || rest.starts_with(" [");
}

}  // namespace

// A UTF-8 header needs 14 bytes, 17 with the mark; a shorter prefix is answered with false.
bool LooksLikeEdict(std::string_view firstBytes) noexcept {
  const std::string_view bytes = WithoutMark(firstBytes);
  if (bytes.starts_with(kUtf8Header))
    return HeaderFollows(bytes.substr(kUtf8Header.size()));
  return bytes.starts_with(kEucJpHeader) && HeaderFollows(bytes.substr(kEucJpHeader.size()));
}

bool LooksLikeCedict(std::string_view firstBytes) noexcept {
  return WithoutMark(firstBytes).starts_with("# CC-CEDICT");
}

bool IsEdictName(std::string_view path) noexcept {
  const std::string_view name = BaseName(path);
  return name == "edict" || name == "edict2";
}

// The size test refuses a file named just `.u8`, so something is left once the ending is cut off.
bool IsCedictName(std::string_view path) noexcept {
  const std::string_view name = BaseName(path);
  return name.size() > 3 && name.ends_with(".u8");
}

// Either sign is enough: a `.u8` name decides whatever the text begins with.
EdictDialect DialectOf(std::string_view path, std::string_view firstBytes) noexcept {
  return IsCedictName(path) || LooksLikeCedict(firstBytes) ? EdictDialect::kCedict : EdictDialect::kEdict;
}

}  // namespace define::convert
