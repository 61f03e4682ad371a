#include "stardict_convert.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"
#include "entry_text.hpp"
#include "headword_forms.hpp"
#include "read_file.hpp"
#include "source_information.hpp"
#include "stardict_entry.hpp"
#include "stardict_headword.hpp"
#include "stardict_ifo.hpp"
#include "stardict_index.hpp"
#include "stardict_markup.hpp"
#include "utf8_repair.hpp"
#include "written_lines.hpp"
#include "xdxf_field.hpp"

namespace define::convert {

namespace {

// Room in the order of a word's lines for the pieces of a long entry, and
// for its synonyms' lines after them.
constexpr unsigned kPieceBits = 16;

// The first of two names that exists, else the first; and whether the
// second was taken.
std::string EitherFile(const std::string& first, const std::string& second, bool& tookSecond) {
  tookSecond = !PathExists(first) && PathExists(second);
  return tookSecond ? second : first;
}

// The index's bytes, read no further than one byte past the size that the
// .ifo gives, so that a small .idx.gz that inflates to gigabytes takes no
// more memory than its dictionary says it needs.
MaybeFailure ReadIndexBytes(const std::string& path, bool compressed, std::uint64_t size, std::string& bytes) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return failure;
  const ReadOnlyFile file(fd);
  FileInput input(fd);
  DictData text(input, compressed);
  const std::uint64_t upTo = size == std::numeric_limits<std::uint64_t>::max() ? size : size + 1;
  if (auto filled = text.Fill(0, upTo))
    return filled;
  bytes.assign(text.View(0, std::min(text.end(), upTo)));
  return std::nullopt;
}

std::string Name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<FileFailure> CheckIndexSize(const StarDictPaths& paths, const StarDictInfo& info,
                                          std::size_t indexBytes) {
  if (indexBytes > info.indexFileSize) {
    return FileFailure{paths.index,
                       {"holds more than " + std::to_string(info.indexFileSize) + " bytes, where idxfilesize in " +
                        Name(paths.info) + " is " + std::to_string(info.indexFileSize)}};
  }
  if (indexBytes != info.indexFileSize) {
    return FileFailure{paths.index,
                       {"holds " + std::to_string(indexBytes) + " bytes, where idxfilesize in " + Name(paths.info) +
                        " is " + std::to_string(info.indexFileSize)}};
  }
  return std::nullopt;
}

std::optional<FileFailure> CheckWordCount(const StarDictPaths& paths, const StarDictInfo& info, std::size_t words) {
  if (words != info.wordCount) {
    return FileFailure{paths.index,
                       {"holds " + std::to_string(words) + " words, where wordcount in " + Name(paths.info) + " is " +
                        std::to_string(info.wordCount)}};
  }
  return std::nullopt;
}

std::optional<FileFailure> ReadSynonyms(const StarDictPaths& paths, const StarDictInfo& info, std::size_t words,
                                        std::string& bytes, std::vector<StarDictSynonym>& synonyms) {
  if (paths.synonyms.empty()) {
    const std::uint64_t count = info.synonymCount.value_or(0);
    if (count == 0)
      return std::nullopt;
    const std::string synonymsName = Name(paths.info.substr(0, paths.info.size() - 4) + ".syn");
    return FileFailure{paths.info, {"has synwordcount=" + std::to_string(count) + ", but there is no " + synonymsName}};
  }
  if (!info.synonymCount)
    return FileFailure{paths.info, {"has no synwordcount line for " + Name(paths.synonyms)}};
  if (auto failure = ReadWholeFile(paths.synonyms, bytes))
    return FileFailure{paths.synonyms, *failure};
  if (auto failure = ParseSyn(bytes, words, synonyms))
    return FileFailure{paths.synonyms, *failure};
  if (synonyms.size() != *info.synonymCount) {
    return FileFailure{paths.synonyms,
                       {"holds " + std::to_string(synonyms.size()) + " words, where synwordcount in " +
                        Name(paths.info) + " is " + std::to_string(*info.synonymCount)}};
  }
  return std::nullopt;
}

Markup MarkupOf(FieldKind kind) noexcept {
  switch (kind) {
    case FieldKind::kPango:
      return Markup::kPango;
    case FieldKind::kHtml:
      return Markup::kHtml;
    default:
      return Markup::kPlain;
  }
}

// An entry's text fields rendered and joined by the separator.
MaybeFailure RenderEntry(std::string_view entry, std::string_view types, std::string& text, StarDictCounts& counts) {
  std::vector<StarDictField> fields;
  if (auto failure = SplitFields(entry, types, fields))
    return failure;
  text.clear();
  std::string repaired;
  for (const StarDictField& field : fields) {
    const FieldKind kind = KindOfField(field.type);
    if (kind == FieldKind::kResource) {
      ++counts.resourcesLeftOut;
      continue;
    }
    repaired.clear();
    counts.bytesReplaced += AppendRepairedUtf8(field.data, repaired);
    const std::string rendered =
        kind == FieldKind::kXdxf ? RenderXdxfField(repaired, counts.xdxf) : RenderMarkup(repaired, MarkupOf(kind));
    if (rendered.empty())
      continue;
    if (!text.empty())
      text.append(kSeparator);
    text.append(rendered);
  }
  return std::nullopt;
}

// The text after a headword that begins it, without the comma or the
// like and the space or separator after it.
std::string_view AfterLeadingHeadword(std::string_view text, std::size_t end) noexcept {
  std::string_view rest = text.substr(end);
  if (rest.starts_with(',') || rest.starts_with(';') || rest.starts_with(':'))
    rest.remove_prefix(1);
  if (rest.starts_with(kSeparator))
    return rest.substr(kSeparator.size());
  return rest.starts_with(' ') ? rest.substr(1) : rest;
}

// A form that the entry's first line begins with is written as the line
// spells it, with the text after it (and as the index gives it too, where
// the line writes marks or signs that the form leaves out), unless it ends
// inside a word that goes on with a bracket; any other as itself, with the
// whole text. The index writes each word as a headword already: a spelling
// further on is most often a pronunciation's (`(a-ban-don)`), which no one
// types.
void AddForm(std::string_view form, std::string_view text, SpellingSearch& firstLine, std::uint64_t order,
             GrowthBudget& budget, LineStore& store, StarDictCounts& counts, WrittenLines& written) {
  std::vector<std::string> headwords;
  std::string_view body = text;
  const auto spelling = FindWrittenForm(firstLine, form);
  if (spelling && spelling->begin == 0 && !EndsInsideAWord(firstLine.line(), spelling->end)) {
    const std::string_view writtenForm = firstLine.line().substr(0, spelling->end);
    headwords.push_back(HeadwordText(writtenForm));
    if (HasSignsTheKeyLacks(writtenForm, form))
      headwords.push_back(HeadwordText(form));
    body = AfterLeadingHeadword(text, spelling->end);
  } else {
    headwords.push_back(HeadwordText(form));
  }
  for (const std::string& headword : headwords) {
    if (headword.empty()) {
      ++counts.formsWithoutHeadword;
      continue;
    }
    // Words that differ only in case (`hi-fi`, `Hi-fi`, `HI-FI`) are one
    // headword to the lookup: the entry's text is written under the first.
    if (!written.Add(headword, body))
      continue;
    if (!budget.Take(headword.size() + store.label().size() + 4 + body.size(), headword, order >> kPieceBits))
      return;
    const std::size_t added = store.Add(headword, body, order);
    counts.linesAdded += added;
    counts.linesSplit += added > 1 ? added : 0;
  }
}

void AddWord(std::string_view word, std::string_view text, std::uint64_t order, GrowthBudget& budget, LineStore& store,
             StarDictCounts& counts, WrittenLines& written) {
  SpellingSearch firstLine;
  firstLine.SetLine(text.substr(0, text.find(kSeparator)));
  for (const std::string& form : WordForms(word)) {
    if (budget.exceeded())
      return;
    AddForm(form, text, firstLine, order, budget, store, counts, written);
  }
}

struct Place {
  std::uint64_t offset;
  std::uint64_t size;
  std::uint32_t word;
  bool operator<(const Place& other) const noexcept {
    if (offset != other.offset)
      return offset < other.offset;
    return size != other.size ? size < other.size : word < other.word;
  }
};

Failure AtWord(const Failure& failure, std::size_t number, std::string_view word) {
  return Failure{failure.what + " (word " + std::to_string(number) + ", \"" + std::string(word) + "\")"};
}

// Reads the entries in order of their offsets, each once however many
// words share it, and adds the lines of its word and synonyms.
MaybeFailure AddEntries(const std::vector<StarDictWord>& words, std::vector<StarDictSynonym> synonyms,
                        std::string_view types, DictData& data, GrowthBudget& budget, LineStore& store,
                        StarDictCounts& counts) {
  std::vector<Place> places;
  places.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    places.push_back({words[i].offset, words[i].size, static_cast<std::uint32_t>(i)});
  std::sort(places.begin(), places.end());
  std::stable_sort(synonyms.begin(), synonyms.end(),
                   [](const StarDictSynonym& a, const StarDictSynonym& b) { return a.entry < b.entry; });
  std::string text;
  WrittenLines written;
  const Place* previous = nullptr;
  std::uint64_t textEnd = 0;  // of the text that the entries so far cover
  for (const Place& place : places) {
    const std::string_view word = words[place.word].word;
    if (previous == nullptr || place.offset != previous->offset || place.size != previous->size) {
      written.Clear();
      std::string_view entry;
      if (auto failure = data.Entry(place.offset, place.size, entry))
        return AtWord(*failure, place.word, word);
      if (auto failure = RenderEntry(entry, types, text, counts))
        return AtWord(*failure, place.word, word);
      // Each byte of the text once, however many entries overlap it.
      if (place.offset + place.size > textEnd) {
        budget.AddText(place.offset + place.size - std::max(textEnd, place.offset));
        textEnd = place.offset + place.size;
      }
    }
    previous = &place;
    const std::uint64_t order = std::uint64_t{place.word} << kPieceBits;
    AddWord(word, text, order, budget, store, counts, written);
    const auto [begin, end] =
        std::equal_range(synonyms.begin(), synonyms.end(), StarDictSynonym{{}, place.word},
                         [](const StarDictSynonym& a, const StarDictSynonym& b) { return a.entry < b.entry; });
    for (auto synonym = begin; synonym != end && !budget.exceeded(); ++synonym)
      AddWord(synonym->word, text, order | (std::uint64_t{1} << (kPieceBits - 1)), budget, store, counts, written);
    if (budget.exceeded())
      return AtWord(budget.Refusal(), place.word, word);
  }
  return data.Finish();
}

}  // namespace

StarDictPaths FindStarDictFiles(std::string_view given) {
  const std::string base(given.ends_with(".ifo") ? given.substr(0, given.size() - 4) : given);
  StarDictPaths paths;
  paths.info = base + ".ifo";
  paths.index = EitherFile(base + ".idx", base + ".idx.gz", paths.indexCompressed);
  bool plain = false;
  paths.data = EitherFile(base + ".dict.dz", base + ".dict", plain);
  paths.dataCompressed = !plain;
  // A link to nothing too, so that its reading fails rather than the
  // synonyms being left out in silence.
  struct stat status {};
  if (lstat((base + ".syn").c_str(), &status) == 0)
    paths.synonyms = base + ".syn";
  return paths;
}

std::optional<FileFailure> ConvertStarDict(const StarDictPaths& paths, LineStore& store, StarDictCounts& counts,
                                           std::uint64_t allowance) {
  std::string infoText;
  if (auto failure = ReadWholeFile(paths.info, infoText))
    return FileFailure{paths.info, *failure};
  StarDictInfo info;
  if (auto failure = ParseIfo(infoText, info))
    return FileFailure{paths.info, *failure};
  std::string indexBytes;
  if (auto failure = ReadIndexBytes(paths.index, paths.indexCompressed, info.indexFileSize, indexBytes))
    return FileFailure{paths.index, *failure};
  if (auto failure = CheckIndexSize(paths, info, indexBytes.size()))
    return failure;
  std::vector<StarDictWord> words;
  if (auto failure = ParseIdx(indexBytes, info.offsetBits, words))
    return FileFailure{paths.index, *failure};
  if (auto failure = CheckWordCount(paths, info, words.size()))
    return failure;
  std::string synonymBytes;
  std::vector<StarDictSynonym> synonyms;
  if (auto failure = ReadSynonyms(paths, info, words.size(), synonymBytes, synonyms))
    return failure;
  MaybeFailure failure;
  const int fd = OpenForReading(paths.data, failure);
  if (failure)
    return FileFailure{paths.data, *failure};
  FileInput input(fd);
  DictData data(input, paths.dataCompressed);
  LineStore lines = store.Part(1);
  GrowthBudget budget(allowance);
  failure = AddEntries(words, synonyms, info.sameTypeSequence, data, budget, lines, counts);
  close(fd);
  if (failure)
    return FileFailure{paths.data, *failure};
  counts.informationLines += AddStarDictInformation(info, lines);
  lines.Sort();
  store.Merge(lines);
  counts.words += words.size();
  counts.synonyms += synonyms.size();
  return std::nullopt;
}

}  // namespace define::convert
