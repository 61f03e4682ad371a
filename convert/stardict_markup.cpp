#include "stardict_markup.hpp"

#include <algorithm>
#include <array>

#include "entry_text.hpp"
#include "html_entities.hpp"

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

char Lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool IsNameChar(char c) noexcept {
  const char lower = Lower(c);
  return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':';
}

// The elements of HTML that stand on lines of their own.
constexpr std::array<std::string_view, 36> kHtmlBlocks = {
    "address", "article", "aside", "blockquote", "br",     "center", "dd",      "details", "dialog",
    "div",     "dl",      "dt",    "fieldset",   "figure", "footer", "form",    "h1",      "h2",
    "h3",      "h4",      "h5",    "h6",         "header", "hr",     "li",      "main",    "nav",
    "ol",      "p",       "pre",   "section",    "table",  "tr",     "summary", "ul",      "figcaption"};

bool IsBreakTag(std::string_view name, Markup markup) noexcept {
  if (markup == Markup::kHtml)
    return std::find(kHtmlBlocks.begin(), kHtmlBlocks.end(), name) != kHtmlBlocks.end();
  return markup == Markup::kXdxf && name == "br";
}

// The end of a tag that begins at `at` ('<'), past its '>' ; npos when
// what is there is no tag but a '<' of the text ("a < b").
std::size_t TagEnd(std::string_view text, std::size_t at) noexcept {
  if (at + 1 >= text.size())
    return std::string_view::npos;
  const char next = text[at + 1];
  const char lower = Lower(next);
  if (!((lower >= 'a' && lower <= 'z') || next == '/' || next == '!' || next == '?'))
    return std::string_view::npos;
  if (text.substr(at).starts_with("<!--")) {
    const std::size_t close = text.find("-->", at + 4);
    return close == std::string_view::npos ? text.size() : close + 3;
  }
  const std::size_t close = text.find('>', at + 1);
  return close == std::string_view::npos ? std::string_view::npos : close + 1;
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
};

Tag ReadTag(std::string_view tag) {
  Tag read;
  std::size_t at = 1;
  if (at < tag.size() && tag[at] == '/') {
    read.closing = true;
    ++at;
  }
  for (; at < tag.size() && IsNameChar(tag[at]); ++at)
    read.name.push_back(Lower(tag[at]));
  return read;
}

// Where the content of a <script> or <style> element, which is no text,
// ends: past its closing tag, or at the end.
std::size_t SkipRawContent(std::string_view text, std::size_t from, std::string_view name) {
  for (std::size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2)) {
    const std::size_t end = TagEnd(text, at);
    if (end != std::string_view::npos && ReadTag(text.substr(at, end - at)).name == name)
      return end;
  }
  return text.size();
}

// Reads a text a character at a time, handing runs of plain text to the
// line in one piece.
class Renderer {
 public:
  Renderer(std::string_view text, Markup markup) : text_(text), markup_(markup), line_(text.size()) {}

  std::string Run() {
    const bool tags = markup_ != Markup::kPlain;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (IsSpace(c)) {
        WhiteSpace(c);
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

  void SkipTag() {
    const std::size_t end = TagEnd(text_, at_);
    if (end == std::string_view::npos) {
      ++at_;
      return;
    }
    Flush();
    const Tag tag = ReadTag(text_.substr(at_, end - at_));
    at_ = end;
    if (IsBreakTag(tag.name, markup_))
      line_.Break();
    if (markup_ == Markup::kHtml && (tag.name == "td" || tag.name == "th"))
      line_.Space();  // cells stand apart
    if (markup_ == Markup::kHtml && !tag.closing && (tag.name == "script" || tag.name == "style"))
      at_ = SkipRawContent(text_, at_, tag.name);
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
    // A reference to white space is white space; one to '<' is text.
    if (std::all_of(decoded_.begin(), decoded_.end(), IsSpace)) {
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
  std::string decoded_;
  std::size_t at_ = 0;
  std::size_t run_ = 0;  // start of the text not yet given to the line
};

}  // namespace

std::string RenderMarkup(std::string_view text, Markup markup) {
  return Renderer(text, markup).Run();
}

}  // namespace define::convert
