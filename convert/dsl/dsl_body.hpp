#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// Appends the text of one line of a card's body to `text` as plain text:
// `~` the headword `shown`, `\X` the character X, the tags `[...]`
// dropped with their text kept, but for the media `[s]...[/s]` and
// `[video]...[/video]`, left out whole and counted in `media`, and the
// comments `{{...}}`; `<<word>>` the word. The line, and each sense that
// `[m]` or `[m1]`...`[m9]` begins inside it, is a piece of its own,
// parted from the text before by the separator; white space is single
// spaces. A tag or mark whose end is not on the line is text. Linear in
// the line's length.
void AppendDslLine(std::string_view line, std::string_view shown, std::string& text, std::size_t& media);

}  // namespace define::convert
