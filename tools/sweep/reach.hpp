#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace define::sweep {

// The lines of a converted dictionary, found by headword: as the lookup
// finds them, and by the headword's skeleton.
class LineIndex {
 public:
  // `dictionary` is the whole file; it must outlive the index.
  explicit LineIndex(std::string_view dictionary);

  // The lines whose headword the lookup finds for `query`, each once, in
  // file order.
  void FindByKey(std::string_view query, std::vector<std::uint32_t>& found) const;

  // The lines whose headword has `skeleton`, which is not empty, each
  // once, in file order.
  void FindBySkeleton(std::string_view skeleton, std::vector<std::uint32_t>& found) const;

  // The skeleton of a line's text: what follows the headword's space, a
  // leading "[label] " left out.
  [[nodiscard]] std::string_view TextSkeleton(std::uint32_t line) const noexcept;

  [[nodiscard]] std::size_t size() const noexcept { return lines_.size(); }

 private:
  struct Line {
    std::string_view headword;
    std::size_t skeletonBegin;
    std::size_t skeletonLength;
  };
  void Add(std::string_view line);

  std::vector<Line> lines_;
  std::string textSkeletons_;
  std::unordered_multimap<std::string, std::uint32_t> byFolded_;
  std::unordered_multimap<std::string, std::uint32_t> bySkeleton_;
};

// An entry's text as the converter reads it: repaired to valid UTF-8 and,
// for GCIDE, its escapes mapped.
std::string EntryText(std::string_view bytes, bool gcide);

// Whether an index key names an entry that only a dictd server reads
// (00-database-alphabet, 00databaseutf8, ...), which the converter leaves
// out; the information entries (info, short, url, long) are words.
bool IsServerEntry(std::string_view key) noexcept;

// How a row is reached, or why not: by a line whose headword the lookup
// finds for the key with '_' for each space; by one whose headword has the
// key's skeleton (the key as the entry writes it, with the marks and the
// punctuation that the index leaves out); by the key's words before a
// bracket, where the entry's first line has one (a gloss in brackets, or a
// bracketed group that the key's words run into, is not a part of a
// headword: `afirandin <afirîn>` gives `afirandin` for the key `afirandin
// afirîn`).
enum class Reach : unsigned char { kByKey, kByForm, kBeforeBracket, kNoHeadword, kNotThisText };

// Whether the row of `key`, whose entry's text has `entrySkeleton` and
// begins with `firstLine`, is reached: some line has a headword found as
// above, and that line's text skeleton is a part of the entry's, or is
// empty where the entry holds nothing but the key.
Reach ReachOf(const LineIndex& index, std::string_view key, std::string_view entrySkeleton,
              std::string_view firstLine = {});

// Whether a headword with a letter or a digit has a bracket that it opens
// or closes without the other half, or a group that opens after a '_'
// (the gloss `a_warm_reception_(welcome)`); a bracket inside a word
// (`aaron(s.)_rod`, `(E)-2-butene`) cuts nothing, nor does a `>` without
// its `<` (`scheme->c`).
bool CutsBracket(std::string_view headword);

}  // namespace define::sweep
