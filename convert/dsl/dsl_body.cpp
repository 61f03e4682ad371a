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

}  // namespace

void AppendDslLine(std::string_view line, std::string_view shown, std::string& text, std::size_t& media) {
  Pieces out(text);
  out.Break();
  NextOf tagEnd(line, "]");
  NextOf tagStart(line, "[");
  NextOf soundEnd(line, "[/s]");
  NextOf videoEnd(line, "[/video]");
  NextOf referenceEnd(line, ">>");
  NextOf commentEnd(line, "}}");
  std::size_t referenceClose = std::string_view::npos;  // a ">>" that closes a "<<"
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      out.Put(line[i + 1]);
      i += 2;
    } else if (c == '~') {
      out.Put(shown);
      ++i;
    } else if (c == '<' && line.substr(i).starts_with("<<")) {
      const std::size_t close = referenceEnd.From(i + 2);
      if (close != std::string_view::npos && close != referenceClose) {
        referenceClose = close;
      } else {
        out.Put("<<");
      }
      i += 2;
    } else if (c == '>' && i == referenceClose) {
      referenceClose = std::string_view::npos;
      i += 2;
    } else if (c == '{' && line.substr(i).starts_with("{{")) {
      const std::size_t close = commentEnd.From(i + 2);
      if (close == std::string_view::npos) {
        out.Put("{{");
        i += 2;
      } else {
        i = close + 2;
      }
    } else if (c == '[') {
      const std::size_t close = tagEnd.From(i + 1);
      const std::size_t next = tagStart.From(i + 1);
      bool closing = false;
      const std::string_view name =
          close == std::string_view::npos || next < close ? std::string_view{} : TagName(line, i, close, closing);
      if (name.empty()) {
        out.Put(c);
        ++i;
        continue;
      }
      i = close + 1;
      if (closing)
        continue;
      if (IsSense(name)) {
        out.Break();
      } else if (name == "s" || name == "video") {
        const std::size_t end = name == "s" ? soundEnd.From(i) : videoEnd.From(i);
        if (end != std::string_view::npos) {
          ++media;
          i = end + (name == "s" ? 4 : 8);
        }
      }
    } else {
      out.Put(c);
      ++i;
    }
  }
}

}  // namespace define::convert
