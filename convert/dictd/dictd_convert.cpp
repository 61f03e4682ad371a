#include "dictd_convert.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "blanks.hpp"
#include "entry_part.hpp"
#include "entry_text.hpp"
#include "gcide_escapes.hpp"
#include "growth_budget.hpp"
#include "headword_forms.hpp"
#include "key_spelling.hpp"
#include "read_file.hpp"
#include "signals.hpp"
#include "utf8_repair.hpp"
#include "written_lines.hpp"

namespace define::convert {

namespace {

// Room in the order of a row's lines for the pieces of a long entry, and
// for a second spelling of its headword after them.
constexpr unsigned kPieceBits = 16;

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
  std::string_view firstLine;
  bool gcide = false;
  // The lines made of it so far, as headword folded and text (its place:
  // each text is made once): most of GCIDE's extra keys give one that is
  // there already, under the same headword or one that differs only in
  // case.
  WrittenLines written;
  std::deque<std::string> parts;                             // the texts of defined parts and information written
  std::unordered_map<const char*, std::string_view> partAt;  // each by where it begins in `clean`
  std::optional<EntryParts> defined;                         // found once a key needs them
  std::string_view information;                              // its information text, once made
  // What the source's lines may take, and the index line being read.
  GrowthBudget* budget = nullptr;
  std::size_t indexLine = 0;
  SpellingSearch firstLineSearch;
};

void PrepareEntry(std::string_view body, bool escapes, Entry& entry, DictdCounts& counts) {
  entry.clean.clear();
  entry.written.Clear();
  entry.parts.clear();
  entry.information = {};
  entry.partAt.clear();
  entry.defined.reset();
  entry.gcide = escapes;
  if (escapes) {
    std::string repaired;
    counts.bytesReplaced += AppendRepairedUtf8(body, repaired);
    counts.escapesMapped += AppendWithEscapesMapped(repaired, entry.clean);
  } else {
    counts.bytesReplaced += AppendRepairedUtf8(body, entry.clean);
  }
  const std::string_view clean = entry.clean;
  entry.unwrapped = Unwrap(clean);
  entry.firstLine = clean.substr(0, clean.find('\n'));
  entry.firstLineSearch.SetLine(entry.firstLine);
}

// The text after the first line's bytes up to `end`, when the unwrapped
// text begins with them, without the comma or the like and the space
// that part the headword from what follows; all of the text otherwise.
std::string_view AfterHeadword(std::string_view text, std::string_view lead) {
  std::string unwrapped;
  const std::string_view shown = IsUnwrapped(lead) ? lead : (unwrapped = Unwrap(lead));
  if (shown.empty() || !text.starts_with(shown))
    return text;
  std::string_view rest = text.substr(shown.size());
  if (rest.starts_with(',') || rest.starts_with(';') || rest.starts_with(':'))
    rest.remove_prefix(1);
  if (rest.starts_with(kSeparator))
    return rest.substr(kSeparator.size());
  return rest.starts_with(' ') ? rest.substr(1) : rest;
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

void AddLine(const std::string& headword, std::string_view text, std::uint64_t order, Entry& entry, LineStore& store,
             DictdCounts& counts) {
  if (headword.empty()) {
    ++counts.rowsWithoutHeadword;
    return;
  }
  // Headwords that differ only in case are one word to the lookup.
  if (!entry.written.Add(headword, text)) {
    ++counts.repeatsSkipped;
    return;
  }
  const std::uint64_t bytes = headword.size() + store.label().size() + 4 + text.size();
  if (!entry.budget->Take(bytes, headword, entry.indexLine))
    return;  // told once the window's rows are done
  const std::size_t added = store.Add(headword, text, order);
  counts.linesAdded += added;
  counts.linesSplit += added > 1 ? added : 0;
}

// A key that the first line spells is written as the line spells it,
// each of the forms it lists with commas on its own (and, for GCIDE, also
// as its pronunciation spells it: `Caf'e` and `Café`), with the text
// after it when it begins the line; the key as the index gives it too,
// where the line lists forms or writes marks or signs that the key leaves
// out. Any other key names a word inside the entry: it is written as the
// key, with the part of the entry that defines it, or else the whole
// entry.
void AddWord(std::string_view key, std::uint64_t order, Entry& entry, LineStore& store, DictdCounts& counts) {
  const std::string_view line = entry.firstLine;
  if (const auto spelling = FindWrittenForm(entry.firstLineSearch, key)) {
    const std::string_view form = line.substr(spelling->begin, spelling->end - spelling->begin);
    const bool leads =
        std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(spelling->begin), IsBlank) &&
        !EndsInsideAWord(line, spelling->end);
    const std::string_view text =
        leads ? AfterHeadword(entry.unwrapped, line.substr(0, spelling->end)) : entry.unwrapped;
    const std::vector<std::string_view> forms = CommaForms(form);
    for (const std::string_view each : forms)
      AddLine(HeadwordText(each), text, order, entry, store, counts);
    if (forms.size() > 1 || HasSignsTheKeyLacks(form, key))
      AddLine(HeadwordText(key), text, order, entry, store, counts);
    if (entry.gcide) {
      std::string spelled;
      const std::string_view pronounced = SpelledForm(entry.clean, form, spelled);
      if (pronounced != form && !CutsBracket(pronounced))
        AddLine(HeadwordText(pronounced), text, order + (std::uint64_t{1} << (kPieceBits - 1)), entry, store, counts);
    }
    return;
  }
  if (!entry.defined)
    entry.defined.emplace(entry.clean);
  if (const auto part = entry.defined->PartFor(key)) {
    auto [at, added] = entry.partAt.try_emplace(part->data());
    if (added)
      at->second = entry.parts.emplace_back(Unwrap(*part));
    AddLine(HeadwordText(key), at->second, order, entry, store, counts);
    return;
  }
  AddLine(HeadwordText(key), entry.unwrapped, order, entry, store, counts);
}

// What an empty key stands for: the tools that make an index leave it
// where a headword has no letters (`…`, `〃`, `(`), and the first line
// writes that headword as its first token without letters or digits,
// alone or in parentheses (`left parenthesis /…/ (()`), a comma after it
// aside. Nothing when the first line has no such token.
std::string_view EmptyKeyToken(std::string_view line) {
  for (;;) {
    while (!line.empty() && IsBlank(line.front()))
      line.remove_prefix(1);
    if (line.empty())
      return {};
    const std::string_view token = line.substr(0, std::min(line.find(' '), line.find('\t')));
    line.remove_prefix(token.size());
    if (HasLetterOrDigit(token))
      continue;
    if (token.size() > 2 && token.starts_with('(') && token.ends_with(')'))
      return token.substr(1, token.size() - 2);
    if (token.size() > 1 && (token.ends_with(',') || token.ends_with(';')))
      return token.substr(0, token.size() - 1);
    return token;
  }
}

void AddRow(const IndexRow& row, std::uint64_t order, Entry& entry, LineStore& store, DictdCounts& counts) {
  entry.indexLine = row.lineNumber;
  const Classified classified = Classify(row.key);
  if (classified.kind == KeyKind::kServerOnly) {
    ++counts.serverEntriesSkipped;
    return;
  }
  if (classified.kind == KeyKind::kWord) {
    const bool empty = std::all_of(row.key.begin(), row.key.end(), IsBlank);
    AddWord(empty ? EmptyKeyToken(entry.firstLine) : row.key, order, entry, store, counts);
    return;
  }
  // Made once and kept with the entry, as a part's text is: a later row
  // of the same entry is the same line.
  if (entry.information.data() == nullptr)
    entry.information = entry.parts.emplace_back(InformationText(entry.clean));
  AddLine(classified.headword, entry.information, order, entry, store, counts);
}

// Where a row's entry lies, and which row it is; rows in order of their
// entries, and so of the data.
struct Place {
  std::uint64_t offset;
  std::uint64_t length;
  std::size_t row;
  bool operator<(const Place& other) const noexcept {
    if (offset != other.offset)
      return offset < other.offset;
    return length != other.length ? length < other.length : row < other.row;
  }
};

std::vector<Place> InOffsetOrder(const std::vector<IndexRow>& rows) {
  std::vector<Place> places;
  places.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    places.push_back({rows[i].offset, rows[i].length, i});
  std::sort(places.begin(), places.end());
  return places;
}

// The text read at a time, and the fewest rows that a thread is started
// for.
constexpr std::uint64_t kWindow = std::uint64_t{16} * 1024 * 1024;
constexpr std::size_t kRowsWorthAThread = 4096;

Failure AtRow(const Failure& failure, const IndexRow& row) {
  return Failure{failure.what + " (index line " + std::to_string(row.lineNumber) + ")"};
}

// Runs work(0) ... work(count - 1), each on a thread of its own but the
// first, which runs on this one, as do those whose thread cannot be
// started. Running out of memory on any thread is thrown again on this
// one once all have ended. The helpers never take the signals, which go
// to the thread that registered the files to remove.
template <typename Work>
void RunParallel(unsigned count, const Work& work) {
  std::atomic<bool> outOfMemory = false;
  const auto guarded = [&work, &outOfMemory](unsigned part) noexcept {
    try {
      work(part);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    } catch (const std::length_error&) {
      outOfMemory = true;
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(count);
  unsigned started = 1;
  {
    const SignalsHeld held;
    try {
      for (; started < count; ++started)
        helpers.emplace_back(guarded, started);
    } catch (const std::system_error&) {
      // No more threads to be had: the rest run here.
    }
  }
  guarded(0);
  for (unsigned part = started; part < count; ++part)
    guarded(part);
  for (std::thread& helper : helpers)
    helper.join();
  if (outOfMemory)
    throw std::bad_alloc();
}

// The rows of places[begin, end); a row's lines are ordered by where its
// place is among all the places, so that the lines of one headword come
// in the order of the data.
void AddRows(const std::vector<IndexRow>& rows, std::span<const Place> places, std::size_t begin, std::size_t end,
             const DictData& data, bool escapes, GrowthBudget& budget, LineStore& store, DictdCounts& counts) {
  Entry entry;
  entry.budget = &budget;
  const Place* previous = nullptr;
  for (std::size_t i = begin; i < end; ++i) {
    const Place& place = places[i];
    if (previous == nullptr || place.offset != previous->offset || place.length != previous->length) {
      PrepareEntry(data.View(place.offset, place.length), escapes, entry, counts);
    }
    previous = &place;
    AddRow(rows[place.row], static_cast<std::uint64_t>(i) << kPieceBits, entry, store, counts);
  }
}

// The rows of places[from, to), whose entries' text `data` holds.
struct Window {
  const std::vector<IndexRow>& rows;
  std::span<const Place> places;
  std::size_t from;
  std::size_t to;
  const DictData& data;
  bool escapes;
};

// The rows of a window, on as many threads as it is worth; fails once the
// source's lines pass their growth bound.
MaybeFailure AddWindowRows(const Window& window, unsigned threads, GrowthBudget& budget, std::vector<LineStore>& parts,
                           std::vector<DictdCounts>& partCounts) {
  const std::size_t count = window.to - window.from;
  const unsigned used = count < kRowsWorthAThread * threads ? 1U : threads;
  RunParallel(used, [&](unsigned part) {
    const std::size_t begin = window.from + count * part / used;
    const std::size_t end = window.from + count * (part + 1) / used;
    AddRows(window.rows, window.places, begin, end, window.data, window.escapes, budget, parts[part], partCounts[part]);
  });
  if (budget.exceeded())
    return Failure{budget.Refusal().what + " (index line " + std::to_string(budget.place()) + ")"};
  return std::nullopt;
}

// Sorts each thread's lines on that thread, then merges them in pairs,
// the pairs of each round at once, into `store`.
void SortAndMerge(std::vector<LineStore>& parts, LineStore& store) {
  const auto count = static_cast<unsigned>(parts.size());
  RunParallel(count, [&](unsigned part) { parts[part].Sort(); });
  for (unsigned width = 1; width < count; width *= 2) {
    const unsigned pairs = (count - width + 2 * width - 1) / (2 * width);
    RunParallel(pairs, [&](unsigned pair) {
      const std::size_t into = std::size_t{2} * width * pair;
      parts[into].Merge(parts[into + width]);
    });
  }
  store = std::move(parts[0]);
}

// Gives the budget the bytes of text that the entries of places[from, to)
// cover and no entry before them did, however many overlap, and the end
// of the text covered after them.
std::uint64_t AddText(std::span<const Place> places, std::size_t from, std::size_t to, std::uint64_t coveredEnd,
                      GrowthBudget& budget) {
  for (std::size_t i = from; i < to; ++i) {
    const std::uint64_t end = places[i].offset + places[i].length;
    if (end > coveredEnd) {
      budget.AddText(end - std::max(coveredEnd, places[i].offset));
      coveredEnd = end;
    }
  }
  return coveredEnd;
}

void Sum(const DictdCounts& part, DictdCounts& total) {
  total.linesAdded += part.linesAdded;
  total.linesSplit += part.linesSplit;
  total.escapesMapped += part.escapesMapped;
  total.bytesReplaced += part.bytesReplaced;
  total.serverEntriesSkipped += part.serverEntriesSkipped;
  total.rowsWithoutHeadword += part.rowsWithoutHeadword;
  total.repeatsSkipped += part.repeatsSkipped;
}

}  // namespace

DictdPaths FindDictdFiles(std::string_view given) {
  std::string_view base = WithoutSuffix(given, ".index");
  base = WithoutSuffix(WithoutSuffix(base, ".dz"), ".dict");
  DictdPaths paths{std::string(base) + ".index", std::string(base) + ".dict.dz", true};
  if (!PathExists(paths.data) && PathExists(std::string(base) + ".dict")) {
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

MaybeFailure MakeDictdLines(const std::vector<IndexRow>& rows, DictData& data, bool escapes, unsigned threads,
                            LineStore& store, DictdCounts& counts, std::uint64_t allowance) {
  const std::vector<Place> places = InOffsetOrder(rows);
  GrowthBudget budget(allowance);
  std::uint64_t textEnd = 0;  // of the text that the entries so far cover
  threads = std::max(threads, 1U);
  std::vector<LineStore> parts;
  parts.reserve(threads);
  for (unsigned part = 0; part < threads; ++part)
    parts.push_back(store.Part(threads));
  std::vector<DictdCounts> partCounts(threads);
  for (std::size_t from = 0; from < places.size();) {
    const Place& first = places[from];
    if (auto failure = DictData::CheckLength(first.offset, first.length))
      return AtRow(*failure, rows[first.row]);
    const std::uint64_t upTo = first.offset + std::max<std::uint64_t>(first.length, kWindow);
    if (auto failure = data.Fill(first.offset, upTo))
      return failure;
    std::size_t to = from;
    while (to < places.size() && places[to].length <= data.end() - std::min(data.end(), places[to].offset))
      ++to;
    if (to == from)
      return AtRow(data.PastTheEnd(first.offset, first.length), rows[first.row]);
    textEnd = AddText(places, from, to, textEnd, budget);
    const Window window{rows, places, from, to, data, escapes};
    if (auto failure = AddWindowRows(window, threads, budget, parts, partCounts))
      return failure;
    from = to;
  }
  if (auto failure = data.Finish())
    return failure;
  SortAndMerge(parts, store);
  counts.rows += rows.size();
  for (const DictdCounts& part : partCounts)
    Sum(part, counts);
  return std::nullopt;
}

}  // namespace define::convert
