// An entry's text as the converter makes a line of it, on any bytes: valid
// UTF-8 after the repair and the escapes, one line without newlines after
// the unwrapping, and no stored line past the bound.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "entry_text.hpp"
#include "gcide_escapes.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "utf8_repair.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string repaired;
  define::convert::AppendRepairedUtf8(body, repaired);
  std::string clean;
  define::convert::AppendWithEscapesMapped(repaired, clean);
  if (!define::convert::IsValidUtf8(clean))
    std::abort();
  const std::string text = define::convert::Unwrap(clean);
  if (text.find('\n') != std::string::npos || !define::convert::IsValidUtf8(text))
    std::abort();
  const auto forms = define::convert::HeadwordForms(std::string_view(clean).substr(0, clean.find('\n')));
  std::string headword = define::convert::HeadwordText(define::convert::ChooseHeadword(forms, "key"));
  if (headword.empty())
    headword = "key";
  if (headword.find(' ') != std::string::npos)
    std::abort();
  define::convert::LineStore store;
  store.Add(headword, text, 0);
  for (const std::string_view line : store.Lines()) {
    if (line.size() > define::convert::kMaxLineBytes || !line.starts_with(headword))
      std::abort();
  }
  return 0;
}
