#pragma once

#include <string>
#include <string_view>

namespace define::convert {

// An entry's text as it is written, one piece at a time: runs of white
// space made one space, none at the start or after an opening bracket,
// and a space between two parts of the entry.
class TeiText {
 public:
  // Character data of the element being read.
  void Append(std::string_view text);
  // Starts a part of the entry: a space unless the text is empty or ends
  // in an opening bracket, then `mark`.
  void Part(std::string_view mark = {});
  // `mark` right after what is written (a closing bracket, a comma).
  void Close(std::string_view mark);
  // The white space read last is dropped: an element's text has no space
  // at its end.
  void EndElement() noexcept { pendingSpace_ = false; }
  void Clear() noexcept;

  [[nodiscard]] const std::string& text() const noexcept { return text_; }
  [[nodiscard]] std::size_t size() const noexcept { return text_.size(); }
  // Puts `mark` at `at`, a place given by size() before.
  void Insert(std::size_t at, std::string_view mark);
  // Drops what was written after `size`, a place given by size() before.
  void Truncate(std::size_t size) noexcept;

 private:
  std::string text_;
  bool pendingSpace_ = false;
  bool atStart_ = false;  // of a part: its text's first white space is dropped
};

}  // namespace define::convert
