#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// Renders the markup of an XDXF article, given as the XML reader's events,
// as one line of plain text: every run of white space one space, and each
// break the separator " | ", none at either end and never two in a row.
// A break is <br/>, the start and end of a <def> or a <blockquote>, and a
// newline where newlines count (the visual layout, and StarDict's XDXF
// fields); where they do not (the logical layout, whose structure is its
// elements), the start and end of an example <ex> too. The text of every other element is kept (<kref>'s, <iref>'s,
// <abr>'s...), and two elements that are no mere styling (<i>, <b>, <c>,
// <sup>...) stand a space apart where no text comes between them, as an
// example's original and its translation do. The text of a resource
// (<rref>: a sound, a picture) is left out and the resource counted. The
// events' text must be valid UTF-8, as the reader gives it; so is the line.
class XdxfRenderer {
 public:
  explicit XdxfRenderer(bool newlineBreaks) noexcept : newlineBreaks_(newlineBreaks) {}

  void Start(std::string_view name);
  void End(std::string_view name);
  void Text(std::string_view text);

  // The line made so far, and making a new one (its memory kept).
  // media() counts the resources since the last Clear.
  [[nodiscard]] std::string_view line() const noexcept { return out_; }
  void Clear() noexcept;

  [[nodiscard]] std::size_t media() const noexcept { return media_; }

 private:
  void Put(std::string_view text);
  [[nodiscard]] bool IsBlock(std::string_view name) const noexcept;

  bool newlineBreaks_;
  std::string out_;
  bool space_ = false;
  bool break_ = false;
  bool apart_ = false;      // an element ended and no text came after it
  std::size_t hidden_ = 0;  // depth inside elements whose text is left out
  std::size_t media_ = 0;
};

}  // namespace define::convert
