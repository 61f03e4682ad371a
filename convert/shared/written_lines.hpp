#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace define::convert {

// The lines made of one entry so far, so that a text is written once
// under headwords that the lookup takes for one word: the same characters
// but for case, as its simple case folding compares them (`Rock_snake`,
// `rock_snake`). A text is told by its place: each of an entry's texts is
// made once, however many keys give it.
class WrittenLines {
 public:
  // Whether the line is new, and so to be written; it is kept.
  bool Add(std::string_view headword, std::string_view text);
  void Clear() noexcept { lines_.clear(); }

 private:
  std::unordered_set<std::string> lines_;
};

}  // namespace define::convert
