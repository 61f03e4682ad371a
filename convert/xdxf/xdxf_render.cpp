/*
 * Makes a line by remembering separators instead of writing them when they come up. Start, End and
 * Text set flags for a break, a space or an element just ended, and Put, which alone adds to the
 * line, turns them into at most one separator before the next text. Flags still set at the end are
 * never written, so no separator trails.
 */
#include "xdxf_render.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "entry_text.hpp"
#include "line_rules.hpp"

namespace define::convert {

namespace {

// Elements that only style the text inside a word or a phrase.
constexpr std::array<std::string_view, 11> kStyling = {"b",   "big", "c",  "i", "nu",  "small",
                                                       "sub", "sup", "tt", "u", "font"};
// Elements whose start and end are breaks; and, where newlines are no
// breaks, the examples.
constexpr std::array<std::string_view, 2> kBlocks = {"def", "blockquote"};

bool IsOneOf(std::string_view name, std::span<const std::string_view> names) noexcept {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsMedia(std::string_view name) noexcept {
  return name == "rref";
}

bool IsSpace(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7F;
}

}  // namespace

void XdxfRenderer::Start(std::string_view name) {
  if (hidden_ > 0 || IsMedia(name)) {
    // Only the outermost resource counts, while elements inside it still deepen hidden_ so that
    // their ends match. `apart_` is left as it was, so the elements on both sides of a resource
    // still get their space.
    media_ += hidden_ == 0 ? 1 : 0;
    ++hidden_;
    return;
  }
  if (name == "br" || IsBlock(name)) {
    break_ = true;
  } else if (apart_ && !IsOneOf(name, kStyling)) {
    space_ = true;
  }
  apart_ = false;
}

void XdxfRenderer::End(std::string_view name) {
  if (hidden_ > 0) {
    --hidden_;
    return;
  }
  if (IsBlock(name))
    break_ = true;
  apart_ = !IsOneOf(name, kStyling);
}

void XdxfRenderer::Text(std::string_view text) {
  if (hidden_ > 0)
    return;
  std::size_t run = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // A control character of two bytes is stepped over whole; leaving its second byte in the text
    // would break the UTF-8.
    const std::size_t control = ControlLength(text, at);
    if (!IsSpace(text[at]) && control != 2) {
      ++at;
      continue;
    }
    Put(text.substr(run, at - run));
    if (text[at] == '\n' && newlineBreaks_)
      break_ = true;
    else
      space_ = true;
    at += control == 2 ? 2 : 1;
    run = at;
  }
  Put(text.substr(run));
}

void XdxfRenderer::Put(std::string_view text) {
  // Flags must outlive an empty run: in "a \n b" the space and the newline each call Put, the
  // second time with nothing, and the break is still owed when "b" comes.
  if (text.empty())
    return;
  // A break wins over a space when both are pending.
  if (!out_.empty() && break_)
    out_.append(kSeparator);
  else if (!out_.empty() && space_)
    out_.push_back(' ');
  space_ = false;
  break_ = false;
  apart_ = false;
  out_.append(text);
}

bool XdxfRenderer::IsBlock(std::string_view name) const noexcept {
  return IsOneOf(name, kBlocks) || (!newlineBreaks_ && name == "ex");
}

// A hidden_ left above zero, by events that stopped inside a resource, would swallow the text of
// the next line. newlineBreaks_ is the renderer's mode and stays.
void XdxfRenderer::Clear() noexcept {
  out_.clear();
  media_ = 0;
  space_ = false;
  break_ = false;
  apart_ = false;
  hidden_ = 0;
}

}  // namespace define::convert
