/*
 * Puts an entry's text on one line by holding white space back as a flag: a space is written only
 * when a further character follows it. Thus "a \n b" becomes "a b", while a blank just before
 * Close or at an element's end leaves nothing behind.
 */
#include "tei/tei_text.hpp"

#include "blanks.hpp"

namespace define::convert {

namespace {

// A trailing space counts as open too, so that Append and Part do not add a second one.
bool EndsOpen(const std::string& text) noexcept {
  if (text.empty())
    return true;
  const char last = text.back();
  return last == ' ' || last == '(' || last == '[' || last == '<';
}

}  // namespace

void TeiText::Append(std::string_view text) {
  for (const char c : text) {
    if (IsXmlSpace(c)) {
      pendingSpace_ = true;
      continue;
    }
    if (pendingSpace_ && !atStart_ && !EndsOpen(text_))
      text_.push_back(' ');
    pendingSpace_ = false;
    atStart_ = false;
    text_.push_back(c);
  }
}

void TeiText::Part(std::string_view mark) {
  pendingSpace_ = false;
  if (!EndsOpen(text_))
    text_.push_back(' ');
  text_.append(mark);
  atStart_ = true;
}

void TeiText::Close(std::string_view mark) {
  pendingSpace_ = false;
  while (!text_.empty() && text_.back() == ' ')
    text_.pop_back();
  text_.append(mark);
}

void TeiText::Clear() noexcept {
  text_.clear();
  pendingSpace_ = false;
}

void TeiText::Insert(std::size_t at, std::string_view mark) {
  text_.insert(at, mark);
}

void TeiText::Truncate(std::size_t size) noexcept {
  if (size < text_.size())
    text_.resize(size);
  pendingSpace_ = false;
}

}  // namespace define::convert
