/*
 * Indexes a converted dictionary line by line and tells whether an entry can still be reached
 * through it. LineIndex files each line under its folded headword and its headword's skeleton, and
 * keeps the skeletons of all texts in one shared string. ReachOf asks the index in up to three
 * steps, from the strictest match to the loosest, and stops at the first that finds a line
 * carrying the entry's text. EntryText, IsServerEntry and CutsBracket work on single strings
 * without the index.
 */
#include "reach.hpp"

#include <algorithm>
#include <array>

#include "case_fold.hpp"
#include "compare.hpp"
#include "gcide_escapes.hpp"
#include "skeleton.hpp"
#include "utf8_encode.hpp"
#include "utf8_repair.hpp"

namespace define::sweep {

namespace {

// The text with each character as its simple case folding (a broken byte
// as U+FFFD, as the lookup decodes it): two texts that CompareStrings
// finds equal are the same bytes here.
std::string Folded(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  while (!text.empty()) {
    const DecodedChar decoded = DecodeChar(text);
    AppendUtf8(SimpleFold(decoded.code), folded);
    text.remove_prefix(decoded.length);
  }
  return folded;
}

// A line's text: what follows its headword's space, without a leading
// "[label] ".
std::string_view TextOf(std::string_view line) noexcept {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos)
    return {};
  std::string_view text = line.substr(space + 1);
  const std::size_t close = text.find(']');
  // The label goes only if a space follows its bracket: `[vulg.] to scare` has its `]` at 6, so 8
  // bytes go and `to scare` is left, while `[x]y` stays whole.
  if (text.starts_with('[') && close != std::string_view::npos && text.substr(close + 1).starts_with(' '))
    text.remove_prefix(close + 2);
  return text;
}

// Whether `whole` is nothing but copies of `part`, none at all included.
bool OnlyCopiesOf(std::string_view whole, std::string_view part) noexcept {
  // An empty part would match forever and remove nothing, so the loop below would not end.
  if (part.empty())
    return whole.empty();
  for (; !whole.empty(); whole.remove_prefix(part.size())) {
    if (!whole.starts_with(part))
      return false;
  }
  return true;
}

template <typename Map>
void FindIn(const Map& map, const std::string& key, std::vector<std::uint32_t>& found) {
  // Adds to `found` without clearing it. The map promises no order among equal keys, so the
  // callers sort.
  const auto [begin, end] = map.equal_range(key);
  for (auto it = begin; it != end; ++it)
    found.push_back(it->second);
}

}  // namespace

LineIndex::LineIndex(std::string_view dictionary) {
  while (!dictionary.empty()) {
    const std::size_t newline = dictionary.find('\n');
    Add(dictionary.substr(0, newline));
    // A final newline adds no line after it, but a blank line in the middle is added, so a line's
    // number is its zero-based place in the file.
    dictionary.remove_prefix(newline == std::string_view::npos ? dictionary.size() : newline + 1);
  }
}

void LineIndex::Add(std::string_view line) {
  const auto number = static_cast<std::uint32_t>(lines_.size());
  const std::string_view headword = line.substr(0, line.find(' '));
  // Kept as an offset, not a view, because the shared string may move as later lines are appended.
  const std::size_t begin = textSkeletons_.size();
  AppendSkeleton(TextOf(line), textSkeletons_);
  lines_.push_back({headword, begin, textSkeletons_.size() - begin});
  byFolded_.emplace(Folded(headword), number);
  // An empty skeleton (a headword of punctuation) is no word to find.
  std::string skeleton = Skeleton(headword);
  if (!skeleton.empty())
    bySkeleton_.emplace(std::move(skeleton), number);
}

void LineIndex::FindByKey(std::string_view query, std::vector<std::uint32_t>& found) const {
  found.clear();
  std::vector<std::uint32_t> folded;
  FindIn(byFolded_, Folded(query), folded);
  // Equal folded bytes only make a line a candidate; CompareStrings, the lookup's own comparison,
  // decides.
  std::copy_if(folded.begin(), folded.end(), std::back_inserter(found),
               [&](std::uint32_t line) { return CompareStrings(lines_[line].headword, query); });
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

void LineIndex::FindBySkeleton(std::string_view skeleton, std::vector<std::uint32_t>& found) const {
  found.clear();
  if (skeleton.empty())
    return;
  FindIn(bySkeleton_, std::string(skeleton), found);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

// `line` must be a number that this index gave out, as it is not checked. The view points into the
// index and lasts no longer than it.
std::string_view LineIndex::TextSkeleton(std::uint32_t line) const noexcept {
  const Line& found = lines_[line];
  return std::string_view(textSkeletons_).substr(found.skeletonBegin, found.skeletonLength);
}

std::string EntryText(std::string_view bytes, bool gcide) {
  std::string repaired;
  convert::AppendRepairedUtf8(bytes, repaired);
  if (!gcide)
    return repaired;
  std::string mapped;
  // The escapes are mapped in the repaired text, so the order of the two steps matters.
  convert::AppendWithEscapesMapped(repaired, mapped);
  return mapped;
}

bool IsServerEntry(std::string_view key) noexcept {
  std::string_view rest;
  if (key.starts_with("00-database-"))
    rest = key.substr(12);
  else if (key.starts_with("00database"))
    rest = key.substr(10);
  else
    return false;
  constexpr std::array<std::string_view, 4> kInformation = {"info", "short", "url", "long"};
  // The rest must match as a whole: `00database-info` leaves `-info`, which is not in the list, so
  // it counts as a server entry.
  return std::find(kInformation.begin(), kInformation.end(), rest) == kInformation.end();
}

namespace {

// The two strings pair up by position: the index of an opening bracket here is that of its partner
// in kClosing.
constexpr std::string_view kOpening = "([{<";
constexpr std::string_view kClosing = ")]}>";

// Whether one of the lines carries the entry's text.
bool Carries(const LineIndex& index, const std::vector<std::uint32_t>& found, std::string_view entrySkeleton,
             bool entryIsKey) {
  return std::any_of(found.begin(), found.end(), [&](std::uint32_t line) {
    const std::string_view text = index.TextSkeleton(line);
    // The line's text must lie within the entry's, not the other way round. An empty text would be
    // found in any entry, so it counts only where the entry is its key alone.
    return text.empty() ? entryIsKey : entrySkeleton.find(text) != std::string_view::npos;
  });
}

// The key's first `words` words, as a query and a skeleton.
std::string FirstWords(std::string_view key, std::size_t words) {
  std::string query;
  std::size_t taken = 0;
  for (std::size_t at = 0; at < key.size() && taken < words;) {
    // Without a further space the word runs to the end. A run of spaces gives empty words, which
    // are skipped: three words of `a warm reception welcome` give `a_warm_reception`.
    const std::size_t space = std::min(key.find(' ', at), key.size());
    if (space > at) {
      if (!query.empty())
        query.push_back('_');
      query.append(key.substr(at, space - at));
      ++taken;
    }
    at = space + 1;
  }
  return query;
}

// Splits as FirstWords does, so that one word fewer there really drops a word.
std::size_t WordCount(std::string_view key) {
  std::size_t words = 0;
  for (std::size_t at = 0; at < key.size();) {
    const std::size_t space = std::min(key.find(' ', at), key.size());
    words += space > at ? 1 : 0;
    at = space + 1;
  }
  return words;
}

}  // namespace

Reach ReachOf(const LineIndex& index, std::string_view key, std::string_view entrySkeleton,
              std::string_view firstLine) {
  std::string query(key);
  std::replace(query.begin(), query.end(), ' ', '_');
  const std::string keySkeleton = Skeleton(key);
  const bool entryIsKey = OnlyCopiesOf(entrySkeleton, keySkeleton);
  std::vector<std::uint32_t> found;
  index.FindByKey(query, found);
  // Remembered here because the next search overwrites `found`; it later tells a headword with
  // another text from no headword at all.
  bool anyHeadword = !found.empty();
  if (Carries(index, found, entrySkeleton, entryIsKey))
    return Reach::kByKey;
  index.FindBySkeleton(keySkeleton, found);
  anyHeadword = anyHeadword || !found.empty();
  if (Carries(index, found, entrySkeleton, entryIsKey))
    return Reach::kByForm;
  if (firstLine.find_first_of("([{<)]}>") != std::string_view::npos) {
    // Tries the longest beginning first and leaves out the whole key: four words give 3, 2, 1, and
    // a key of one word gives no pass.
    for (std::size_t words = WordCount(key); words-- > 1;) {
      const std::string before = FirstWords(key, words);
      index.FindByKey(before, found);
      // A vector of its own, since each search clears its output. A line found both ways is merely
      // checked twice.
      std::vector<std::uint32_t> bySkeleton;
      index.FindBySkeleton(Skeleton(before), bySkeleton);
      found.insert(found.end(), bySkeleton.begin(), bySkeleton.end());
      // With `false`, a line without text cannot match a shortened key. Hits here leave
      // anyHeadword alone, so a shortened key with another text still ends as kNoHeadword.
      if (Carries(index, found, entrySkeleton, false))
        return Reach::kBeforeBracket;
    }
  }
  return anyHeadword ? Reach::kNotThisText : Reach::kNoHeadword;
}

bool CutsBracket(std::string_view headword) {
  if (Skeleton(headword).empty())
    return false;
  // A stack of the closing brackets still awaited, the innermost last.
  std::string open;
  for (std::size_t i = 0; i < headword.size(); ++i) {
    const char c = headword[i];
    if (const std::size_t kind = kOpening.find(c); kind != std::string_view::npos) {
      if (i > 0 && headword[i - 1] == '_')
        return true;
      open.push_back(kClosing[kind]);
    } else if (kClosing.find(c) != std::string_view::npos) {
      // A closing bracket must match the innermost open one; only `>` may stand alone, and then it
      // leaves the stack as it is.
      if ((open.empty() || open.back() != c) && c != '>')
        return true;
      if (!open.empty() && open.back() == c)
        open.pop_back();
    }
  }
  return !open.empty();
}

}  // namespace define::sweep
