/*
 * Presents DSL dictionaries to the converter as one SourceFormat record of functions. Claims
 * decides whether a path is such a file, DefaultLabel gives the name for its lines, and Make runs
 * ConvertDsl and leaves in the result a function that words the report. The functions share no
 * state: the counts travel inside that stored function.
 */
#include "dsl_source.hpp"

#include <array>

#include "count_text.hpp"
#include "dsl_convert.hpp"
#include "read_file.hpp"

namespace define::convert {

namespace {

// Enough for a byte order mark and "#NAME" in UTF-16.
constexpr std::size_t kDslFirstBytes = 16;

// The name is tried first, so the file's bytes are read only when its name is neither DSL's nor
// another format's.
bool Claims(const std::string& path) {
  return HasDslName(path) || (!HasAFormatsName(path) && LooksLikeDsl(FirstBytes(path, kDslFirstBytes)));
}

std::string MainFile(const std::string& path) {
  return path;
}

std::vector<std::string> Files(const std::string& path) {
  return {path};
}

// The file's name without .dsl or .dsl.dz.
std::string DefaultLabel(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  std::string name = path.substr(path.rfind('/') + 1);
  if (!HasDslName(name))
    return name;
  const char last = name.back();
  const bool compressed = last == 'z' || last == 'Z';  // .dsl.dz, not .dsl
  // `NAME.dsl.dz` has 11 characters and loses 7, `NAME.dsl` has 8 and loses 4: both leave `NAME`.
  name.resize(name.size() - (compressed ? 7 : 4));
  return name;
}

std::string Details(const DslCounts& counts, std::size_t repeats) {
  std::string text = "(";
  AppendCount(text, counts.cards, "cards");
  AppendCount(text, counts.linesSplit, "lines split for length");
  AppendCount(text, repeats, "repeated lines merged");
  AppendCount(text, counts.bytesReplaced, "bytes replaced by U+FFFD");
  AppendCount(text, counts.mediaLeftOut, "sounds, pictures and videos left out");
  // What most files never have, told where one has it.
  const std::array<std::pair<std::size_t, std::string_view>, 5> rare = {{
      {counts.formsCut, "headword lines of more forms than 16 cut"},
      {counts.includesIgnored, "#INCLUDE lines ignored"},
      {counts.bodyLinesWithoutCard, "lines of no card left out"},
      {counts.cardsWithoutText, "cards without text left out"},
      {counts.formsWithoutHeadword, "headwords left empty"},
  }};
  // Zeros are skipped here, while the five counts above are passed on even when zero.
  for (const auto& [count, what] : rare) {
    if (count != 0)
      AppendCount(text, count, what);
  }
  return text.append(")");
}

MaybeNamedFailure Make(const std::string& path, LineStore& store, SourceResult& result) {
  result.reading = path;
  DslCounts counts;
  if (auto failure = ConvertDsl(path, store, counts))
    return NamedFailure{path, *failure};
  // Captured by copy, since the local counts are gone once Make returns and the function is called
  // later, with the repeats.
  result.counts = [counts](std::size_t repeats) { return Details(counts, repeats); };
  return std::nullopt;
}

}  // namespace

const SourceFormat kDslFormat = {
    .name = "dsl",
    .noun = "a DSL dictionary",
    .help = "an ABBYY Lingvo DSL dictionary (NAME.dsl or NAME.dsl.dz)",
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
