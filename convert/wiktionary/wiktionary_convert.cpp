#include "wiktionary/wiktionary_convert.hpp"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "blanks.hpp"
#include "entry_text.hpp"
#include "read_file.hpp"
#include "wiktionary/wiktionary_entry.hpp"

namespace define::convert {

namespace {

// Room in the order of a line for the lines of one object.
constexpr unsigned kObjectBits = 32;
// How the glosses of a sense are joined, the parent's first.
constexpr std::string_view kGlossJoin = " > ";

constexpr std::ptrdiff_t Signed(std::size_t n) noexcept {
  return static_cast<std::ptrdiff_t>(n);
}

// The headword `form` is, as HeadwordText makes it (trimmed, a run of
// white space one '_'), in a string that keeps its room.
void AssignHeadword(std::string_view form, std::string& headword) {
  headword.clear();
  bool gap = false;
  for (const char c : Trim(form)) {
    if (IsBlank(c) || c == '\n') {
      gap = true;
      continue;
    }
    if (gap)
      headword.push_back('_');
    gap = false;
    headword.push_back(c);
  }
}

void AppendList(std::string& text, std::span<const std::string_view> items, std::string_view join) {
  for (std::size_t i = 0; i < items.size(); ++i)
    text.append(i == 0 ? "" : join).append(items[i]);
}

void SenseText(const WiktionaryEntry& entry, const WiktionarySense& sense, std::string& text) {
  text.clear();
  if (!entry.pos.empty())
    text.append("(").append(entry.pos).append(") ");
  const std::span<const std::string_view> tags(entry.tags.data() + sense.tags, sense.tagsEnd - sense.tags);
  if (!tags.empty()) {
    text.append("[");
    AppendList(text, tags, ", ");
    text.append("] ");
  }
  AppendList(text, std::span(entry.glosses.data() + sense.glosses, sense.glossesEnd - sense.glosses), kGlossJoin);
  for (std::size_t i = sense.examples; i < sense.examplesEnd; ++i) {
    const WiktionaryExample& example = entry.examples[i];
    text.append(kSeparator).append(example.text);
    if (!example.translation.empty())
      text.append(" (").append(example.translation).append(")");
  }
}

// The object's lines, made into the store under each of its headwords.
class EntryLines {
 public:
  EntryLines(LineStore& store, WiktionaryCounts& counts, std::uint64_t allowance)
      : store_(store), counts_(counts), budget_(allowance) {}

  GrowthBudget& budget() noexcept { return budget_; }

  // False once the lines pass their bound.
  bool Add(const WiktionaryEntry& entry, std::uint64_t number) {
    Headwords(entry);
    if (count_ == 0 || entry.senses.empty()) {
      ++counts_.withoutGlosses;
      return true;
    }
    ++counts_.entries;
    counts_.senses += entry.senses.size();
    next_.assign(count_, number << kObjectBits);
    if (!entry.ipa.empty()) {
      text_.assign("(IPA) ");
      AppendList(text_, entry.ipa, ", ");
      if (!AddToAll(number))
        return false;
    }
    return std::ranges::all_of(entry.senses, [&](const WiktionarySense& sense) {
      SenseText(entry, sense, text_);
      return AddToAll(number);
    });
  }

 private:
  // The word's headword and its other spellings', each once, in strings
  // that keep their room from one object to the next.
  void Headwords(const WiktionaryEntry& entry) {
    count_ = 0;
    const auto add = [this](std::string_view form) {
      if (count_ == headwords_.size())
        headwords_.emplace_back();
      std::string& headword = headwords_[count_];
      AssignHeadword(form, headword);
      if (!headword.empty() && std::find(headwords_.begin(), headwords_.begin() + Signed(count_), headword) ==
                                   headwords_.begin() + Signed(count_))
        ++count_;
    };
    add(entry.word);
    if (count_ == 0)
      return;
    for (const std::string_view spelling : entry.spellings)
      add(spelling);
  }

  bool AddToAll(std::uint64_t number) {
    for (std::size_t i = 0; i < count_; ++i) {
      const std::string& headword = headwords_[i];
      if (!budget_.Take(headword.size() + store_.label().size() + 4 + text_.size(), headword, number))
        return false;
      const std::size_t added = store_.Add(headword, text_, next_[i]);
      next_[i] += added;
      counts_.linesSplit += added > 1 ? added : 0;
    }
    return true;
  }

  LineStore& store_;
  WiktionaryCounts& counts_;
  GrowthBudget budget_;
  std::vector<std::string> headwords_;
  std::size_t count_ = 0;  // of headwords_, those of the object
  std::vector<std::uint64_t> next_;
  std::string text_;
};

void Note(std::size_t& count, std::uint64_t& first, std::uint64_t number) noexcept {
  if (count++ == 0)
    first = number;
}

// A file of which no line is an object is no JSON lines at all; one
// without any line is an empty dictionary.
MaybeFailure NoObject(const WiktionaryCounts& counts, std::size_t longest) {
  if (counts.malformed > 0)
    return Failure{"no line is a JSON object (line " + std::to_string(counts.firstMalformed) + ")"};
  if (counts.tooLong > 0)
    return Failure{"every line is longer than " + std::to_string(longest) + " bytes (line " +
                   std::to_string(counts.firstTooLong) + ")"};
  return std::nullopt;
}

}  // namespace

MaybeFailure MakeWiktionaryLines(ByteInput& input, bool compressed, LineStore& store, WiktionaryCounts& counts,
                                 std::uint64_t allowance, std::size_t longest) {
  JsonLines lines(input, compressed, WiktionaryReader::Padding(), longest);
  WiktionaryReader reader;
  WiktionaryEntry entry;
  EntryLines made(store, counts, allowance);
  std::uint64_t charged = 0;
  std::size_t objects = 0;
  for (;;) {
    std::string_view line;
    JsonLines::Kind kind{};
    if (auto failure = lines.Next(line, kind))
      return Failure{failure->what + " (line " + std::to_string(lines.number() + 1) + ")"};
    made.budget().AddText(lines.bytesRead() - charged);
    charged = lines.bytesRead();
    if (kind == JsonLines::Kind::kEnd)
      break;
    const std::uint64_t number = lines.number();
    if (kind == JsonLines::Kind::kTooLong) {
      Note(counts.tooLong, counts.firstTooLong, number);
      continue;
    }
    if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
      line.remove_prefix(3);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos)
      continue;
    if (!reader.Read(line, entry)) {
      Note(counts.malformed, counts.firstMalformed, number);
      continue;
    }
    ++objects;
    counts.bytesReplaced += entry.bytesReplaced;
    if (!made.Add(entry, number))
      return Failure{made.budget().Refusal().what + " (line " + std::to_string(number) + ")"};
  }
  return objects == 0 ? NoObject(counts, longest) : std::nullopt;
}

MaybeFailure ConvertWiktionary(const std::string& path, LineStore& store, WiktionaryCounts& counts,
                               std::uint64_t allowance) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return failure;
  const ReadOnlyFile file(fd);
  FileInput input(fd);
  LineStore lines = store.Part(1);
  if (auto made = MakeWiktionaryLines(input, path.ends_with(".gz"), lines, counts, allowance))
    return made;
  // The files say nothing of themselves: the dictionary is named by what
  // it is.
  lines.Add("00-database-short", kWiktionaryName, 0);
  lines.Sort();
  store.Merge(lines);
  return std::nullopt;
}

}  // namespace define::convert
