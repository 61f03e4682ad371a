/*
 * Turns what a source says of itself into lines under the headwords 00-database-short and
 * 00-database-info. Each value is repaired to valid UTF-8 first, as RenderMarkup requires;
 * StarDict's are then rendered as HTML, while the WordNet licence is only unwrapped. The short
 * line is added in either case, the info line only when some text is left.
 */
#include "source_information.hpp"

#include <string>

#include "entry_text.hpp"
#include "stardict_markup.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

// A text of the .ifo as one line: valid UTF-8, its markup (a description
// has <br> and character references) rendered.
std::string IfoText(std::string_view value) {
  std::string repaired;
  AppendRepairedUtf8(value, repaired);
  return RenderMarkup(repaired, Markup::kHtml);
}

void AppendField(std::string& text, std::string_view name, std::string_view value) {
  const std::string rendered = IfoText(value);
  // Tested after rendering, so a value of nothing but tags or blanks leaves no bare label. Author
  // "A" and date "B" alone give "Author: A | Date: B".
  if (rendered.empty())
    return;
  if (!text.empty())
    text.append(kSeparator);
  text.append(name).append(rendered);
}

}  // namespace

std::size_t AddStarDictInformation(const StarDictInfo& info, LineStore& store) {
  const std::string name = IfoText(info.bookName);
  std::size_t added = store.Add("00-database-short", name.empty() ? kUnnamedStarDict : std::string_view(name), 0);
  std::string text;
  AppendField(text, "", info.description);
  AppendField(text, "Author: ", info.author);
  AppendField(text, "Website: ", info.website);
  AppendField(text, "Date: ", info.date);
  if (!text.empty())
    added += store.Add("00-database-info", text, 0);
  return added;
}

std::size_t AddWordNetInformation(std::string_view licence, LineStore& store) {
  std::size_t added = store.Add("00-database-short", kWordNetName, 0);
  std::string repaired;
  AppendRepairedUtf8(licence, repaired);
  const std::string text = Unwrap(repaired);
  if (!text.empty())
    added += store.Add("00-database-info", text, 0);
  return added;
}

}  // namespace define::convert
