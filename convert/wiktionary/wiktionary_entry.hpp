#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

// One example of a sense: its text, and its English or translation where
// it has one.
struct WiktionaryExample {
  std::string_view text;
  std::string_view translation;
};

// Where a sense's parts lie in the entry's lists: [begin, end) of each.
struct WiktionarySense {
  std::size_t tags = 0, tagsEnd = 0;
  std::size_t glosses = 0, glossesEnd = 0;
  std::size_t examples = 0, examplesEnd = 0;
};

// What a line of Wiktionary's JSON lines (wiktextract's extraction: one
// word and part of speech an object) gives the dictionary. The text lies in
// the reader's memory, valid until it reads the next line; the lists keep
// their room from one object to the next.
struct WiktionaryEntry {
  std::string_view word;
  std::string_view pos;
  // The further spellings: forms tagged as another spelling of the word
  // (alternative, canonical, romanization), not as an inflection of it.
  std::vector<std::string_view> spellings;
  std::vector<std::string_view> ipa;    // each once, in the order given
  std::vector<WiktionarySense> senses;  // those with a gloss
  std::vector<std::string_view> tags;
  std::vector<std::string_view> glosses;
  std::vector<WiktionaryExample> examples;
  std::size_t bytesReplaced = 0;  // bytes of the line that were no UTF-8, made U+FFFD

  void Clear() noexcept;
};

// Whether a form with these tags is another spelling of the word rather
// than one of its inflections.
bool IsOtherSpelling(const std::vector<std::string_view>& tags) noexcept;

// Reads the objects of JSON lines, one line at a time, reusing its memory.
class WiktionaryReader {
 public:
  WiktionaryReader();
  WiktionaryReader(const WiktionaryReader&) = delete;
  WiktionaryReader& operator=(const WiktionaryReader&) = delete;
  ~WiktionaryReader();

  // The bytes past a line's end that the parser may read: Read's `line`
  // must have that many readable after it.
  static std::size_t Padding() noexcept;

  // Reads the object that `line` is into `entry`: false where the line is
  // no JSON object. A line that is JSON but not UTF-8 is read with its
  // wrong bytes made U+FFFD. Fields of another type than Wiktionary's are
  // passed over.
  bool Read(std::string_view line, WiktionaryEntry& entry);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
  std::string repaired_;
};

}  // namespace define::convert
