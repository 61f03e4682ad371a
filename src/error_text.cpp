#include "error_text.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

namespace define {
namespace {

std::string NoDescription(int err) {
  std::array<char, 16> digits{};
  const auto result = std::to_chars(digits.begin(), digits.end(), err);
  return std::string("errno ").append(digits.data(), result.ptr);
}

std::string LowerFirst(std::string text) {
  // "RFS specific error" begins with an abbreviation and keeps its capitals.
  const bool abbreviation = text.size() > 1 && std::isupper(static_cast<unsigned char>(text[1])) != 0;
  if (!text.empty() && !abbreviation) {
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  }
  return text;
}

// strerror_r comes in two forms: the POSIX one returns 0 or an error
// number and fills the room, the GNU one returns the text.
[[maybe_unused]] const char* Described(int result, const char* room) noexcept {
  return result == 0 ? room : nullptr;
}
[[maybe_unused]] const char* Described(const char* result, const char* /*room*/) noexcept {
  return result;
}

// What C libraries put in place of a description they do not have.
bool IsPlaceholder(std::string_view text) noexcept {
  return text.starts_with("Unknown error") || text == "No error information";
}

}  // namespace

std::string DescribeErrorPortably(int err) {
  std::array<char, 256> room{};
  const char* text = Described(strerror_r(err, room.data(), room.size()), room.data());
  if (text == nullptr || IsPlaceholder(text)) {
    return NoDescription(err);
  }
  return LowerFirst(text);
}

std::string DescribeError(int err) {
#if defined(DEFINE_HAVE_STRERRORDESC_NP)
  const char* text = strerrordesc_np(err);
  return text == nullptr ? NoDescription(err) : LowerFirst(text);
#else
  return DescribeErrorPortably(err);
#endif
}

}  // namespace define
