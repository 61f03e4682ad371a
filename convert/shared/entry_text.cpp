#include "entry_text.hpp"

#include <algorithm>
#include <functional>

#include "blanks.hpp"

namespace define::convert {

namespace {

bool IsAsciiDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// Builds the unwrapped line a line of text at a time. Most of a line is
// copied as it stands: only white space other than one space between two
// words, and the braces, need a look of their own.
class Joiner {
 public:
  explicit Joiner(std::size_t size) { out_.reserve(size); }

  // A line without white space at either end, which follows the one
  // before after a space, or after the separator when `broken`; `rest`
  // is the text after it.
  void AddLine(std::string_view line, bool broken, std::string_view rest) {
    if (line.empty())
      return;
    Join(broken, line.front());
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t at = 0; at < line.size(); ++at) {
      const char c = line[at];
      if (!NeedsLook(c) || (c == '{' && !IsClosed(line, at, rest)))
        continue;
      if (c == ' ' && IsPlainSpace(line, at, depth_))
        continue;
      out_.append(line.substr(run, at - run));
      if (c == '{' || c == '}') {
        depth_ += c == '{' ? 1 : (depth_ > 0 ? -1 : 0);
        out_.push_back(c);
        run = at + 1;
        continue;
      }
      while (at + 1 < line.size() && IsBlank(line[at + 1]))
        ++at;
      run = at + 1;
      Join(false, line[run]);
    }
    out_.append(line.substr(run));
  }

  std::string Take() { return std::move(out_); }

 private:
  // Whether the '{' at `at` opens a cross-reference: the next brace after
  // it, on its line or after, closes it. Any other is text, which joins no
  // words and hides no separator.
  static bool IsClosed(std::string_view line, std::size_t at, std::string_view rest) noexcept {
    const std::size_t next = line.find_first_of("{}", at + 1);
    if (next != std::string_view::npos)
      return line[next] == '}';
    const std::size_t later = rest.find_first_of("{}");
    return later != std::string_view::npos && rest[later] == '}';
  }

  static bool NeedsLook(char c) noexcept { return static_cast<unsigned char>(c) <= ' ' || c == '{' || c == '}'; }

  // One space between two words, neither of them beside a brace of a
  // cross-reference that it would split from its word. A brace outside
  // one is text like any other.
  static bool IsPlainSpace(std::string_view line, std::size_t at, int depth) noexcept {
    const char next = line[at + 1];
    return !IsBlank(next) && (depth == 0 || (next != '}' && line[at - 1] != '{'));
  }

  void Join(bool broken, char next) {
    if (out_.empty())
      return;
    if (broken && depth_ == 0) {
      out_.append(kSeparator);
    } else if (depth_ == 0 || (out_.back() != '{' && next != '}')) {
      out_.push_back(' ');
    }
  }

  std::string out_;
  int depth_ = 0;
};

}  // namespace

bool IsUnwrapped(std::string_view text) noexcept {
  if (text.empty() || text.front() == ' ' || text.back() == ' ')
    return text.empty();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < ' ' || byte == '{' || byte == '}' || (byte == ' ' && text[i + 1] == ' '))
      return false;
  }
  return true;
}

bool BeginsNumberedSense(std::string_view line) noexcept {
  std::size_t digits = 0;
  while (digits < line.size() && digits < 4 && IsAsciiDigit(line[digits]))
    ++digits;
  if (digits == 0 || digits > 3 || digits + 1 >= line.size())
    return false;
  return line[digits] == '.' && IsBlank(line[digits + 1]);
}

std::string Unwrap(std::string_view text) {
  Joiner joiner(text.size());
  bool broken = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = Trim(text.substr(0, newline));
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    broken = broken || line.empty() || BeginsNumberedSense(line);
    if (line.empty())
      continue;
    joiner.AddLine(line, broken, text);
    broken = false;
  }
  return joiner.Take();
}

std::string_view SpelledForm(std::string_view text, std::string_view form, std::string& spelled) {
  const std::less_equal<const char*> notAfter;
  if (form.empty() || !notAfter(text.data(), form.data()) ||
      !notAfter(form.data() + form.size(), text.data() + text.size())) {
    return form;
  }
  const std::string_view rest = text.substr(static_cast<std::size_t>(form.data() + form.size() - text.data()));
  const std::size_t close = rest.find('\\', 2);
  if (!rest.starts_with(" \\") || close == std::string_view::npos)
    return form;
  spelled.clear();
  for (const char c : rest.substr(2, close - 2)) {
    if (c != '*' && c != '"' && c != '`')
      spelled.push_back(c);
  }
  return Trim(spelled).empty() ? form : std::string_view(spelled);
}

std::string HeadwordText(std::string_view form) {
  std::string headword;
  bool gap = false;
  for (const char c : Trim(form)) {
    if (IsBlank(c) || c == '\n') {
      gap = true;
      continue;
    }
    if (gap)
      headword.push_back('_');
    gap = false;
    headword.push_back(c);
  }
  return headword;
}

}  // namespace define::convert
