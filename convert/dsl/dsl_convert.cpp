/*
 * Turns a DSL dictionary source into lines of a LineStore. ConvertDsl opens the file and hands it
 * to MakeDslLines, which loops: DslLines gives the next decoded line, and Cards gathers header
 * values, then headwords and body text, and adds to the store when a card ends. The growth budget
 * inside Cards ties the two ends together: it is told of the bytes read and asked before a line is
 * stored, and its refusal stops the loop. The end of input has to reach Cards through End, since
 * the last card may have no blank line or new headword after it to close it.
 */
#include "dsl_convert.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dsl_body.hpp"
#include "dsl_decode.hpp"
#include "dsl_headword.hpp"
#include "entry_text.hpp"
#include "gzip_stream.hpp"
#include "read_file.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kReadSize = std::size_t{256} * 1024;
// Room in the order of a card's lines for the pieces of a long text.
constexpr unsigned kPieceBits = 16;

// Only `text` is folded, and only in ASCII, so `ending` must be given in lower case: "BOOK.DSL"
// ends with ".dsl", but nothing would match an ending of ".DSL".
bool EndsWithFolded(std::string_view text, std::string_view ending) noexcept {
  if (text.size() < ending.size())
    return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); });
}

// The lines of the file in UTF-8, without their line ends, a piece of
// the file read at a time.
class DslLines {
 public:
  DslLines(ByteInput& input, bool compressed) : input_(input), raw_(kReadSize) {
    if (compressed)
      gzip_ = std::make_unique<GzipStream>(input_);
  }

  // The next line into `line`; `got` false at the end.
  MaybeFailure Next(std::string& line, bool& got, DslCounts& counts) {
    for (;;) {
      // A long line is looked through once, not again after each read.
      const std::size_t newline = decoded_.find('\n', std::max(taken_, searched_));
      // When a newline is found, `taken_` moves past it and is the better starting point, so the
      // mark goes back to 0. When none is found, the next search starts at the bytes that the read
      // appends.
      searched_ = newline == std::string::npos ? decoded_.size() : 0;
      if (newline != std::string::npos || ended_) {
        // At the end of the file, text after the last newline is still a line. The call after that
        // finds nothing left and reports the end.
        if (newline == std::string::npos && taken_ == decoded_.size()) {
          got = false;
          return std::nullopt;
        }
        const std::size_t end = newline == std::string::npos ? decoded_.size() : newline;
        Give(std::string_view(decoded_).substr(taken_, end - taken_), line, counts);
        taken_ = newline == std::string::npos ? end : end + 1;
        got = true;
        return std::nullopt;
      }
      if (auto failure = ReadMore())
        return failure;
    }
  }

  [[nodiscard]] std::uint64_t bytesRead() const noexcept { return bytesRead_; }
  [[nodiscard]] std::size_t replaced() const noexcept { return decoder_ ? decoder_->replaced() : 0; }

 private:
  MaybeFailure ReadMore() {
    std::size_t got = 0;
    if (gzip_) {
      if (auto failure = gzip_->Read(raw_, got))
        return failure;
    } else {
      // The count is signed because a negative one means failure; zero is the end of the input.
      const long read = input_.Read(raw_);
      if (read < 0)
        return SystemFailure("read");
      got = static_cast<std::size_t>(read);
    }
    bytesRead_ += got;
    // Lines already given are dropped once per read, not once per line, so many short lines do not
    // each shift the buffer. `searched_` is an offset into the same buffer and has to move down by
    // the same amount: with 900 taken and 1000 searched, it becomes 100.
    decoded_.erase(0, taken_);
    searched_ -= std::min(searched_, taken_);
    taken_ = 0;
    std::string_view bytes(raw_.data(), got);
    if (!decoder_) {
      // Bytes gather here over short reads. An empty read ends the wait, so a file of fewer than
      // four bytes still gets a decoder.
      start_.append(bytes);
      // The encoding is told by the first bytes: wait for four of them.
      if (start_.size() < 4 && got > 0)
        return std::nullopt;
      const DslStart start = DetectDslEncoding(start_);
      decoder_ = std::make_unique<DslDecoder>(start.encoding);
      decoder_->Decode(std::string_view(start_).substr(start.markBytes), decoded_);
    } else {
      decoder_->Decode(bytes, decoded_);
    }
    // Finish may append a replacement character, so it has to run before `ended_` lets Next give
    // out the last line.
    if (got == 0) {
      decoder_->Finish(decoded_);
      ended_ = true;
    }
    return std::nullopt;
  }

  // The decoder exists by now, because Next calls this only once there is decoded text or the end
  // was reached. UTF-8 is repaired here, on a whole line, since a read may stop inside a
  // character; UTF-16 was already made valid by the decoder.
  void Give(std::string_view text, std::string& line, DslCounts& counts) {
    if (text.ends_with('\r'))
      text.remove_suffix(1);
    line.clear();
    if (decoder_->encoding() == DslEncoding::kUtf8)
      counts.bytesReplaced += AppendRepairedUtf8(text, line);
    else
      line.assign(text);
  }

  ByteInput& input_;
  std::unique_ptr<GzipStream> gzip_;
  std::unique_ptr<DslDecoder> decoder_;
  std::vector<char> raw_;
  std::string start_;  // the first bytes, until the encoding is known
  std::string decoded_;
  std::size_t taken_ = 0;
  bool ended_ = false;
  std::size_t searched_ = 0;  // no newline before this in decoded_
  std::uint64_t bytesRead_ = 0;
};

bool IsIndent(char c) noexcept {
  return c == ' ' || c == '\t';
}

// An empty line counts as blank too, which is why Cards::Line can look at front() after this
// check.
bool IsBlankLine(std::string_view line) noexcept {
  return std::all_of(line.begin(), line.end(), [](char c) { return IsIndent(c) || c == '\r'; });
}

// A header's value: the text after its name, without the quotes.
std::string_view HeaderValue(std::string_view line, std::string_view name) noexcept {
  // The line must begin with `name`. One pair of quotes is taken off after trimming: `#NAME "My
  // Words"` gives My Words, while a lone quote stays as it is.
  std::string_view value = line.substr(name.size());
  while (!value.empty() && IsIndent(value.front()))
    value.remove_prefix(1);
  while (!value.empty() && IsIndent(value.back()))
    value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return value;
}

// The card being read, and what the lines of the source take.
class Cards {
 public:
  Cards(LineStore& store, DslCounts& counts, std::uint64_t allowance) noexcept
      : store_(store), counts_(counts), budget_(allowance) {}

  // One line of the file; false once the growth bound is passed.
  bool Line(std::string_view line) {
    // Only lines before the first headword can be headers; a later line that starts with '#' is
    // read as a headword.
    if (inHeader_ && line.starts_with('#')) {
      Header(line);
      return true;
    }
    if (IsBlankLine(line)) {
      // A blank line ends a card only after some body, so blank lines between the headwords and
      // the body are passed over. Indented lines after the end of a card belong to none until the
      // next headword.
      if (hasBody_)
        return EndCard();
      return true;
    }
    if (IsIndent(line.front())) {
      if (headwords_.empty()) {
        ++counts_.bodyLinesWithoutCard;
        return true;
      }
      hasBody_ = true;
      AppendDslLine(line, headwords_.front().shown, text_, counts_.mediaLeftOut);
      return true;
    }
    // A headword line after a body begins a new card, so the old one is stored first. With no body
    // yet, the line is one more headword of the same card.
    if (hasBody_ && !EndCard())
      return false;
    // The first headword closes the header, whose values are complete only now. This happens once,
    // and before any card is stored.
    if (inHeader_) {
      inHeader_ = false;
      if (!AddInformation())
        return false;
    }
    headwords_.push_back(ParseDslHeadword(line));
    counts_.formsCut += headwords_.back().formsCut ? 1U : 0U;
    return true;
  }

  // At the end of the file; false once the growth bound is passed.
  bool End() {
    if (inHeader_) {
      inHeader_ = false;
      return AddInformation();
    }
    return headwords_.empty() || EndCard();
  }

  GrowthBudget& budget() noexcept { return budget_; }
  // EndCard counts a card before adding its lines, so the number is that of the card refused, or 0
  // when the header's own lines were.
  [[nodiscard]] Failure Refusal() const {
    return Failure{budget_.Refusal().what + " (card " + std::to_string(counts_.cards) + ")"};
  }

 private:
  void Header(std::string_view line) {
    for (auto [name, value] : {std::pair{"#NAME", &name_}, std::pair{"#INDEX_LANGUAGE", &indexLanguage_},
                               std::pair{"#CONTENTS_LANGUAGE", &contentsLanguage_}}) {
      // The name must be the whole word: "#NAME" or "#NAME x" matches, "#NAMES x" does not. When a
      // header is repeated, the last value stands.
      if (line.starts_with(name) && (line.size() == std::strlen(name) || IsIndent(line[std::strlen(name)]))) {
        *value = HeaderValue(line, name);
        return;
      }
    }
    if (line.starts_with("#INCLUDE"))
      ++counts_.includesIgnored;
  }

  bool Add(const std::string& headword, std::string_view text, std::uint64_t order) {
    // The budget is asked before the store is touched, so a refused line is never added.
    if (!budget_.Take(headword.size() + store_.label().size() + 4 + text.size(), headword, counts_.cards))
      return false;
    const std::size_t added = store_.Add(headword, text, order);
    counts_.linesAdded += added;
    // A text stored as 3 lines adds 3 here; one stored whole adds nothing.
    counts_.linesSplit += added > 1 ? added : 0;
    return true;
  }

  bool AddInformation() {
    if (!name_.empty() && !Add("00-database-short", name_, 0))
      return false;
    std::string info;
    if (!indexLanguage_.empty())
      info = "Index language: " + indexLanguage_;
    if (!contentsLanguage_.empty())
      info += (info.empty() ? "" : std::string(kSeparator)) + "Contents language: " + contentsLanguage_;
    return info.empty() || Add("00-database-info", info, 0);
  }

  bool EndCard() {
    ++counts_.cards;
    // Counting starts at 1, so the first card has order 65536 and the second 131072, leaving 0 for
    // the header's lines. All headwords of a card share one order.
    const std::uint64_t order = std::uint64_t{counts_.cards} << kPieceBits;
    bool kept = true;
    // A body may leave no text, as when it holds only media, and a headword at the end of the file
    // may have no body at all. Such a card is counted but gives no lines.
    if (text_.empty()) {
      ++counts_.cardsWithoutText;
    } else {
      // Different forms, or different headword lines of one card, can come to the same spelling;
      // each spelling is stored once per card.
      std::vector<std::string> made;
      for (const DslHeadword& headword : headwords_) {
        for (const std::string& form : headword.forms) {
          std::string spelled = HeadwordText(form);
          if (spelled.empty()) {
            ++counts_.formsWithoutHeadword;
          } else if (std::find(made.begin(), made.end(), spelled) == made.end()) {
            if (!Add(spelled, text_, order)) {
              kept = false;
              break;
            }
            made.push_back(std::move(spelled));
          }
        }
        if (!kept)
          break;
      }
    }
    // The card is cleared even after a refusal, so nothing of it carries over into the next.
    headwords_.clear();
    text_.clear();
    hasBody_ = false;
    return kept;
  }

  LineStore& store_;
  DslCounts& counts_;
  GrowthBudget budget_;
  bool inHeader_ = true;
  std::string name_;
  std::string indexLanguage_;
  std::string contentsLanguage_;
  std::vector<DslHeadword> headwords_;
  std::string text_;
  bool hasBody_ = false;
};

}  // namespace

bool HasDslName(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The lengths ask for at least one character before the ending, so a file named just ".dsl" is
  // not taken.
  return (name.size() > 4 && EndsWithFolded(name, ".dsl")) || (name.size() > 7 && EndsWithFolded(name, ".dsl.dz"));
}

bool LooksLikeDsl(std::string_view first) noexcept {
  const DslStart start = DetectDslEncoding(first);
  const std::string_view rest = first.substr(start.markBytes);
  constexpr std::string_view kName = "#NAME";
  // UTF-8 is compared one byte per character and UTF-16 two, so "#NAME" needs 5 or 10 bytes after
  // the mark. In UTF-16 the other byte of each pair must be zero.
  const std::size_t width = start.encoding == DslEncoding::kUtf8 ? 1 : 2;
  if (rest.size() < kName.size() * width)
    return false;
  for (std::size_t i = 0; i < kName.size(); ++i) {
    const std::string_view unit = rest.substr(i * width, width);
    const bool big = start.encoding == DslEncoding::kUtf16Be;
    const char byte = width == 1 ? unit[0] : unit[big ? 1 : 0];
    if (byte != kName[i] || (width == 2 && unit[big ? 0 : 1] != '\0'))
      return false;
  }
  return true;
}

MaybeFailure MakeDslLines(ByteInput& input, bool compressed, LineStore& store, DslCounts& counts,
                          std::uint64_t allowance) {
  DslLines lines(input, compressed);
  Cards cards(store, counts, allowance);
  std::string line;
  std::uint64_t charged = 0;
  for (;;) {
    bool got = false;
    if (auto failure = lines.Next(line, got, counts))
      return failure;
    // Only the bytes new since the last line are passed on, and before the line is handled, so the
    // budget knows of the input a line came from when its output is asked for. For gzip these are
    // the bytes that came out of the stream.
    cards.budget().AddText(lines.bytesRead() - charged);
    charged = lines.bytesRead();
    if (!(got ? cards.Line(line) : cards.End()))
      return cards.Refusal();
    if (!got)
      break;
  }
  // The decoder keeps a running total for UTF-16, so it is added once, at the end; UTF-8 repairs
  // were counted line by line.
  counts.bytesReplaced += lines.replaced();
  return std::nullopt;
}

MaybeFailure ConvertDsl(const std::string& path, LineStore& store, DslCounts& counts, std::uint64_t allowance) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return failure;
  const ReadOnlyFile file(fd);
  FileInput input(fd);
  // The lines are made in a part of their own, sorted there and merged only after the whole file
  // converted; a failure returns before the merge.
  LineStore lines = store.Part(1);
  const bool compressed = EndsWithFolded(path, ".dz") || EndsWithFolded(path, ".gz");
  if (auto made = MakeDslLines(input, compressed, lines, counts, allowance))
    return made;
  lines.Sort();
  store.Merge(lines);
  return std::nullopt;
}

}  // namespace define::convert
