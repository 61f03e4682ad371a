/*
 * Turns the whole text of an EDICT or CC-CEDICT file into sorted lines of a store. The bytes are
 * first made UTF-8 in one string, which is then read line by line; the parsed entry's views point
 * into that string, so it must stay unchanged during the loop. Entries are added under each of
 * their headwords as they come, while the header or comments gather in a Description that is added
 * last. Each addition first asks the shared growth budget, and the lines are merged into the
 * caller's store only when none was refused.
 */
#include "edict/edict_convert.hpp"

#include "edict/edict_format.hpp"
#include "edict/eucjp.hpp"
#include "entry_text.hpp"
#include "read_file.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

// Room in the order of a line for the pieces of a long entry.
constexpr unsigned kPieceBits = 16;
constexpr std::string_view kShort = "00-database-short";
constexpr std::string_view kInformation = "00-database-info";

// What the file says of itself: EDICT's first line's fields, CC-CEDICT's
// comments.
struct Description {
  std::string shortName;
  std::string text;  // lines joined by newlines, then unwrapped
  // Set by AddHeader, whose text is already joined by separators and so must not go through
  // Unwrap.
  bool fields = false;
};

// Cuts the first line off `rest`. A last line without a newline leaves `rest` empty, which ends
// the caller's loop; `a\r\nb` gives `a`, then `b`.
std::string_view NextLine(std::string_view& rest) noexcept {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return line;
}

bool IsHeader(std::string_view line) noexcept {
  return LooksLikeEdict(line);
}

// `# text`, `#! version=1`: the comment's text, a blank line between
// paragraphs kept as an empty one.
void AddComment(std::string_view line, Description& description) {
  // The line must begin with `#`, as ParseEdictLine has checked. `#! version=1` loses `#`, `!` and
  // one space, leaving `version=1`.
  line.remove_prefix(1);
  if (line.starts_with('!'))
    line.remove_prefix(1);
  if (line.starts_with(' '))
    line.remove_prefix(1);
  // The first comment with text becomes the name; it stays in the description too.
  if (description.shortName.empty())
    description.shortName = line;
  description.text.append(line);
  description.text.push_back('\n');
}

void AddHeader(const EdictEntry& entry, Description& description) {
  description.fields = true;
  for (const std::string_view gloss : entry.glosses) {
    if (description.shortName.empty())
      description.shortName = gloss;
    if (!description.text.empty())
      description.text.append(kSeparator);
    description.text.append(gloss);
  }
}

// False means the budget refused and nothing was added; the caller then reports budget.Refusal().
bool AddLine(std::string_view headword, std::string_view text, std::uint64_t number, GrowthBudget& budget,
             LineStore& store, EdictCounts& counts) {
  if (!budget.Take(headword.size() + store.label().size() + 4 + text.size(), headword, number))
    return false;
  const std::size_t added = store.Add(headword, text, number << kPieceBits);
  counts.linesAdded += added;
  // Counts the pieces, not the texts split: a text stored in three pieces adds 3, one stored whole
  // adds 0.
  counts.linesSplit += added > 1 ? added : 0;
  return true;
}

// The name, that of the kind when the file gives none, and the
// description where there is one; before every other line of their
// headwords.
MaybeFailure AddDescription(const Description& description, EdictDialect dialect, GrowthBudget& budget,
                            LineStore& store, EdictCounts& counts) {
  const std::string text = description.fields ? description.text : Unwrap(description.text);
  std::string_view name = description.shortName;
  if (name.empty())
    name = dialect == EdictDialect::kCedict ? kUnnamedCedict : kUnnamedEdict;
  // The difference is taken because a long description may be stored as several lines.
  const std::size_t before = counts.linesAdded;
  if (!AddLine(kShort, name, 0, budget, store, counts) ||
      (!text.empty() && !AddLine(kInformation, text, 0, budget, store, counts)))
    return budget.Refusal();
  counts.informationLines += counts.linesAdded - before;
  return std::nullopt;
}

Failure AtLine(const Failure& failure, std::uint64_t number) {
  return Failure{failure.what + " (line " + std::to_string(number) + ")"};
}

}  // namespace

MaybeFailure ConvertEdictText(std::string_view bytes, EdictDialect dialect, LineStore& store, EdictCounts& counts,
                              std::uint64_t allowance) {
  GrowthBudget budget(allowance);
  budget.AddText(bytes.size());
  std::string text;
  // A two-byte EUC-JP character takes three bytes in UTF-8, so 1000 bytes reserve 1500. Replaced
  // single bytes can need more, and the string then grows.
  text.reserve(bytes.size() + bytes.size() / 2);
  counts.eucJp = ReadsAsEucJp(bytes);
  counts.bytesReplaced += counts.eucJp ? AppendEucJpAsUtf8(bytes, text) : AppendRepairedUtf8(bytes, text);
  LineStore lines = store.Part(1);
  Description description;
  EdictEntry entry;
  std::string_view rest = text;
  // The mark must go before parsing: with it in front, the first comment would not start with `#`,
  // and the first headword would carry it.
  if (rest.starts_with("\xEF\xBB\xBF"))
    rest.remove_prefix(3);
  // Blank, comment and malformed lines are numbered too, so a failure names the file's own line.
  // Starting at 1 keeps order 0 for the description.
  for (std::uint64_t number = 1; !rest.empty(); ++number) {
    const std::string_view line = NextLine(rest);
    const EdictLineKind kind = ParseEdictLine(line, dialect, entry);
    if (kind == EdictLineKind::kComment) {
      AddComment(line, description);
      continue;
    }
    if (kind == EdictLineKind::kMalformed)
      ++counts.linesMalformed;
    if (kind != EdictLineKind::kEntry)
      continue;
    // Checked after parsing, since AddHeader needs the glosses; without the `continue` the header
    // would be stored as a word.
    if (number == 1 && dialect == EdictDialect::kEdict && IsHeader(line)) {
      AddHeader(entry, description);
      continue;
    }
    ++counts.entries;
    counts.linesCutShort += entry.cutShort ? 1 : 0;
    for (const std::string& headword : EntryHeadwords(entry, dialect)) {
      if (!AddLine(headword, EntryText(entry, dialect, headword), number, budget, lines, counts))
        return AtLine(budget.Refusal(), number);
    }
  }
  // Comments may stand anywhere in the file, so the description is complete only after the loop.
  // Its order of 0 puts it first once sorted.
  if (auto failure = AddDescription(description, dialect, budget, lines, counts))
    return failure;
  lines.Sort();
  store.Merge(lines);
  return std::nullopt;
}

MaybeFailure ConvertEdict(const std::string& path, LineStore& store, EdictCounts& counts, std::uint64_t allowance) {
  std::string bytes;
  if (auto failure = ReadWholeFile(path, bytes))
    return failure;
  return ConvertEdictText(bytes, DialectOf(path, bytes), store, counts, allowance);
}

}  // namespace define::convert
