/*
 * Splits one dictionary line into spellings, readings and glosses, and builds from them the
 * headwords and the text stored under each. ParseEdictLine refills the caller's entry with views
 * into the line, so the line's characters must outlive the entry's use. EntryHeadwords and
 * EntryText then work from that entry and return strings of their own; EntryText is given one of
 * the headwords, since the text can differ between them. The same dialect must be passed to all
 * three, as it decides how the head is split and how readings become headwords.
 */
#include "edict_entry.hpp"

#include <algorithm>

#include "entry_text.hpp"

namespace define::convert {

namespace {

bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r';
}

// Only ASCII blanks go: the ideographic space that begins EDICT's header stays part of its
// spelling.
std::string_view Trimmed(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// A spelling or reading without the markers after it: `漢字(P)`,
// `かな(漢字)`, `漢字(iK)(P)`.
std::string_view WithoutMarkers(std::string_view form) noexcept {
  form = Trimmed(form);
  // Markers go from the last one back: `漢字(iK)(P)` becomes `漢字(iK)`, then `漢字`. Each pass shortens
  // the form, so the loop ends; a form that is only `(P)` becomes empty, and SplitForms drops it.
  while (form.ends_with(')')) {
    const std::size_t open = form.rfind('(');
    if (open == std::string_view::npos)
      break;
    form = Trimmed(form.substr(0, open));
  }
  return form;
}

// The `;`-separated forms of a list, markers dropped, empty ones left out.
void SplitForms(std::string_view list, std::vector<std::string_view>& forms) {
  // A list without a semicolon still gets its one pass, where substr up to npos takes all that is
  // left. `a;;b` gives `a` and `b`.
  while (true) {
    const std::size_t semicolon = list.find(';');
    const std::string_view form = WithoutMarkers(list.substr(0, semicolon));
    if (!form.empty())
      forms.push_back(form);
    if (semicolon == std::string_view::npos)
      return;
    list.remove_prefix(semicolon + 1);
  }
}

// EDICT2's entry number: `EntL` and digits, an `X` after them when the
// entry has a sound.
bool IsEntryNumber(std::string_view gloss) noexcept {
  if (!gloss.starts_with("EntL"))
    return false;
  gloss.remove_prefix(4);
  if (gloss.ends_with('X'))
    gloss.remove_suffix(1);
  // The check for empty is needed because all_of is true of nothing: `EntL` and `EntLX` stay
  // glosses.
  return !gloss.empty() && std::all_of(gloss.begin(), gloss.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes what follows the line's first slash. From `sum/total/` come two glosses, and the last
// slash leaves `rest` empty; `sum/total` gives the same two but is marked cut short. When nothing
// follows the slash, the entry has no glosses and is not cut short.
void SplitGlosses(std::string_view rest, EdictEntry& entry) {
  rest = Trimmed(rest);
  entry.cutShort = !rest.empty() && !rest.ends_with('/');
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view gloss = Trimmed(rest.substr(0, slash));
    if (!gloss.empty() && !IsEntryNumber(gloss))
      entry.glosses.push_back(gloss);
    if (slash == std::string_view::npos)
      return;
    rest.remove_prefix(slash + 1);
  }
}

// CC-CEDICT's head: two spellings, then the pinyin in brackets.
bool SplitCedictSpellings(std::string_view spellings, EdictEntry& entry) {
  // Expects trimmed text, so the first spelling is not empty. `A B` gives two spellings; `A` or `A
  // B C` is refused before anything is added to the entry.
  const std::size_t space = spellings.find_first_of(" \t");
  if (space == std::string_view::npos)
    return false;
  const std::string_view traditional = spellings.substr(0, space);
  const std::string_view simplified = Trimmed(spellings.substr(space + 1));
  if (simplified.empty() || simplified.find_first_of(" \t") != std::string_view::npos)
    return false;
  entry.spellings.push_back(traditional);
  entry.spellings.push_back(simplified);
  return true;
}

// Keeps the order in which headwords are first met. The search is linear, which suits the few
// headwords of one entry.
void AddOnce(std::string headword, std::vector<std::string>& headwords) {
  if (!headword.empty() && std::find(headwords.begin(), headwords.end(), headword) == headwords.end())
    headwords.push_back(std::move(headword));
}

// Whether a gloss's leading tags, `(n) (vs) (2)`, hold a sense's number.
bool HoldsSenseNumber(std::string_view gloss) noexcept {
  // `(n) (2) sum` passes over `n` and finds `2`. The loop stops at the first text outside
  // brackets, so `see (2)` holds no number.
  while (gloss.starts_with('(')) {
    const std::size_t close = gloss.find(')');
    if (close == std::string_view::npos)
      return false;
    const std::string_view tag = gloss.substr(1, close - 1);
    if (!tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return true;
    gloss = Trimmed(gloss.substr(close + 1));
  }
  return false;
}

void AppendJoined(const std::vector<std::string_view>& forms, std::string_view between, std::string& text) {
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (i > 0)
      text.append(between);
    text.append(forms[i]);
  }
}

}  // namespace

// The entry is cleared first, so one object can serve line after line without keeping old parts.
// Its contents are meaningful only when kEntry is returned: a malformed line can leave some parts
// filled.
EdictLineKind ParseEdictLine(std::string_view line, EdictDialect dialect, EdictEntry& entry) {
  entry.spellings.clear();
  entry.readings.clear();
  entry.glosses.clear();
  entry.cutShort = false;
  if (Trimmed(line).empty())
    return EdictLineKind::kBlank;
  // Must come before the search for a slash, or a comment with a slash in it would be taken for an
  // entry or a malformed line.
  if (dialect == EdictDialect::kCedict && line.starts_with('#'))
    return EdictLineKind::kComment;
  const std::size_t slash = line.find('/');
  if (slash == std::string_view::npos)
    return EdictLineKind::kMalformed;
  const std::string_view head = Trimmed(line.substr(0, slash));
  // Brackets are looked for only before the first slash, so those inside glosses are never taken
  // for a reading.
  const std::size_t open = head.find('[');
  const std::size_t close = open == std::string_view::npos ? open : head.find(']', open);
  if (open != std::string_view::npos && close == std::string_view::npos)
    return EdictLineKind::kMalformed;
  const std::string_view spellings = Trimmed(head.substr(0, open));
  if (dialect == EdictDialect::kCedict) {
    // The brackets are required here but may be empty: `A B [] /x/` is an entry without a reading.
    if (open == std::string_view::npos || !SplitCedictSpellings(spellings, entry))
      return EdictLineKind::kMalformed;
    const std::string_view pinyin = Trimmed(head.substr(open + 1, close - open - 1));
    if (!pinyin.empty())
      entry.readings.push_back(pinyin);
  } else {
    SplitForms(spellings, entry.spellings);
    if (open != std::string_view::npos)
      SplitForms(head.substr(open + 1, close - open - 1), entry.readings);
    // Reached by a head of nothing but markers, semicolons or a reading, such as `(P) /x/`.
    if (entry.spellings.empty())
      return EdictLineKind::kMalformed;
  }
  SplitGlosses(line.substr(slash + 1), entry);
  return EdictLineKind::kEntry;
}

// Builds both keys in one pass. `lu:4` gives `lü4` and `lü`; characters that are neither ASCII
// letters, digits nor the colon of `u:` go into neither key.
std::vector<std::string> PinyinKeys(std::string_view pinyin) {
  std::string toned;
  std::string toneless;
  // A tone's number follows its syllable's last letter; a digit alone is a
  // numeral.
  bool afterLetter = false;
  for (std::size_t i = 0; i < pinyin.size(); ++i) {
    const char c = pinyin[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if ((c == 'u' || c == 'U') && i + 1 < pinyin.size() && pinyin[i + 1] == ':') {
      toned.append("ü");
      toneless.append("ü");
      ++i;
    } else if (letter) {
      // Setting bit 0x20 makes an ASCII capital lower case: `Z`, 0x5A, becomes `z`, 0x7A.
      const char lower = static_cast<char>(c | 0x20);
      toned.push_back(lower);
      toneless.push_back(lower);
    } else if (c >= '0' && c <= '9') {
      toned.push_back(c);
      // The toneless key loses only 1 to 5 right after a letter: `san1 3` gives `san13` and
      // `san3`.
      if (!afterLetter || c < '1' || c > '5')
        toneless.push_back(c);
    }
    afterLetter = letter || c == 'u' || c == 'U';
  }
  std::vector<std::string> keys;
  AddOnce(std::move(toned), keys);
  AddOnce(std::move(toneless), keys);
  return keys;
}

// Duplicates are dropped after HeadwordText, so spellings that differ only before it give one
// headword.
std::vector<std::string> EntryHeadwords(const EdictEntry& entry, EdictDialect dialect) {
  std::vector<std::string> headwords;
  for (const std::string_view spelling : entry.spellings)
    AddOnce(HeadwordText(spelling), headwords);
  for (const std::string_view reading : entry.readings) {
    if (dialect == EdictDialect::kEdict) {
      AddOnce(HeadwordText(reading), headwords);
      continue;
    }
    for (std::string& key : PinyinKeys(reading))
      AddOnce(std::move(key), headwords);
  }
  return headwords;
}

std::string EntryText(const EdictEntry& entry, EdictDialect dialect, std::string_view headword) {
  std::string text;
  const bool cedict = dialect == EdictDialect::kCedict;
  // CC-CEDICT writes a word twice when both scripts agree; `人 人` counts as one spelling and is
  // shown once.
  const bool oneSpelling = entry.spellings.size() == 1 ||
                           (cedict && entry.spellings.size() == 2 && entry.spellings[0] == entry.spellings[1]);
  // The first test also guards the index: spellings[0] is read only when there is a spelling.
  // Under `人` the text of `人 人 [ren2] /person/` is `[ren2] person`, under `ren2` it is `人 [ren2]
  // person`.
  if (!oneSpelling || HeadwordText(entry.spellings[0]) != headword) {
    if (oneSpelling)
      text.append(entry.spellings[0]);
    else
      AppendJoined(entry.spellings, cedict ? " " : "; ", text);
  }
  if (!entry.readings.empty()) {
    if (!text.empty())
      text.push_back(' ');
    text.push_back('[');
    AppendJoined(entry.readings, "; ", text);
    text.push_back(']');
  }
  for (std::size_t i = 0; i < entry.glosses.size(); ++i) {
    // The first gloss follows the head after a space, or begins the text when there is no head. Of
    // `(1) sum`, `total` and `(2) whole`, the second is joined by `; ` and the third by the
    // separator.
    if (!text.empty())
      text.append(i == 0 ? " " : HoldsSenseNumber(entry.glosses[i]) ? kSeparator : "; ");
    text.append(entry.glosses[i]);
  }
  return text;
}

}  // namespace define::convert
