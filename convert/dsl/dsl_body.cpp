#include "dsl_body.hpp"

#include "entry_text.hpp"

namespace define::convert {

namespace {

// The next place of `needle` from a place that only grows, each byte of
// the line looked at once however often it is asked.
class NextOf {
 public:
  NextOf(std::string_view line, std::string_view needle) noexcept : line_(line), needle_(needle) {}
  std::size_t From(std::size_t from) noexcept {
    if (!looked_ || (found_ != std::string_view::npos && found_ < from)) {
      found_ = line_.find(needle_, from);
      looked_ = true;
    }
    return found_;
  }

 private:
  std::string_view line_;
  std::string_view needle_;
  std::size_t found_ = 0;
  bool looked_ = false;
};

bool IsSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r';
}

bool IsNameByte(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '!' ||
         c == '\'' || c == '_';
}

// A tag's name, or nothing when the bytes from `open` to `close` are not a
// tag: `[name]`, `[/name]`, `[name attributes]`.
std::string_view TagName(std::string_view line, std::size_t open, std::size_t close, bool& closing) noexcept {
  std::size_t at = open + 1;
  closing = at < close && line[at] == '/';
  if (closing)
    ++at;
  std::size_t end = at;
  while (end < close && IsNameByte(line[end]))
    ++end;
  if (end == at || (end < close && line[end] != ' '))
    return {};
  return line.substr(at, end - at);
}

bool IsSense(std::string_view name) noexcept {
  return name == "m" || (name.size() == 2 && name[0] == 'm' && name[1] >= '0' && name[1] <= '9');
}

// Appends to the piece being made, white space single and none at the
// start of a piece.
class Pieces {
 public:
  explicit Pieces(std::string& text) noexcept : text_(text), pieceStart_(text.size()) {}

  void Put(char c) {
    if (IsSpace(c)) {
      space_ = true;
      return;
    }
    if (text_.size() > pieceStart_ && space_)
      text_.push_back(' ');
    else if (text_.size() == pieceStart_ && pieceStart_ > 0)
      BeginPiece();
    space_ = false;
    text_.push_back(c);
  }
  void Put(std::string_view more) {
    for (const char c : more)
      Put(c);
  }
  // What comes next is a new piece.
  void Break() noexcept {
    pieceStart_ = text_.size();
    space_ = false;
  }

 private:
  void BeginPiece() {
    text_.append(kSeparator);
    pieceStart_ = text_.size();
  }

  std::string& text_;
  std::size_t pieceStart_;
  bool space_ = false;
};

// One line's rendering, a mark at a time: each step takes the mark at
// `at_` and moves past it.
class LineRenderer {
 public:
  LineRenderer(std::string_view line, std::string_view shown, std::string& text, std::size_t& media) noexcept
      : line_(line), shown_(shown), out_(text), media_(media) {}

  void Render() {
    out_.Break();
    while (at_ < line_.size()) {
      const std::string_view rest = line_.substr(at_);
      if (rest.size() > 1 && rest[0] == '\\') {
        out_.Put(rest[1]);
        at_ += 2;
      } else if (rest[0] == '~') {
        out_.Put(shown_);
        ++at_;
      } else if (rest.starts_with("<<")) {
        OpenReference();
      } else if (at_ == referenceClose_) {
        referenceClose_ = std::string_view::npos;
        at_ += 2;
      } else if (rest.starts_with("{{")) {
        Comment();
      } else if (rest[0] == '[') {
        Tag();
      } else {
        out_.Put(rest[0]);
        ++at_;
      }
    }
  }

 private:
  void OpenReference() {
    const std::size_t close = referenceEnd_.From(at_ + 2);
    if (close != std::string_view::npos && close != referenceClose_)
      referenceClose_ = close;
    else
      out_.Put("<<");
    at_ += 2;
  }

  void Comment() {
    const std::size_t close = commentEnd_.From(at_ + 2);
    if (close == std::string_view::npos) {
      out_.Put("{{");
      at_ += 2;
    } else {
      at_ = close + 2;
    }
  }

  void Tag() {
    const std::size_t close = tagEnd_.From(at_ + 1);
    const std::size_t next = tagStart_.From(at_ + 1);
    bool closing = false;
    const std::string_view name =
        close == std::string_view::npos || next < close ? std::string_view{} : TagName(line_, at_, close, closing);
    if (name.empty()) {
      out_.Put('[');
      ++at_;
      return;
    }
    at_ = close + 1;
    if (closing)
      return;
    if (IsSense(name)) {
      out_.Break();
    } else if (name == "s" || name == "video") {
      const bool sound = name == "s";
      const std::size_t end = sound ? soundEnd_.From(at_) : videoEnd_.From(at_);
      if (end != std::string_view::npos) {
        ++media_;
        at_ = end + (sound ? 4 : 8);
      }
    }
  }

  std::string_view line_;
  std::string_view shown_;
  Pieces out_;
  std::size_t& media_;
  std::size_t at_ = 0;
  NextOf tagEnd_{line_, "]"};
  NextOf tagStart_{line_, "["};
  NextOf soundEnd_{line_, "[/s]"};
  NextOf videoEnd_{line_, "[/video]"};
  NextOf referenceEnd_{line_, ">>"};
  NextOf commentEnd_{line_, "}}"};
  std::size_t referenceClose_ = std::string_view::npos;  // a ">>" that closes a "<<"
};

}  // namespace

void AppendDslLine(std::string_view line, std::string_view shown, std::string& text, std::size_t& media) {
  LineRenderer(line, shown, text, media).Render();
}

}  // namespace define::convert
