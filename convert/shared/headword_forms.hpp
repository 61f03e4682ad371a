#pragma once

#include <string_view>
#include <vector>

#include "key_spelling.hpp"

namespace define::convert {

// The spelling of a key in a line with every bracketed group of the line
// wholly in it or wholly out of it: a spelling is cut before the first
// bracket that it would cut in two, or that opens after a blank inside
// it (a gloss, `adder (snake)`, is no part of a headword), and widened
// over the closing brackets that follow it where a group opens inside a
// word (`aluminium(I)`), and back over an opening bracket right before it
// whose group closes inside the word (`(E)-2-butene`). Nothing when no
// letter is left before the cut.
std::optional<Spelling> BracketsWhole(std::string_view line, Spelling spelling) noexcept;

// Where the line of `search`, or `line`, writes `key` as a headword: its
// spelling (FindSpelling) with the brackets whole.
std::optional<Spelling> FindWrittenForm(SpellingSearch& search, std::string_view key);
std::optional<Spelling> FindWrittenForm(std::string_view line, std::string_view key);

// Whether the form `written` of a key has marks or punctuation outside
// ASCII that the key has not (`अनुवाक` for `अनवक`, `サイン・オン` for
// `サインオン`): the key as the index gives it is then a headword too,
// since the lookup does not ignore them.
bool HasSignsTheKeyLacks(std::string_view written, std::string_view key) noexcept;

// Whether `headword` has letters and a bracket that it opens or closes
// without the other half, or opens after a blank; a `>` without its `<`
// is no bracket (`scheme->c`).
bool CutsBracket(std::string_view headword) noexcept;

// Whether `text` has a letter or a digit.
bool HasLetterOrDigit(std::string_view text) noexcept;

// The forms of a written headword that lists them with commas
// (`automaton, automata`), when each is one word that begins and ends
// with a letter; the headword itself otherwise.
std::vector<std::string_view> CommaForms(std::string_view written);

}  // namespace define::convert
