#pragma once

#include <string>
#include <string_view>

namespace define::convert {

// The separator that stands where an entry's text had a paragraph or a
// numbered sense.
inline constexpr std::string_view kSeparator = " | ";

// Joins hard-wrapped, indented text into one line: each run of white space
// (newlines and tabs included) becomes one space, a blank line or a line
// that begins a numbered sense ("2. ...") becomes the separator, and a
// cross-reference {...} broken across lines is joined again, with no
// space inside its braces.
std::string Unwrap(std::string_view text);

// Whether Unwrap would give `text` as it is: no white space but single
// spaces between words, and no brace.
bool IsUnwrapped(std::string_view text) noexcept;

// "2. To heap", "12. (Law)": up to three digits, a full stop, a space.
bool BeginsNumberedSense(std::string_view line) noexcept;

// The spelling of a GCIDE form that `text` has right after it in its
// pronunciation, with the stress and syllable marks dropped (`Caf'e
// \Ca`fé"\` is café, `naive \na*ïve"\` is naïve); the form itself when
// no pronunciation follows it or `form` is not a part of `text`.
std::string_view SpelledForm(std::string_view text, std::string_view form, std::string& spelled);

// Whether a spelling that ends at `end` of `line` ends inside a word, before
// a bracket that the word goes on with (`eukaryo(n)ta`): a text cut there
// would begin inside that word.
constexpr bool EndsInsideAWord(std::string_view line, std::size_t end) noexcept {
  return end < line.size() && (line[end] == '(' || line[end] == '[');
}

// A headword as the lookup's lines need it: white space trimmed, the words
// of several joined with '_'.
std::string HeadwordText(std::string_view form);

}  // namespace define::convert
