/*
 * Turns a TEI document into sorted dictionary lines. ReadTei hands each entry to LineSink, which
 * charges its lines to the growth budget and adds them to a part of the store. The information
 * lines follow, and only then is the part sorted and merged, so a failed read merges nothing into
 * the caller's store.
 */
#include "tei/tei_convert.hpp"

#include "read_file.hpp"
#include "tei/tei_information.hpp"

namespace define::convert {

namespace {

// Room in the order of a line for the pieces of a long entry.
constexpr unsigned kPieceBits = 16;

class LineSink final : public TeiEntrySink {
 public:
  LineSink(LineStore& store, GrowthBudget& budget, TeiCounts& counts)
      : store_(store), budget_(budget), counts_(counts) {}

  // Needs at least one headword, which the reader ensures by passing over entries without any. The
  // entry's text and headwords are credited once, while each line made from them is charged in
  // full.
  MaybeFailure Entry(const TeiEntry& entry) override {
    std::size_t read = entry.text.size();
    for (const std::string_view headword : entry.headwords)
      read += headword.size();
    budget_.AddText(read);
    const std::string_view lead = entry.headwords.front();
    for (std::size_t i = 0; i < entry.headwords.size(); ++i) {
      const std::string_view headword = entry.headwords[i];
      if (i > 0 && headword == lead)
        continue;
      line_.clear();
      // The text leaves out the first headword, so lines under the others begin with it: for color
      // and colour with the text "hue", colour gets "color hue".
      if (i > 0)
        line_.append(lead).append(entry.text.empty() ? "" : " ");
      line_.append(entry.text);
      if (!budget_.Take(headword.size() + store_.label().size() + 4 + line_.size(), headword, entry.number))
        return Failure{budget_.Refusal().what + " (entry " + std::to_string(entry.number) + ")"};
      // Entry 3 is ordered from 196608, which leaves 65536 places before entry 4 for its pieces.
      const std::size_t added = store_.Add(headword, line_, entry.number << kPieceBits);
      counts_.linesAdded += added;
      counts_.linesSplit += added > 1 ? added : 0;
    }
    return std::nullopt;
  }

 private:
  LineStore& store_;
  GrowthBudget& budget_;
  TeiCounts& counts_;
  std::string line_;
};

}  // namespace

bool HasTeiName(std::string_view path) noexcept {
  return path.ends_with(".tei") || HasCompressedTeiName(path);
}

bool HasCompressedTeiName(std::string_view path) noexcept {
  return path.ends_with(".tei.gz");
}

MaybeFailure ConvertTei(ByteInput& input, bool compressed, LineStore& store, TeiCounts& counts,
                        std::uint64_t allowance) {
  GrowthBudget budget(allowance);
  LineStore lines = store.Part(1);
  LineSink sink(lines, budget, counts);
  TeiHeader header;
  if (auto failure = ReadTei(input, compressed, sink, header, counts.read))
    return failure;
  counts.informationLines = AddTeiInformation(header, lines);
  counts.linesAdded += counts.informationLines;
  lines.Sort();
  store.Merge(lines);
  return std::nullopt;
}

MaybeFailure ConvertTeiFile(const std::string& path, LineStore& store, TeiCounts& counts, std::uint64_t allowance) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return failure;
  const ReadOnlyFile file(fd);
  FileInput input(fd);
  return ConvertTei(input, HasCompressedTeiName(path), store, counts, allowance);
}

}  // namespace define::convert
