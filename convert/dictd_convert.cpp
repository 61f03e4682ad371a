/*
 * Turns the rows of a parsed dictd index and the text they point at into lines of the store, and
 * finds a database's files from one given path. AddDictdLines takes the entries in order of
 * offset; PrepareEntry repairs and unwraps the text once for the rows that share it, and AddRow
 * then adds each row's lines, with Classify choosing between a word, database information and
 * nothing. The counts are added to along the way, and a failure to read an entry stops the run.
 */
#include "dictd_convert.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "entry_text.hpp"
#include "gcide_escapes.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

bool Exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

std::string_view WithoutSuffix(std::string_view path, std::string_view suffix) noexcept {
  return path.ends_with(suffix) ? path.substr(0, path.size() - suffix.size()) : path;
}

// How a row's key is written out: as a word, as the database's
// information under a name shared by both spellings
// ("00databaseinfo" is "00-database-info"), or not at all (the entries
// that only the dictd server reads: the alphabet, the flags).
enum class KeyKind : unsigned char { kWord, kInformation, kServerOnly };

struct Classified {
  KeyKind kind = KeyKind::kWord;
  std::string headword;
};

// `00-database-short` and `00databaseshort` both leave `short` and become `00-database-short`;
// `00databasealphabet` leaves `alphabet`, which is not in the list, so it is server-only. The
// headword is filled only for kInformation.
Classified Classify(std::string_view key) {
  std::string_view rest;
  if (key.starts_with("00-database-")) {
    rest = key.substr(12);
  } else if (key.starts_with("00database")) {
    rest = key.substr(10);
  } else if (key.starts_with("00-gcide-") || key.starts_with("00-web1913-")) {
    return {KeyKind::kInformation, std::string(key)};
  } else {
    return {};
  }
  constexpr std::array<std::string_view, 4> kInformation = {"info", "short", "url", "long"};
  if (std::find(kInformation.begin(), kInformation.end(), rest) == kInformation.end()) {
    return {KeyKind::kServerOnly, {}};
  }
  return {KeyKind::kInformation, "00-database-" + std::string(rest)};
}

// The text of one entry, made once however many keys point at it.
struct Entry {
  std::string clean;  // valid UTF-8, escapes mapped
  std::string unwrapped;
  // Made from a view of `clean`, so to be used only until the next PrepareEntry rewrites it.
  std::vector<std::string_view> forms;
};

void PrepareEntry(std::string_view body, bool escapes, Entry& entry, DictdCounts& counts) {
  entry.clean.clear();
  if (escapes) {
    std::string repaired;
    counts.bytesReplaced += AppendRepairedUtf8(body, repaired);
    counts.escapesMapped += AppendWithEscapesMapped(repaired, entry.clean);
  } else {
    counts.bytesReplaced += AppendRepairedUtf8(body, entry.clean);
  }
  const std::string_view clean = entry.clean;
  entry.unwrapped = Unwrap(clean);
  entry.forms = HeadwordForms(clean.substr(0, clean.find('\n')));
}

// The text after the headword that begins it, if it does.
std::string_view AfterHeadword(std::string_view text, std::string_view form) {
  // The entry's text was unwrapped, so the form must be too before the two are compared. Where it
  // gives `cat`, the text `cat purrs` leaves `purrs`, but `catalogue` comes back whole, since the
  // match is only part of a longer word.
  const std::string shown = Unwrap(form);
  if (shown.empty() || !text.starts_with(shown))
    return text;
  const std::string_view rest = text.substr(shown.size());
  if (rest.starts_with(kSeparator))
    return rest.substr(kSeparator.size());
  if (rest.starts_with(' '))
    return rest.substr(1);
  return rest.empty() ? rest : text;
}

// The information text without its first line when that only names it.
std::string InformationText(std::string_view clean) {
  const std::size_t newline = clean.find('\n');
  const std::string_view first = clean.substr(0, newline);
  if (first.starts_with("00-") || first.starts_with("00database")) {
    clean.remove_prefix(newline == std::string_view::npos ? clean.size() : newline + 1);
  }
  return Unwrap(clean);
}

void AddRow(const IndexRow& row, const Entry& entry, LineStore& store, DictdCounts& counts) {
  const Classified classified = Classify(row.key);
  if (classified.kind == KeyKind::kServerOnly) {
    ++counts.serverEntriesSkipped;
    return;
  }
  std::string headword;
  // Declared outside the branch because `text` may view it until store.Add has run.
  std::string information;
  std::string_view text;
  if (classified.kind == KeyKind::kInformation) {
    headword = classified.headword;
    information = InformationText(entry.clean);
    text = information;
  } else {
    const std::string_view form = ChooseHeadword(entry.forms, row.key);
    headword = HeadwordText(form);
    text = AfterHeadword(entry.unwrapped, form);
    if (headword.empty())
      headword = HeadwordText(row.key);
  }
  if (headword.empty()) {
    ++counts.rowsWithoutHeadword;
    return;
  }
  const std::size_t added = store.Add(headword, text);
  counts.linesAdded += added;
  // A text stored as three lines adds 3 and one stored whole adds 0: this counts the lines that
  // splitting made, not the texts split.
  counts.linesSplit += added > 1 ? added : 0;
}

}  // namespace

DictdPaths FindDictdFiles(std::string_view given) {
  std::string_view base = WithoutSuffix(given, ".index");
  base = WithoutSuffix(WithoutSuffix(base, ".dz"), ".dict");
  DictdPaths paths{std::string(base) + ".index", std::string(base) + ".dict.dz", true};
  // The compressed file wins when both are there, and is also the one named when neither is.
  if (!Exists(paths.data) && Exists(std::string(base) + ".dict")) {
    paths.data = std::string(base) + ".dict";
    paths.compressed = false;
  }
  return paths;
}

bool HasGcideKeys(const std::vector<IndexRow>& rows) noexcept {
  return std::any_of(rows.begin(), rows.end(), [](const IndexRow& row) {
    return row.key.starts_with("00-gcide-") || row.key.starts_with("00-web1913-");
  });
}

MaybeFailure AddDictdLines(const std::vector<IndexRow>& rows, DictData& data, bool escapes, LineStore& store,
                           DictdCounts& counts) {
  counts.rows += rows.size();
  struct Place {
    std::uint64_t offset;
    std::uint64_t length;
    std::size_t row;
    // The row number breaks ties, so rows that share an entry keep their index order though
    // std::sort is not stable. Places (0, 50, 3), (0, 50, 7) and (50, 20, 1) sort in that order,
    // and the first two share one prepared entry.
    bool operator<(const Place& other) const noexcept {
      return offset != other.offset   ? offset < other.offset
             : length != other.length ? length < other.length
                                      : row < other.row;
    }
  };
  std::vector<Place> order;
  order.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    order.push_back({rows[i].offset, rows[i].length, i});
  std::sort(order.begin(), order.end());
  Entry entry;
  const IndexRow* previous = nullptr;
  for (const Place& place : order) {
    const IndexRow& row = rows[place.row];
    // Sorting put equal places side by side, so comparing with the row before is enough. The same
    // offset with another length is another entry and is prepared afresh.
    if (previous == nullptr || row.offset != previous->offset || row.length != previous->length) {
      std::string_view body;
      if (auto failure = data.Entry(row.offset, row.length, body)) {
        return Failure{failure->what + " (index line " + std::to_string(row.lineNumber) + ")"};
      }
      PrepareEntry(body, escapes, entry, counts);
    }
    previous = &row;
    AddRow(row, entry, store, counts);
  }
  // Reached only once every row's entry was read; a failure here fails the call though the lines
  // are already in the store.
  return data.Finish();
}

}  // namespace define::convert
