/*
 * Fits Wiktionary's JSON lines into the program's set of formats. A file is recognised by its name
 * or, failing that, by a first line that starts a JSON object with the right key. Make then hands
 * it to ConvertWiktionary and leaves in the result a function that words the counts. The functions
 * of the unnamed namespace are reached through the pointers in kWiktionaryFormat.
 */
#include "wiktionary/wiktionary_source.hpp"

#include <memory>
#include <vector>

#include "count_text.hpp"
#include "read_file.hpp"

namespace define::convert {

namespace {

// How much of a file's first line is looked through for its "word": the
// objects put it after their forms and templates, a few kilobytes in.
constexpr std::size_t kFirstBytes = std::size_t{64} << 10;

bool Claims(const std::string& path) {
  if (!PathExists(path) || IsFolder(path))
    return false;
  if (HasWiktionaryName(path))
    return true;
  // The contents are read last, and not at all when HasAFormatsName accepts the name, so such a
  // file is not claimed on its looks.
  return !HasAFormatsName(path) && LooksLikeWiktionary(FirstBytes(path, kFirstBytes));
}

std::string MainFile(const std::string& path) {
  return path;
}

std::vector<std::string> Files(const std::string& path) {
  return {path};
}

// The file's name without .jsonl or .jsonl.gz.
std::string DefaultLabel(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
  std::string name = path.substr(path.rfind('/') + 1);
  for (const std::string_view ending : {std::string_view(".jsonl.gz"), std::string_view(".jsonl")}) {
    // A file named just ".jsonl" keeps its name, so that the label does not become empty. The
    // break lets one ending go at most: "a.jsonl.jsonl.gz" gives "a.jsonl".
    if (name.size() > ending.size() && name.ends_with(ending)) {
      name.resize(name.size() - ending.size());
      break;
    }
  }
  return name;
}

MaybeNamedFailure Make(const std::string& path, LineStore& store, SourceResult& result) {
  result.reading = path;
  WiktionaryCounts counts;
  if (auto failure = ConvertWiktionary(path, store, counts))
    return NamedFailure{path, *failure};
  // `counts` is captured by value because the local is gone when the report is asked for;
  // `repeats` is known to the caller alone.
  result.counts = [counts](std::size_t repeats) { return WiktionaryDetails(counts, repeats); };
  result.information = 1;
  return std::nullopt;
}

}  // namespace

bool HasWiktionaryName(std::string_view path) noexcept {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  // 6 and 9 are the lengths of the endings, so something must stand before them. Case matters
  // here.
  return (name.size() > 6 && name.ends_with(".jsonl")) || (name.size() > 9 && name.ends_with(".jsonl.gz"));
}

bool LooksLikeWiktionary(std::string_view first) noexcept {
  if (first.starts_with("\xEF\xBB\xBF"))
    first.remove_prefix(3);
  // A newline is not skipped, so an empty first line fails the test for the brace.
  const std::size_t open = first.find_first_not_of(" \t\r");
  if (open == std::string_view::npos || first[open] != '{')
    return false;
  // With no newline in `first`, npos - open is still past the end and substr keeps all the rest.
  first = first.substr(open, first.find('\n') - open);
  constexpr std::string_view kKey = "\"word\"";
  // A "word" that is a value has no colon after it and is passed over: in {"pos": "word", "word":
  // "x"} the second hit decides.
  for (std::size_t at = first.find(kKey); at != std::string_view::npos; at = first.find(kKey, at + 1)) {
    const std::size_t colon = first.find_first_not_of(" \t\r", at + kKey.size());
    if (colon != std::string_view::npos && first[colon] == ':')
      return true;
  }
  return false;
}

std::string WiktionaryDetails(const WiktionaryCounts& counts, std::size_t repeats) {
  std::string text = "(";
  AppendCount(text, counts.entries, "words");
  AppendCount(text, counts.senses, "senses");
  AppendCount(text, counts.linesSplit, "lines split for length");
  AppendCount(text, repeats, "repeated lines merged");
  AppendCount(text, counts.bytesReplaced, "bytes replaced by U+FFFD");
  AppendCount(text, counts.withoutGlosses, "objects without a word or a gloss left out");
  // What a sound file never has, told where one has it, with the first
  // line to look at.
  if (counts.malformed != 0)
    AppendCount(text, counts.malformed,
                "lines that are no JSON object left out, the first line " + std::to_string(counts.firstMalformed));
  if (counts.tooLong != 0)
    AppendCount(text, counts.tooLong,
                "lines longer than " + std::to_string(kLongestJsonLine >> 20) + " MiB left out, the first line " +
                    std::to_string(counts.firstTooLong));
  return text.append(")");
}

const SourceFormat kWiktionaryFormat = {
    .name = "wiktionary",
    .noun = "Wiktionary's JSON lines",
    .help = "Wiktionary's JSON lines as wiktextract extracts them (NAME.jsonl, NAME.jsonl.gz, or a file of them)",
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
