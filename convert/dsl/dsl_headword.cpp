#include "dsl_headword.hpp"

#include "optional_forms.hpp"

namespace define::convert {

namespace {

// A run of the line: text always in, or an optional part.
struct Piece {
  std::string text;
  bool optional = false;
};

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
  DslHeadword headword;
  std::vector<FormPiece> views;
  views.reserve(pieces.size());
  for (const Piece& piece : pieces) {
    AppendSpaced(piece.text, headword.shown);
    views.push_back({piece.text, piece.optional});
  }
  while (!headword.shown.empty() && headword.shown.back() == ' ')
    headword.shown.pop_back();
  headword.formsCut = AppendOptionalForms(views, headword.forms);
  return headword;
}

}  // namespace define::convert
