#include "dsl_headword.hpp"

#include <algorithm>

namespace define::convert {

namespace {

// A run of the line: text always in, or an optional part.
struct Piece {
  std::string text;
  bool optional = false;
};

bool IsSpace(char c) noexcept {
  return c == ' ' || c == '\t';
}

// Appends `text` with each run of white space one space, none at the
// start.
void AppendSpaced(std::string_view text, std::string& out) {
  for (const char c : text) {
    if (IsSpace(c)) {
      if (!out.empty() && out.back() != ' ')
        out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// One pass over the line: an opening bracket at the outer level begins a
// part, whose text waits until its closing bracket; at the end of the
// line a part still open is given back to the text it came from, bracket
// and all, so that nothing is lost and nothing is read twice.
class Splitter {
 public:
  std::vector<Piece> Split(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        Put(line[++i], true);
      } else if (c == '{' && depth_ == 0 && open_ == 0) {
        Open('{');
      } else if (c == '}' && open_ == '{' && depth_ == 0) {
        Close(false);
      } else if (c == '(' && open_ == 0) {
        Open('(');
      } else if (c == '(' && open_ == '(') {
        ++depth_;  // an inner bracket marks nothing of its own
        raw_.push_back(c);
      } else if (c == ')' && open_ == '(' && depth_ > 0) {
        --depth_;
        raw_.push_back(c);
      } else if (c == ')' && open_ == '(') {
        Close(true);
      } else {
        Put(c, false);
      }
    }
    if (open_ != 0)
      AddText(std::string(1, open_) + raw_, false);
    return std::move(pieces_);
  }

 private:
  void Open(char bracket) {
    open_ = bracket;
    part_.clear();
    raw_.clear();
  }
  void Close(bool optional) {
    if (optional) {
      AddText(part_, true);
    }
    open_ = 0;
  }
  // A character of text (`escaped` when a backslash came before it): of
  // the open part, or of the line.
  void Put(char c, bool escaped) {
    if (open_ == 0) {
      AddText(std::string_view(&c, 1), false);
      return;
    }
    if (escaped)
      raw_.push_back('\\');
    raw_.push_back(c);
    part_.push_back(c);
  }
  void AddText(std::string_view text, bool optional) {
    if (optional || pieces_.empty() || pieces_.back().optional)
      pieces_.push_back({std::string(text), optional});
    else
      pieces_.back().text.append(text);
  }

  std::vector<Piece> pieces_;
  char open_ = 0;
  unsigned depth_ = 0;
  std::string part_;  // the open part's text, escapes taken
  std::string raw_;   // the same as the line has it, for a part never closed
};

}  // namespace

DslHeadword ParseDslHeadword(std::string_view line) {
  const std::vector<Piece> pieces = Splitter().Split(line);
  std::size_t optional = 0;
  for (const Piece& piece : pieces)
    optional += piece.optional ? 1 : 0;
  DslHeadword headword;
  for (const Piece& piece : pieces)
    AppendSpaced(piece.text, headword.shown);
  headword.shown = Trimmed(std::move(headword.shown));
  const std::size_t combinations = optional < 5 ? std::size_t{1} << optional : kMostDslForms + 1;
  headword.formsCut = combinations > kMostDslForms;
  const std::size_t count = std::min(combinations, kMostDslForms);
  for (std::size_t n = 0; n < count; ++n) {
    // Combination n leaves out the parts whose bits it has, but 1 leaves
    // out all of them, and the last (when all are made) the first.
    const bool allOut = n == 1;
    const std::size_t leaveOut = n == combinations - 1 ? 1 : n;
    std::string form;
    std::size_t index = 0;
    for (const Piece& piece : pieces) {
      if (piece.optional) {
        const bool out = allOut || (index < 5 && ((leaveOut >> index) & 1U) != 0);
        ++index;
        if (out)
          continue;
      }
      AppendSpaced(piece.text, form);
    }
    form = Trimmed(std::move(form));
    if (!form.empty() && std::find(headword.forms.begin(), headword.forms.end(), form) == headword.forms.end())
      headword.forms.push_back(std::move(form));
  }
  return headword;
}

}  // namespace define::convert
