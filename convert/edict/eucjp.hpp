#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// Appends EUC-JP `bytes` to `out` as UTF-8: ASCII as it is, two bytes of
// 0xA1-0xFE as JIS X 0208, 0x8E and one of them as a half-width katakana,
// 0x8F and two of them as JIS X 0212. Each code with no character, and
// each byte that begins none, is U+FFFD; gives the number of those.
std::size_t AppendEucJpAsUtf8(std::string_view bytes, std::string& out);

// How many U+FFFD the bytes would give as EUC-JP, and as UTF-8 (see
// AppendRepairedUtf8).
std::size_t EucJpErrors(std::string_view bytes) noexcept;
std::size_t Utf8Errors(std::string_view bytes) noexcept;

// Whether bytes that may be either are EUC-JP: they must be read as it with
// fewer errors than as UTF-8. Text in one is seldom well-formed in the
// other, beyond its ASCII.
bool ReadsAsEucJp(std::string_view bytes) noexcept;

}  // namespace define::convert
