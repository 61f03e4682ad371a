#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace define {

// A word as a near miss is compared: each character reduced to its base
// (é to e), folded as the lookup folds case, ß as ss, and combining marks,
// punctuation and spaces left out. `strasse`, `Straße` and `STRASSE` have
// one key, so have `lawyers'_fees` and `lawyers’_fees`, `naïve` and
// `naive`, `abatjour` and `abat-jour`.
std::vector<char32_t> LooseKey(std::string_view word);

// Whether a text that begins with byte may have the key `key`, which is not
// empty: false only for an ASCII byte that stands for another character.
bool MayBeginLooseKey(unsigned char byte, std::span<const char32_t> key) noexcept;

// Whether text has the key `key`, decided without allocating and, for most
// texts, at their first character.
bool HasLooseKey(std::string_view text, std::span<const char32_t> key) noexcept;

}  // namespace define
