// define-sweep: how many rows of a dictd index a converted dictionary
// reaches, and examples of the rows it misses.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "reach.hpp"
#include "read_file.hpp"
#include "skeleton.hpp"
#include "utf8_repair.hpp"

namespace define::sweep {
namespace {

constexpr std::string_view kUsage =
    "Usage: define-sweep [--examples N] INDEX DICTIONARY.TXT\n"
    "Tells how many rows of a dictd index the lines of DICTIONARY.TXT (what\n"
    "define-convert wrote for INDEX) reach, and shows rows they miss.\n"
    "\n"
    "A row is reached when a line's headword is the row's key with '_' for\n"
    "each space, as define compares words (by key), or has the key's letters\n"
    "and digits once case and marks are ignored (by form), or is the key's\n"
    "first words where the entry's first line has a bracket (before a\n"
    "bracket), and that line's text is a part of the row's entry, compared\n"
    "by letters and digits alike. The entries that only a dictd server reads\n"
    "are not counted. The headwords that cut a bracket in two, or hold a\n"
    "gloss in brackets, are counted and shown, but for the keys that the\n"
    "index gives so.\n"
    "\n"
    "  -n, --examples N  show up to N missed rows of each kind (default 3)\n"
    "  -h, --help        show this help\n";

constexpr std::size_t kDefaultExamples = 3;
constexpr std::size_t kPreviewBytes = 80;

// Filled by ParseArguments; index and dictionary stay empty when help is asked for.
struct Options {
  std::string index;
  std::string dictionary;
  std::size_t examples = kDefaultExamples;
  bool help = false;
};

// Carries error messages to stderr; the report and the help text go to stdout instead, so they can
// be piped on their own.
void Tell(std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stderr);  // nothing to be done when stderr fails
}

int UsageError(std::string_view what) {
  Tell(std::string("define-sweep: ").append(what).append("\nTry 'define-sweep --help'.\n"));
  return 2;
}

int Fail(std::string_view file, const convert::Failure& failure) {
  Tell(std::string("define-sweep: ").append(file).append(": ").append(failure.what).append("\n"));
  return 1;
}

// The whole text must be a number: "12x" stops before the x and is refused, as are an empty text,
// a sign and a value too large for size_t.
std::optional<std::size_t> ParseCount(std::string_view digits) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

// Returns the text of a problem, or nothing when the arguments are good. A lone "-" counts as a
// file name. Help lifts the need for two files, but a bad option beside it is still an error.
std::optional<std::string> ParseArguments(const std::vector<std::string_view>& args, Options& options) {
  std::vector<std::string_view> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "-n" || arg == "--examples") {
      // The ++i takes the number along with its option, so that the loop does not see it again as
      // a file.
      const std::optional<std::size_t> count = i + 1 < args.size() ? ParseCount(args[++i]) : std::nullopt;
      if (!count)
        return "option " + std::string(arg) + " needs a number";
      options.examples = *count;
    } else if (arg.size() > 1 && arg.starts_with('-')) {
      return "unknown option " + std::string(arg);
    } else {
      files.push_back(arg);
    }
  }
  if (options.help)
    return std::nullopt;
  if (files.size() != 2)
    return "give an index and a dictionary";
  options.index = files[0];
  options.dictionary = files[1];
  return std::nullopt;
}

// A missed row to show: its key and the start of its entry's first line.
struct Example {
  std::size_t row;
  std::uint64_t rank;
  std::string key;
  std::string firstLine;
};

// Keeps up to `most` of the rows given to it: those of the lowest rank, a
// scrambling of the row's number, so that the rows kept are spread over
// the whole index and the same on every run.
class Sample {
 public:
  // With `most` at 0 nothing is kept, but offers are still counted.
  explicit Sample(std::size_t most) : most_(most) {}
  void Offer(std::size_t row, std::string_view key, std::string_view text);
  [[nodiscard]] std::vector<Example> InRowOrder() const;
  [[nodiscard]] std::size_t offered() const noexcept { return offered_; }

 private:
  std::size_t most_;
  // Counts the rows not kept too, so the report's totals do not depend on --examples.
  std::size_t offered_ = 0;
  std::vector<Example> kept_;
};

// A multiplicative hash whose high bits are folded down, as a rank.
std::uint64_t Rank(std::size_t row) noexcept {
  // Multiplying by an odd number and folding with a shift can both be undone in 64 bits, so no two
  // rows share a rank. Row 0 has rank 0 and, once offered, is not pushed out.
  const std::uint64_t mixed = static_cast<std::uint64_t>(row) * 0x9E3779B97F4A7C15U;
  return mixed ^ (mixed >> 29U);
}

// Text fit for one line of a terminal: valid UTF-8, control bytes as
// spaces, at most `most` bytes, cut between characters.
std::string Printable(std::string_view text, std::size_t most) {
  std::string out;
  // Three bytes beyond the limit go in, so that a character lying across it is whole when
  // repaired, and is then cut off below instead of showing as a broken one.
  convert::AppendRepairedUtf8(text.substr(0, most + 3), out);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
  if (out.size() > most) {
    // out[cut] is the first byte to drop. If it continues a character, the cut moves back to that
    // character's first byte: with a limit of 80 and a three-byte character at 79 to 81, 79 bytes
    // remain.
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0U) == 0x80U)
      --cut;
    out.resize(cut);
  }
  return out;
}

// Fills the sample up to `most`; from then on a new row takes the place of the kept row with the
// highest rank, if its own is lower. What is kept therefore does not depend on the order of the
// offers.
void Sample::Offer(std::size_t row, std::string_view key, std::string_view text) {
  ++offered_;
  const std::uint64_t rank = Rank(row);
  auto slot = kept_.end();
  if (kept_.size() == most_) {
    slot = std::max_element(kept_.begin(), kept_.end(),
                            [](const Example& a, const Example& b) { return a.rank < b.rank; });
    // An end iterator here means that `most` is 0, so there is no row to replace.
    if (slot == kept_.end() || slot->rank < rank)
      return;
  }
  // Made only for a row that is kept, as most offers in a large index may be turned down.
  Example example{row, rank, Printable(key, kPreviewBytes), Printable(text.substr(0, text.find('\n')), kPreviewBytes)};
  if (slot == kept_.end())
    kept_.push_back(std::move(example));
  else
    *slot = std::move(example);
}

// Sorts a copy, since replacements leave kept_ in no useful order.
std::vector<Example> Sample::InRowOrder() const {
  std::vector<Example> sorted = kept_;
  std::sort(sorted.begin(), sorted.end(), [](const Example& a, const Example& b) { return a.row < b.row; });
  return sorted;
}

// `rows` leaves out the server entries, which are counted in leftOut. The samples noHeadword and
// notThisText count the missed rows, while cutBrackets counts lines of the dictionary, not rows of
// the index.
struct Tally {
  std::size_t rows = 0;
  std::size_t byKey = 0;
  std::size_t byForm = 0;
  std::size_t beforeBracket = 0;
  std::size_t leftOut = 0;
  Sample noHeadword;
  Sample notThisText;
  Sample cutBrackets;
};

// The rows in the order of their entries in the data, which is read once,
// front to back.
std::vector<std::size_t> InDataOrder(const std::vector<convert::IndexRow>& rows) {
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Ordering by offset and then length puts rows that share an entry side by side, which CountRows
  // relies on to make each text once. The stable sort leaves such rows in index order.
  std::stable_sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
    return rows[a].offset != rows[b].offset ? rows[a].offset < rows[b].offset : rows[a].length < rows[b].length;
  });
  return order;
}

// Puts one row under one outcome. `skeleton` must belong to `text`, as CountRows sees to; the
// first line is passed apart from it for the bracket rule.
void CountRow(const LineIndex& lines, std::size_t row, std::string_view key, std::string_view text,
              std::string_view skeleton, Tally& tally) {
  // Checked before the row is counted, so that server entries weigh neither on the total nor on
  // the percentage missed.
  if (IsServerEntry(key)) {
    ++tally.leftOut;
    return;
  }
  ++tally.rows;
  switch (ReachOf(lines, key, skeleton, text.substr(0, text.find('\n')))) {
    case Reach::kByKey:
      ++tally.byKey;
      break;
    case Reach::kByForm:
      ++tally.byForm;
      break;
    case Reach::kBeforeBracket:
      ++tally.beforeBracket;
      break;
    case Reach::kNoHeadword:
      tally.noHeadword.Offer(row, key, text);
      break;
    case Reach::kNotThisText:
      tally.notThisText.Offer(row, key, text);
      break;
  }
}

// Each entry's text and skeleton are made once, for all the rows that
// point at it.
convert::MaybeFailure CountRows(const std::vector<convert::IndexRow>& rows, convert::DictData& data,
                                const LineIndex& lines, Tally& tally) {
  // Decided once from the whole index, as it governs how each entry's text is read.
  const bool gcide = convert::HasGcideKeys(rows);
  const convert::IndexRow* previous = nullptr;
  std::string text;
  std::string skeleton;
  for (const std::size_t i : InDataOrder(rows)) {
    const convert::IndexRow& row = rows[i];
    // Only the row just before is compared, which is enough because of the sorting. Rows at (0,
    // 50), (0, 50) and (50, 20) lead to two reads.
    if (previous == nullptr || row.offset != previous->offset || row.length != previous->length) {
      std::string_view bytes;
      // The first entry that cannot be read ends the count; the index line is added so that the
      // faulty row can be found.
      if (auto failure = data.Entry(row.offset, row.length, bytes))
        return convert::Failure{failure->what + " (index line " + std::to_string(row.lineNumber) + ")"};
      text = EntryText(bytes, gcide);
      skeleton = Skeleton(text);
    }
    previous = &row;
    CountRow(lines, i, row.key, text, skeleton, tally);
  }
  return std::nullopt;
}

// The dictionary's name for the report: "dicts/wn.index" gives "wn". Without a slash the whole
// name is taken, and another ending stays.
std::string Name(const std::string& index) {
  const std::size_t slash = index.rfind('/');
  std::string name = index.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.ends_with(".index"))
    name.resize(name.size() - 6);
  return name;
}

// A key as its own headword: its words joined by '_'.
std::string AsHeadword(std::string_view key) {
  // A run of blanks gives one '_', and blanks at either end give none: " a  b" becomes "a_b".
  std::string headword;
  for (std::size_t at = 0; at < key.size();) {
    // After the last word the search finds nothing; min then turns npos into the key's end.
    const std::size_t space = std::min(key.find_first_of(" \t", at), key.size());
    if (space > at) {
      if (!headword.empty())
        headword.push_back('_');
      headword.append(key.substr(at, space - at));
    }
    at = space + 1;
  }
  return headword;
}

// The headwords of the dictionary that cut a bracket, as examples; a key
// that the index gives so is its headword as it is, which anyone can type.
void CountCutBrackets(std::string_view dictionary, const std::vector<convert::IndexRow>& rows, Tally& tally) {
  // Built from all rows, server entries included, so that each line needs just one lookup.
  std::unordered_set<std::string> keys;
  for (const convert::IndexRow& row : rows)
    keys.insert(AsHeadword(row.key));
  std::size_t number = 0;
  while (!dictionary.empty()) {
    const std::size_t newline = dictionary.find('\n');
    const std::string_view line = dictionary.substr(0, newline);
    const std::string_view headword = line.substr(0, line.find(' '));
    // A line without a space is all headword. The line's number stands in for a row number, to
    // rank and sort the examples.
    if (CutsBracket(headword) && !keys.contains(std::string(headword)))
      tally.cutBrackets.Offer(number, headword, line);
    ++number;
    // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop for
    // ever.
    dictionary.remove_prefix(newline == std::string_view::npos ? dictionary.size() : newline + 1);
  }
}

void Report(const std::string& name, const Tally& tally) {
  // The misses are what remains of `rows` after the three ways of reaching one; 3 missed of 200
  // print as 1.50%. An index with no rows to count gives 0 instead of a division by zero.
  const std::size_t reached = tally.byKey + tally.byForm + tally.beforeBracket;
  const std::size_t missed = tally.rows - reached;
  const double percent = tally.rows == 0 ? 0.0 : 100.0 * static_cast<double>(missed) / static_cast<double>(tally.rows);
  std::printf(
      "%s: %zu rows, %zu reached, %zu missed (%.2f%%): %zu with no headword, %zu with a headword but not "
      "this text; %zu server entries left out; reached %zu by key, %zu by form, %zu before a bracket; "
      "%zu headwords cut a bracket\n",
      name.c_str(), tally.rows, reached, missed, percent, tally.noHeadword.offered(), tally.notThisText.offered(),
      tally.leftOut, tally.byKey, tally.byForm, tally.beforeBracket, tally.cutBrackets.offered());
  for (const Example& example : tally.noHeadword.InRowOrder())
    std::printf("  no headword: %s => %s\n", example.key.c_str(), example.firstLine.c_str());
  for (const Example& example : tally.notThisText.InRowOrder())
    std::printf("  headword but not this text: %s => %s\n", example.key.c_str(), example.firstLine.c_str());
  for (const Example& example : tally.cutBrackets.InRowOrder())
    std::printf("  cuts a bracket: %s => %s\n", example.key.c_str(), example.firstLine.c_str());
}

// Reads the index and the dictionary whole, then takes the entries from the data file one after
// another. Any failure returns 1 with a message and no report.
int Sweep(const Options& options) {
  // The one name given leads to the index, the data and whether the data is compressed.
  const convert::DictdPaths paths = convert::FindDictdFiles(options.index);
  std::string indexText;
  std::vector<convert::IndexRow> rows;
  if (auto failure = convert::ReadWholeFile(paths.index, indexText))
    return Fail(paths.index, *failure);
  if (auto failure = convert::ParseIndex(indexText, rows))
    return Fail(paths.index, *failure);
  std::string dictionary;
  if (auto failure = convert::ReadWholeFile(options.dictionary, dictionary))
    return Fail(options.dictionary, *failure);
  const LineIndex lines(dictionary);
  convert::MaybeFailure failure;
  // The descriptor is used only once `failure` is known to be empty.
  const int fd = convert::OpenForReading(paths.data, failure);
  if (failure)
    return Fail(paths.data, *failure);
  convert::FileInput input(fd);
  convert::DictData data(input, paths.compressed);
  // The five counts and three samples follow the order of Tally's fields. A Sample cannot be made
  // without its limit, so each is given here.
  Tally tally{0, 0, 0, 0, 0, Sample(options.examples), Sample(options.examples), Sample(options.examples)};
  CountCutBrackets(dictionary, rows, tally);
  failure = CountRows(rows, data, lines, tally);
  // Closed before the failure is looked at, so that both ways out release the descriptor.
  close(fd);
  if (failure)
    return Fail(paths.data, *failure);
  Report(Name(paths.index), tally);
  // Buffered output may fail only when flushed; a failure here makes the exit status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// The exit status is 2 for wrong arguments, 1 for a failure while working and 0 otherwise.
int Run(const std::vector<std::string_view>& args) {
  Options options;
  if (auto problem = ParseArguments(args, options))
    return UsageError(*problem);
  if (options.help) {
    (void)std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);  // fflush tells
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return Sweep(options);
}

}  // namespace
}  // namespace define::sweep

int main(int argc, char** argv) {
  // Skips the program's name. With argc at 0 there is none, and starting one further on would put
  // the range's start past its end.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return define::sweep::Run(args);
}
