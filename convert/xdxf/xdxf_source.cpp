/*
 * Offers XDXF dictionaries to the converter as a SourceFormat, a table of functions. Claims
 * decides whether a path is one, by its name or its first bytes. Make then fills the LineStore
 * through ConvertXdxf and leaves in the result a function that words the counts once it is given
 * the number of repeated lines.
 */
#include "xdxf/xdxf_source.hpp"

#include <array>

#include "count_text.hpp"
#include "read_file.hpp"
#include "xdxf/xdxf_convert.hpp"

namespace define::convert {

namespace {

// Room for an XML declaration, a licence in a comment and a DOCTYPE
// before the root element.
constexpr std::size_t kFirstBytes = 4096;

// The name is asked first, so the file's bytes are looked at only when its name belongs to no
// format; another format's name wins over XDXF content.
bool Claims(const std::string& path) {
  return HasXdxfName(path) || (!HasAFormatsName(path) && LooksLikeXdxf(FirstBytes(path, kFirstBytes)));
}

std::string MainFile(const std::string& path) {
  return path;
}

std::vector<std::string> Files(const std::string& path) {
  return {path};
}

// The file's name without .xdxf, .xdxf.gz or .xdxf.dz.
std::string DefaultLabel(const std::string& path) {
  // Without a '/' rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  std::string name = path.substr(path.rfind('/') + 1);
  if (!HasXdxfName(name))
    return name;
  const char last = name.back();
  const bool compressed = last == 'z' || last == 'Z';
  // The suffix is 8 characters with .gz or .dz and 5 without: "words.xdxf.dz" has 13 and keeps 5,
  // "words". HasXdxfName above is what makes the subtraction hold.
  name.resize(name.size() - (compressed ? 8 : 5));
  return name;
}

std::string Details(const XdxfCounts& counts, std::size_t repeats) {
  std::string text = "(";
  AppendCount(text, counts.articles, counts.logical ? "articles, logical" : "articles, visual");
  AppendCount(text, counts.keys, "headwords");
  AppendCount(text, counts.linesSplit, "lines split for length");
  AppendCount(text, repeats, "repeated lines merged");
  AppendCount(text, counts.mediaLeftOut, "sounds and pictures left out");
  // What most files never have, told where one has it.
  const std::array<std::pair<std::size_t, std::string_view>, 4> rare = {{
      {counts.formsCut, "keys of more forms than 16 cut"},
      {counts.articlesWithoutKey, "articles without a key left out"},
      {counts.articlesWithoutText, "articles without text left out"},
      {counts.keysWithoutHeadword, "keys left empty"},
  }};
  for (const auto& [count, what] : rare) {
    if (count != 0)
      AppendCount(text, count, what);
  }
  return text.append(")");
}

MaybeNamedFailure Make(const std::string& path, LineStore& store, SourceResult& result) {
  // Set before the conversion, so that the result names the file even when converting it fails.
  result.reading = path;
  XdxfCounts counts;
  if (auto failure = ConvertXdxf(path, store, counts))
    return NamedFailure{path, *failure};
  // The counts are captured by copy, since the local is gone by the time the function is called.
  result.counts = [counts](std::size_t repeats) { return Details(counts, repeats); };
  return std::nullopt;
}

}  // namespace

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to its own source file.
const SourceFormat kXdxfFormat = {
    .name = "xdxf",
    .noun = "an XDXF dictionary",
    .help = "an XDXF dictionary (NAME.xdxf, NAME.xdxf.gz, NAME.xdxf.dz, or one whose root is <xdxf>)",
    .claims = Claims,
    .mainFile = MainFile,
    .filesRead = Files,
    .filesOf = Files,
    .defaultLabel = DefaultLabel,
    .extraName = {},
    .folder = false,
    .make = Make,
};

}  // namespace define::convert
