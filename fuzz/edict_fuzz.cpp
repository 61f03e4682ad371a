// The EDICT and CC-CEDICT reader on any bytes, as either kind (the first
// byte's lowest bit chooses): it fails only on its growth bound, and gives
// lines within the line bound, without a line end, valid UTF-8. The
// EUC-JP decoder gives valid UTF-8 and counts as many replacements as the
// error count says.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "edict/edict_convert.hpp"
#include "edict/edict_format.hpp"
#include "edict/eucjp.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "utf8_repair.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace define::convert;
  if (size == 0)
    return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const EdictDialect dialect = (data[0] & 1U) != 0 ? EdictDialect::kCedict : EdictDialect::kEdict;
  std::string decoded;
  if (AppendEucJpAsUtf8(input, decoded) != EucJpErrors(input) || !IsValidUtf8(decoded))
    std::abort();
  (void)LooksLikeEdict(input);
  (void)LooksLikeCedict(input);
  LineStore store;
  EdictCounts counts;
  // The allowance small, so that the bound is met by inputs of a few kilobytes.
  if (auto failure = ConvertEdictText(input, dialect, store, counts, 1U << 16); failure) {
    if (failure->what.find("would take more than") == std::string::npos)
      std::abort();
    return 0;
  }
  store.DropRepeats();
  for (const std::string_view line : store.Lines()) {
    if (line.size() > kMaxLineBytes || line.find('\n') != std::string_view::npos || !IsValidUtf8(line))
      std::abort();
  }
  return 0;
}
