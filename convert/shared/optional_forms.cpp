#include "optional_forms.hpp"

#include <algorithm>

#include "blanks.hpp"

namespace define::convert {

namespace {

void TrimEnd(std::string& text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
}

// Parts beyond this many are all in or all out together.
constexpr std::size_t kChosenParts = 5;

}  // namespace

void AppendSpaced(std::string_view text, std::string& out) {
  for (const char c : text) {
    if (IsSpaceOrTab(c)) {
      if (!out.empty() && out.back() != ' ')
        out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
}

bool AppendOptionalForms(std::span<const FormPiece> pieces, std::vector<std::string>& forms) {
  std::size_t optional = 0;
  for (const FormPiece& piece : pieces)
    optional += piece.optional ? 1 : 0;
  const std::size_t combinations = optional < kChosenParts ? std::size_t{1} << optional : kMostOptionalForms + 1;
  const std::size_t count = std::min(combinations, kMostOptionalForms);
  for (std::size_t n = 0; n < count; ++n) {
    // Combination n leaves out the parts whose bits it has, but 1 leaves
    // out all of them, and the last (when all are made) the first.
    const bool allOut = n == 1;
    const std::size_t leaveOut = n == combinations - 1 ? 1 : n;
    std::string form;
    std::size_t index = 0;
    for (const FormPiece& piece : pieces) {
      if (piece.optional) {
        const bool out = allOut || (index < kChosenParts && ((leaveOut >> index) & 1U) != 0);
        ++index;
        if (out)
          continue;
      }
      AppendSpaced(piece.text, form);
    }
    TrimEnd(form);
    if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(std::move(form));
  }
  return combinations > kMostOptionalForms;
}

}  // namespace define::convert
