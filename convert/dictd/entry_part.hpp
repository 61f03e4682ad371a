#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace define::convert {

// The fewest words, besides marks and bracketed notes, that the text after
// a part's marks must have to be a definition of its own.
inline constexpr std::size_t kFewestDefiningWords = 6;

// The places in an entry's text where a form marked `{FORM}` gets a
// definition of its own: marks that begin a line or a run-on sense (`--
// {Apple of discord}, ...`) where a sentence ended before them, outside
// any bracket or parenthesis, with the marks of the same heading after
// them (`{Apple of love}, or {Love apple}, the tomato`). A mark inside a
// sentence, a bracketed note (`[imp. & p. p. {Disused}; ...]`) or an
// etymology begins none.
class EntryParts {
 public:
  explicit EntryParts(std::string_view text);

  // The part that defines `key`: from its heading's first mark to the next
  // heading, blank line or numbered sense, when the text after the heading
  // has at least kFewestDefiningWords words of its own; the first such
  // part of a heading whose mark is the same key (SameKey). Nothing when no
  // heading names the key so. A key is compared only with the marks of
  // its ASCII letters and digits, each distinct mark once, so that many
  // keys of one entry take no time that grows with the entry's marks.
  [[nodiscard]] std::optional<std::string_view> PartFor(std::string_view key) const;

 private:
  struct Mark {
    std::size_t open;
    std::size_t close;  // of the '}'
  };
  struct Heading {
    std::size_t cut;  // where the part before it ends: its `--` or its first mark
    std::size_t begin;
    std::size_t end;  // after its last mark
    std::size_t firstMark;
    std::size_t markCount;
  };
  // A mark of a heading that defines, and the first such heading.
  struct Named {
    std::string_view name;
    std::size_t heading;
  };
  // Where the scan is: the brackets and parentheses open in the
  // paragraph, whether the text so far ends a sentence, whether only
  // blanks came since the line began, whether the last word was a run-on's
  // `--` after a sentence's end or at a line's start, and where.
  struct Place {
    int brackets = 0;
    bool ended = true;
    bool lineStart = true;
    bool dashes = false;
    std::size_t dashesAt = 0;
  };
  void Scan();
  void NewLine(std::size_t at, Place& place);
  [[nodiscard]] std::size_t MarkClose(std::size_t at) const noexcept;
  void AddMark(std::size_t open, std::size_t close, Place& place);
  [[nodiscard]] std::size_t PartEnd(std::size_t heading) const;
  void IndexNames();

  std::string_view text_;
  std::vector<Mark> marks_;
  std::vector<Heading> headings_;
  std::vector<std::size_t> breaks_;    // blank lines and numbered senses
  std::vector<std::size_t> partEnds_;  // of each heading's part; 0 where it defines nothing
  std::unordered_map<std::string, std::vector<Named>> byLetters_;
};

// The ASCII letters and digits of `text`, lower case, as the lookup folds
// its characters (U+212A KELVIN SIGN is k): what any two texts that are
// the same key (SameKey) have alike.
std::string AsciiLetters(std::string_view text);

// Whether `text` has at least `fewest` words outside its marks and
// brackets: runs of characters without white space that hold a letter or
// a digit.
bool HasWordsOfItsOwn(std::string_view text, std::size_t fewest) noexcept;

}  // namespace define::convert
