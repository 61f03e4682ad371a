// The tag search of one StarDict markup renderer (chosen by the build, as
// FUZZ_MARKUP) on texts of up to megabytes made from a few bytes of input,
// so that a search that grows with the square of the text, as one that
// reads to the end for each '<' without a '>' does, runs past the fuzzer's
// time limit for an input. The input is a series of pieces, each a byte
// that tells how often the piece is repeated (1 << (byte % 21) times, a
// million at most) and the piece's bytes up to the next 0x01: "\x14<a" is
// two megabytes of "<a". The line must keep the rules of
// markup_checks.hpp.

#include <cstdint>
#include <string>
#include <string_view>

#include "markup_checks.hpp"
#include "stardict_markup.hpp"
#include "utf8_repair.hpp"

namespace {

constexpr std::size_t kLongestText = std::size_t{2} << 20;

std::string Grown(std::string_view input) {
  std::string text;
  while (!input.empty() && text.size() < kLongestText) {
    const auto repeats = std::size_t{1} << (static_cast<unsigned char>(input.front()) % 21U);
    input.remove_prefix(1);
    const std::size_t end = std::min(input.find('\x01'), input.size());
    const std::string_view piece = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    for (std::size_t i = 0; i < repeats && !piece.empty() && text.size() < kLongestText; ++i)
      text.append(piece);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  define::convert::AppendRepairedUtf8(Grown(std::string_view(reinterpret_cast<const char*>(data), size)), text);
  define::fuzzing::CheckRenderedLine(text, define::convert::RenderMarkup(text, define::convert::Markup::FUZZ_MARKUP));
  return 0;
}
