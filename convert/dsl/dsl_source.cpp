#include "dsl_source.hpp"

#include <unistd.h>

#include <array>

#include "dictd_source.hpp"
#include "dsl_convert.hpp"
#include "read_file.hpp"

namespace define::convert {

namespace {

// Whether a regular file's first bytes are a DSL header; a file of
// another kind is never opened by a look at its name.
bool BeginsAsDsl(const std::string& path) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return false;
  const ReadOnlyFile file(fd);
  std::array<char, 16> first{};
  std::size_t got = 0;
  while (got < first.size()) {
    const ssize_t read = pread(fd, first.data() + got, first.size() - got, static_cast<off_t>(got));
    if (read <= 0)
      break;
    got += static_cast<std::size_t>(read);
  }
  return LooksLikeDsl(std::string_view(first.data(), got));
}

bool Claims(const std::string& path) {
  return HasDslName(path) || (!HasDictdName(path) && !path.ends_with(".ifo") && BeginsAsDsl(path));
}

std::string MainFile(const std::string& path) {
  return path;
}

std::vector<std::string> Files(const std::string& path) {
  return {path};
}

// The file's name without .dsl or .dsl.dz.
std::string DefaultLabel(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (!HasDslName(name))
    return name;
  const char last = name.back();
  const bool compressed = last == 'z' || last == 'Z';  // .dsl.dz, not .dsl
  name.resize(name.size() - (compressed ? 7 : 4));
  return name;
}

void AppendCount(std::string& text, std::size_t count, std::string_view what) {
  text.append(text.size() > 1 ? ", " : "").append(std::to_string(count)).append(" ").append(what);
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
