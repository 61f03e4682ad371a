#include "stardict_markup.hpp"

#include <algorithm>
#include <array>

#include "entry_text.hpp"
#include "html_entities.hpp"
#include "line_rules.hpp"

namespace define::convert {

namespace {

// The line being made: white space and breaks wait until text follows
// them, so that none is left at either end and runs of them are one.
class LineMaker {
 public:
  explicit LineMaker(std::size_t size) { out_.reserve(size); }

  void Space() noexcept { space_ = true; }
  void Break() noexcept { break_ = true; }

  void Text(std::string_view text) {
    if (text.empty())
      return;
    if (!out_.empty() && break_) {
      out_.append(kSeparator);
    } else if (!out_.empty() && space_) {
      out_.push_back(' ');
    }
    space_ = false;
    break_ = false;
    out_.append(text);
  }

  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  bool space_ = false;
  bool break_ = false;
};

bool IsSpace(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7F;
}

// Whether text is only white space and control characters (C0, DEL, C1),
// which all stand apart as white space does.
bool IsBlankText(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); i += std::max<std::size_t>(ControlLength(text, i), 1)) {
    if (!IsSpace(text[i]) && ControlLength(text, i) == 0)
      return false;
  }
  return true;
}

char Lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool IsNameChar(char c) noexcept {
  const char lower = Lower(c);
  return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':';
}

// What may follow the '<' of a tag: a name, an end tag's '/', a comment's
// or declaration's '!', a processing instruction's '?'.
bool OpensTag(char next) noexcept {
  const char lower = Lower(next);
  return (lower >= 'a' && lower <= 'z') || next == '/' || next == '!' || next == '?';
}

// The elements of HTML that stand on lines of their own.
constexpr std::array<std::string_view, 36> kHtmlBlocks = {
    "address", "article", "aside", "blockquote", "br",     "center", "dd",      "details", "dialog",
    "div",     "dl",      "dt",    "fieldset",   "figure", "footer", "form",    "h1",      "h2",
    "h3",      "h4",      "h5",    "h6",         "header", "hr",     "li",      "main",    "nav",
    "ol",      "p",       "pre",   "section",    "table",  "tr",     "summary", "ul",      "figcaption"};

// Where the next '>' is, for positions asked in order: a '<' that has no
// '>' after it does not search to the end again for each '<' that
// follows, so that a text is read once however many of them it has.
class CloseFinder {
 public:
  explicit CloseFinder(std::string_view text) noexcept : text_(text) {}

  // The first '>' at or after `from`, which is not before the `from` of
  // the call before; npos when there is none.
  std::size_t From(std::size_t from) noexcept {
    if (!searched_ || (next_ != std::string_view::npos && next_ < from)) {
      searched_ = true;
      next_ = text_.find('>', from);
    }
    return next_;
  }

 private:
  std::string_view text_;
  std::size_t next_ = std::string_view::npos;
  bool searched_ = false;
};

// The end of a tag that begins at `at` ('<'), past its '>' ; npos when
// what is there is no tag but a '<' of the text ("a < b").
std::size_t TagEnd(std::string_view text, std::size_t at, CloseFinder& closes) noexcept {
  if (at + 1 >= text.size())
    return std::string_view::npos;
  if (!OpensTag(text[at + 1]))
    return std::string_view::npos;
  if (text.substr(at).starts_with("<!--")) {
    // Taken to its end or the text's, so never searched again.
    const std::size_t close = text.find("-->", at + 4);
    return close == std::string_view::npos ? text.size() : close + 3;
  }
  const std::size_t close = closes.From(at + 1);
  return close == std::string_view::npos ? std::string_view::npos : close + 1;
}

// A tag's name as the text spells it, which is compared without regard to
// case, so that reading a tag takes no memory.
struct Tag {
  std::string_view name;
  bool closing = false;

  [[nodiscard]] bool Is(std::string_view lower) const noexcept {
    return name.size() == lower.size() &&
           std::equal(name.begin(), name.end(), lower.begin(), [](char a, char b) { return Lower(a) == b; });
  }
};

Tag ReadTag(std::string_view tag) noexcept {
  Tag read;
  std::size_t at = 1;
  if (at < tag.size() && tag[at] == '/') {
    read.closing = true;
    ++at;
  }
  const std::size_t begin = at;
  while (at < tag.size() && IsNameChar(tag[at]))
    ++at;
  read.name = tag.substr(begin, at - begin);
  return read;
}

bool IsBreakTag(const Tag& tag, Markup markup) noexcept {
  if (markup == Markup::kHtml)
    return std::any_of(kHtmlBlocks.begin(), kHtmlBlocks.end(), [&](std::string_view name) { return tag.Is(name); });
  return markup == Markup::kXdxf && tag.Is("br");
}

// Where the content of a <script> or <style> element, which is no text,
// ends: past its closing tag, or at the end.
std::size_t SkipRawContent(std::string_view text, std::size_t from, std::string_view name, CloseFinder& closes) {
  for (std::size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2)) {
    const std::size_t end = TagEnd(text, at, closes);
    if (end != std::string_view::npos && ReadTag(text.substr(at, end - at)).Is(name))
      return end;
  }
  return text.size();
}

// Reads a text a character at a time, handing runs of plain text to the
// line in one piece.
class Renderer {
 public:
  Renderer(std::string_view text, Markup markup) : text_(text), markup_(markup), line_(text.size()), closes_(text) {}

  std::string Run() {
    const bool tags = markup_ != Markup::kPlain;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (IsSpace(c)) {
        WhiteSpace(c);
      } else if (ControlLength(text_, at_) == 2) {
        C1Control();
      } else if (c == '<' && tags) {
        SkipTag();
      } else if (c == '&' && tags) {
        DecodeReference();
      } else {
        ++at_;
      }
    }
    Flush();
    return line_.Take();
  }

 private:
  void Flush() {
    line_.Text(text_.substr(run_, at_ - run_));
    run_ = at_;
  }

  void WhiteSpace(char c) {
    Flush();
    if (c == '\n' && markup_ != Markup::kHtml) {
      line_.Break();
    } else {
      line_.Space();
    }
    run_ = ++at_;
  }

  // A C1 control is white space, as a C0 one is.
  void C1Control() {
    Flush();
    line_.Space();
    at_ += 2;
    run_ = at_;
  }

  void SkipTag() {
    const std::size_t end = TagEnd(text_, at_, closes_);
    if (end == std::string_view::npos) {
      ++at_;
      return;
    }
    Flush();
    const Tag tag = ReadTag(text_.substr(at_, end - at_));
    at_ = end;
    if (IsBreakTag(tag, markup_))
      line_.Break();
    if (markup_ == Markup::kHtml && (tag.Is("td") || tag.Is("th")))
      line_.Space();  // cells stand apart
    if (markup_ == Markup::kHtml && !tag.closing && (tag.Is("script") || tag.Is("style")))
      at_ = SkipRawContent(text_, at_, tag.Is("script") ? "script" : "style", closes_);
    run_ = at_;
  }

  void DecodeReference() {
    decoded_.clear();
    const std::size_t length = AppendReference(text_.substr(at_), decoded_);
    if (length == 0) {
      ++at_;
      return;
    }
    Flush();
    // A reference to white space or a control character is white space;
    // one to '<' is text.
    if (IsBlankText(decoded_)) {
      line_.Space();
    } else {
      line_.Text(decoded_);
    }
    at_ += length;
    run_ = at_;
  }

  std::string_view text_;
  Markup markup_;
  LineMaker line_;
  CloseFinder closes_;
  std::string decoded_;
  std::size_t at_ = 0;
  std::size_t run_ = 0;  // start of the text not yet given to the line
};

}  // namespace

std::string RenderMarkup(std::string_view text, Markup markup) {
  return Renderer(text, markup).Run();
}

}  // namespace define::convert
