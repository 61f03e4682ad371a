// An entry's text as the converter makes a line of it, on any bytes: valid
// UTF-8 after the repair and the escapes, one line without newlines after
// the unwrapping, a headword spelled inside the first line and a defined
// part inside the text, and no stored line past the bound or with a
// control byte. The bytes before the first tab are the key.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "entry_part.hpp"
#include "entry_text.hpp"
#include "gcide_escapes.hpp"
#include "key_spelling.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "utf8_repair.hpp"

namespace {

bool Inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

bool HasControlByte(std::string_view line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t tab = input.find('\t');
  const std::string_view key = tab == std::string_view::npos ? std::string_view() : input.substr(0, tab);
  const std::string_view body = tab == std::string_view::npos ? input : input.substr(tab + 1);
  std::string repaired;
  define::convert::AppendRepairedUtf8(body, repaired);
  std::string clean;
  define::convert::AppendWithEscapesMapped(repaired, clean);
  if (!define::convert::IsValidUtf8(clean))
    std::abort();
  const std::string text = define::convert::Unwrap(clean);
  if (text.find('\n') != std::string::npos || !define::convert::IsValidUtf8(text))
    std::abort();
  const std::string_view cleanText = clean;
  const std::string_view firstLine = cleanText.substr(0, cleanText.find('\n'));
  std::string headword = define::convert::HeadwordText(key);
  if (const auto spelling = define::convert::FindSpelling(firstLine, key)) {
    if (spelling->begin >= spelling->end || spelling->end > firstLine.size())
      std::abort();
    const std::string_view form = firstLine.substr(spelling->begin, spelling->end - spelling->begin);
    std::string spelled;
    headword = define::convert::HeadwordText(define::convert::SpelledForm(cleanText, form, spelled));
  }
  if (const auto part = define::convert::EntryParts(cleanText).PartFor(key); part && !Inside(*part, cleanText))
    std::abort();
  if (headword.empty())
    headword = "key";
  define::convert::LineStore store;
  store.Add(headword, text, 0);
  for (const std::string_view line : store.Lines()) {
    if (line.size() > define::convert::kMaxLineBytes || !define::convert::IsValidUtf8(line) || HasControlByte(line))
      std::abort();
    if (define::convert::HeadwordOf(line).empty())
      std::abort();
  }
  return 0;
}
