/*
 * Reduces text to its bare letters and digits, so that spellings differing in case, marks or
 * punctuation compare equal. ASCII is handled by arithmetic; other characters are decoded, looked
 * up in two sorted tables and folded.
 */
#include "skeleton.hpp"

#include <algorithm>
#include <iterator>

#include "case_fold.hpp"
#include "compare.hpp"
#include "skeleton_data.hpp"
#include "utf8_encode.hpp"

namespace define::sweep {

namespace {

bool IsLetterOrDigit(char32_t c) noexcept {
  const auto* const end = std::end(kLettersAndDigits);
  // Finds the first range that ends at or after `c`; this needs the ranges ascending and disjoint.
  // `c` may still lie in the gap before it.
  const auto* const range = std::lower_bound(std::begin(kLettersAndDigits), end, c,
                                             [](const CodeRange& r, char32_t v) { return r.last < v; });
  return range != end && range->first <= c;
}

char32_t BaseOf(char32_t c) noexcept {
  const auto* const end = std::end(kBaseLetters);
  const auto* const base =
      std::lower_bound(std::begin(kBaseLetters), end, c, [](const BaseLetter& b, char32_t v) { return b.from < v; });
  return base != end && base->from == c ? base->to : c;
}

}  // namespace

void AppendSkeleton(std::string_view text, std::string& out) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
      const auto lower = static_cast<unsigned char>(byte | 0x20U);
      // Digits are tested on the byte itself, since the set bit would turn control byte 0x10 into
      // `0`.
      if (byte >= '0' && byte <= '9')
        out.push_back(static_cast<char>(byte));
      else if (lower >= 'a' && lower <= 'z')
        out.push_back(static_cast<char>(lower));
      text.remove_prefix(1);
      continue;
    }
    const DecodedChar decoded = DecodeChar(text);
    text.remove_prefix(decoded.length);
    // The base is taken first, so `É` becomes `E`, passes the test and is folded to `e`.
    const char32_t base = BaseOf(decoded.code);
    if (IsLetterOrDigit(base))
      AppendUtf8(SimpleFold(base), out);
  }
}

std::string Skeleton(std::string_view text) {
  std::string skeleton;
  AppendSkeleton(text, skeleton);
  return skeleton;
}

}  // namespace define::sweep
