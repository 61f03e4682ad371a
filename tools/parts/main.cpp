// define-parts: of the lines a dictd database was converted to, how many
// hold less than their whole entry (a part), and how many of those parts
// have fewer than six words besides marks or begin inside a sentence.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "entry_text.hpp"
#include "gcide_escapes.hpp"
#include "read_file.hpp"
#include "skeleton.hpp"
#include "utf8_repair.hpp"

namespace define::parts {
namespace {

constexpr std::string_view kUsage =
    "Usage: define-parts INDEX DATA DICTIONARY.TXT\n"
    "Reads a dictd database (its index and its data, uncompressed) and the\n"
    "lines define-convert wrote for it, and counts the lines whose text is\n"
    "less than their whole entry (parts): those with fewer than six words\n"
    "outside the marks {...}, and those whose place in the entry follows no\n"
    "end of a sentence (a full stop, !, ?, ], a separator | or a run-on's\n"
    "--). A line whose entry is not found is counted apart.\n";

constexpr std::size_t kFewestWords = 6;
constexpr std::size_t kExamples = 5;
constexpr std::size_t kPreviewBytes = 100;

void Tell(std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stdout);  // a report; nothing to be done when it fails
}

struct Entry {
  std::string unwrapped;
  std::string skeleton;
  std::size_t headSkeleton = 0;  // of its first line
};

// Words outside the marks: runs without white space holding a letter or
// a digit.
std::size_t WordsBesidesMarks(std::string_view text) {
  std::size_t words = 0;
  int depth = 0;
  bool inWord = false;
  bool counted = false;
  for (const char c : text) {
    if (c == ' ' || c == '{' || c == '}') {
      depth += c == '{' ? 1 : (c == '}' && depth > 0 ? -1 : 0);
      inWord = false;
      continue;
    }
    if (!inWord) {
      inWord = true;
      counted = false;
    }
    const auto byte = static_cast<unsigned char>(c);
    const bool letter =
        (byte >= '0' && byte <= '9') || ((byte | 0x20U) >= 'a' && (byte | 0x20U) <= 'z') || byte >= 0x80;
    if (!counted && depth == 0 && letter) {
      counted = true;
      ++words;
    }
  }
  return words;
}

// Whether the text before a part ends a sentence, a paragraph or a
// run-on's dashes.
bool EndsSentence(std::string_view before) {
  while (!before.empty() && before.back() == ' ')
    before.remove_suffix(1);
  if (before.empty() || before.ends_with('|') || before.ends_with("--"))
    return true;
  while (!before.empty() && (before.back() == '"' || before.back() == '\'' || before.back() == ')'))
    before.remove_suffix(1);
  if (before.empty())
    return false;
  const char last = before.back();
  return last == '.' || last == '!' || last == '?' || last == ']';
}

struct Tally {
  std::size_t lines = 0;
  std::size_t whole = 0;
  std::size_t parts = 0;
  std::size_t fewWords = 0;
  std::size_t insideSentence = 0;
  std::size_t unplaced = 0;  // less than the entry, but not found in it as it stands
  std::size_t noEntry = 0;
  std::vector<std::string> fewExamples;
  std::vector<std::string> insideExamples;
};

void Keep(std::vector<std::string>& examples, std::string_view line) {
  if (examples.size() < kExamples)
    examples.emplace_back(line.substr(0, kPreviewBytes));
}

// Where a line's text lies among the entries of its headword's key.
struct Where {
  bool whole = false;       // it is an entry, or its rest after the headword
  bool found = false;       // its letters and digits are inside one
  bool placed = false;      // its bytes are inside one
  bool atSentence = false;  // at a place that follows the end of a sentence
};

// A text that several entries, or one in several places, hold is taken at
// its best place.
Where Locate(const std::multimap<std::string, std::size_t>& byKey, const std::vector<Entry>& entries,
             std::string_view headword, std::string_view text) {
  Where where;
  const std::string textSkeleton = sweep::Skeleton(text);
  const auto [begin, end] = byKey.equal_range(sweep::Skeleton(headword));
  for (auto it = begin; it != end && !where.whole; ++it) {
    const Entry& entry = entries[it->second];
    where.whole =
        entry.skeleton.ends_with(textSkeleton) && entry.skeleton.size() - textSkeleton.size() <= entry.headSkeleton;
    where.found = where.found || entry.skeleton.find(textSkeleton) != std::string::npos;
    const std::string_view unwrapped = entry.unwrapped;
    for (std::size_t at = unwrapped.find(text); at != std::string_view::npos && !where.atSentence;
         at = unwrapped.find(text, at + 1)) {
      where.placed = true;
      where.atSentence = EndsSentence(unwrapped.substr(0, at));
    }
  }
  return where;
}

void CountLine(const std::multimap<std::string, std::size_t>& byKey, const std::vector<Entry>& entries,
               std::string_view line, Tally& tally) {
  ++tally.lines;
  const std::size_t space = line.find(' ');
  const Where where =
      space == std::string_view::npos ? Where{} : Locate(byKey, entries, line.substr(0, space), line.substr(space + 1));
  if (where.whole) {
    ++tally.whole;
    return;
  }
  if (!where.found && !where.placed) {
    ++tally.noEntry;
    return;
  }
  ++tally.parts;
  if (WordsBesidesMarks(line.substr(space + 1)) < kFewestWords) {
    ++tally.fewWords;
    Keep(tally.fewExamples, line);
  }
  if (!where.placed) {
    ++tally.unplaced;
  } else if (!where.atSentence) {
    ++tally.insideSentence;
    Keep(tally.insideExamples, line);
  }
}

// The database's entries, each once, and the entries of each key, by the
// key's letters and digits.
struct Database {
  std::vector<Entry> entries;
  std::multimap<std::string, std::size_t> byKey;
};

Database ReadEntries(const std::vector<convert::IndexRow>& rows, std::string_view data) {
  const bool escapes = convert::HasGcideKeys(rows);
  Database database;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> byPlace;
  for (const convert::IndexRow& row : rows) {
    if (row.offset > data.size() || row.length > data.size() - row.offset)
      continue;
    const auto [place, added] = byPlace.emplace(std::pair{row.offset, row.length}, database.entries.size());
    if (added) {
      std::string repaired;
      convert::AppendRepairedUtf8(
          data.substr(static_cast<std::size_t>(row.offset), static_cast<std::size_t>(row.length)), repaired);
      std::string clean;
      if (escapes)
        convert::AppendWithEscapesMapped(repaired, clean);
      else
        clean = std::move(repaired);
      Entry entry;
      entry.unwrapped = convert::Unwrap(clean);
      entry.skeleton = sweep::Skeleton(entry.unwrapped);
      entry.headSkeleton = sweep::Skeleton(std::string_view(clean).substr(0, clean.find('\n'))).size();
      database.entries.push_back(std::move(entry));
    }
    database.byKey.emplace(sweep::Skeleton(row.key), place->second);
  }
  return database;
}

void Report(const Tally& tally) {
  std::printf(
      "lines %zu, whole entries %zu, parts %zu, parts of fewer than %zu words %zu, "
      "parts beginning inside a sentence %zu, parts not placed %zu, lines of no entry found %zu\n",
      tally.lines, tally.whole, tally.parts, kFewestWords, tally.fewWords, tally.insideSentence, tally.unplaced,
      tally.noEntry);
  for (const std::string& example : tally.fewExamples)
    std::printf("  few words: %s\n", example.c_str());
  for (const std::string& example : tally.insideExamples)
    std::printf("  inside a sentence: %s\n", example.c_str());
}

int Run(int argc, char** argv) {
  if (argc != 4) {
    Tell(kUsage);
    return 2;
  }
  std::string indexText;
  std::string data;
  std::string dictionary;
  for (const auto& [path, into] : {std::pair{argv[1], &indexText}, {argv[2], &data}, {argv[3], &dictionary}}) {
    if (auto failure = convert::ReadWholeFile(path, *into)) {
      (void)std::fprintf(stderr, "define-parts: %s: %s\n", path, failure->what.c_str());
      return 1;
    }
  }
  std::vector<convert::IndexRow> rows;
  if (auto failure = convert::ParseIndex(indexText, rows)) {
    (void)std::fprintf(stderr, "define-parts: %s: %s\n", argv[1], failure->what.c_str());
    return 1;
  }
  const Database database = ReadEntries(rows, data);
  Tally tally;
  std::string_view lines = dictionary;
  while (!lines.empty()) {
    const std::size_t newline = lines.find('\n');
    CountLine(database.byKey, database.entries, lines.substr(0, newline), tally);
    lines.remove_prefix(newline == std::string_view::npos ? lines.size() : newline + 1);
  }
  Report(tally);
  return 0;
}

}  // namespace
}  // namespace define::parts

int main(int argc, char** argv) {
  return define::parts::Run(argc, argv);
}
