/*
 * Builds a dictionary's information lines from its header, leaving out fields that are empty. The
 * short name is added even without a title, the longer text only when some field has a value.
 */
#include "tei/tei_information.hpp"

#include <string>

#include "entry_text.hpp"

namespace define::convert {

namespace {

void AppendField(std::string& text, std::string_view name, std::string_view value) {
  if (value.empty())
    return;
  if (!text.empty())
    text.append(kSeparator);
  text.append(name).append(value);
}

}  // namespace

std::size_t AddTeiInformation(const TeiHeader& header, LineStore& store) {
  std::string name = header.title.empty() ? std::string(kUnnamedTei) : header.title;
  // Title "X" with edition "2" gives "X ver. 2".
  if (!header.edition.empty())
    name.append(" ver. ").append(header.edition);
  std::size_t added = store.Add("00-database-short", name, 0);
  std::string text;
  AppendField(text, "", header.title);
  AppendField(text, "Edition: ", header.edition);
  AppendField(text, "Availability: ", header.availability);
  if (!text.empty())
    added += store.Add("00-database-info", text, 0);
  return added;
}

}  // namespace define::convert
