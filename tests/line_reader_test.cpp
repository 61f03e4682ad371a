/*
 * Checks LineReader against a table of cases and against ReferenceSplit, a plain model of the same
 * rules. A FakeSource serves a text in reads of chosen sizes and can fail at a chosen offset.
 * ReadAll drains a reader over it into an Outcome, which the tests compare with what they expect.
 */
#include "line_reader.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fake_source.hpp"
#include "reference.hpp"

namespace define {
namespace {

using testing::FakeSource;
using testing::Outcome;
using testing::ReferenceSplit;

// TakeLine cuts lines off the front of a batch until the view is empty. An empty batch means the
// reading is over, so end and error are asked for only then. A batch holding just an empty line
// must therefore not be an empty view.
Outcome ReadAll(FakeSource& source, LineKeeper* keeper = nullptr) {
  LineReader reader(source, keeper);
  Outcome outcome;
  for (std::string_view lines = reader.NextLines(); !lines.empty(); lines = reader.NextLines()) {
    while (!lines.empty()) {
      outcome.lines.emplace_back(TakeLine(lines));
    }
  }
  outcome.end = reader.end();
  outcome.error = reader.error();
  return outcome;
}

struct LineReaderCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  ReadEnd end;
};

TEST(LineReader, SplitsLinesAsTheFormatSays) {
  // The longest line allowed. The bound counts the carriage return: 65534 bytes and CR LF make
  // 65535 before the newline and pass, while 65535 and CR LF make 65536 and are too long.
  const std::string max(65535, 'a');
  const std::vector<LineReaderCase> cases = {
      {"empty file", "", {}, ReadEnd::kEndOfFile},
      {"only a newline", "\n", {""}, ReadEnd::kEndOfFile},
      {"carriage return and newline", "a b\r\nc\r\n", {"a b", "c"}, ReadEnd::kEndOfFile},
      {"last line without newline", "a\nb", {"a", "b"}, ReadEnd::kEndOfFile},
      {"last line ends in carriage return", "a\nb\r", {"a", "b"}, ReadEnd::kEndOfFile},
      {"two carriage returns keep one", "a\r\r\n", {"a\r"}, ReadEnd::kEndOfFile},
      {"lone carriage return ends nothing", "a\rb\n", {"a\rb"}, ReadEnd::kEndOfFile},
      {"newline then carriage return", "a\n\r", {"a", ""}, ReadEnd::kEndOfFile},
      {"empty lines", "\n\n\r\n", {"", "", ""}, ReadEnd::kEndOfFile},
      {"NUL bytes", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string(1, '\0')}, ReadEnd::kEndOfFile},
      {"65535 bytes and newline", max + "\n", {max}, ReadEnd::kEndOfFile},
      {"65536 bytes and newline", max + "a\n", {}, ReadEnd::kTooLong},
      {"65534 bytes and CR LF", max.substr(1) + "\r\n", {max.substr(1)}, ReadEnd::kEndOfFile},
      {"65535 bytes and CR LF", max + "\r\n", {}, ReadEnd::kTooLong},
      {"last line of 65535 bytes", max, {max}, ReadEnd::kEndOfFile},
      {"last line of 65536 bytes", max + "a", {}, ReadEnd::kTooLong},
      {"nothing after a long line", "x\n" + max + "a\nx\n", {"x"}, ReadEnd::kTooLong},
  };
  for (const LineReaderCase& c : cases) {
    // Reads of one byte also part the CR from its LF; the result must not depend on the read size.
    for (const std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{65536}}) {
      FakeSource source(c.text, [size] { return size; });
      const Outcome got = ReadAll(source);
      EXPECT_EQ(got.lines, c.lines) << c.name << ", reads of " << size;
      EXPECT_EQ(got.end, c.end) << c.name << ", reads of " << size;
    }
  }
}

TEST(LineReader, FailureHandsOutTheUnfinishedLineThenStops) {
  // The text has 11 bytes and the failure comes after 10: two reads of 5 end in "th", and the
  // third fails with EIO.
  FakeSource source(
      "one\ntwo\nthr", [] { return std::size_t{5}; }, 10);
  const Outcome got = ReadAll(source);
  EXPECT_EQ(got, (Outcome{{"one", "two", "th"}, ReadEnd::kFailure, EIO}));
  EXPECT_EQ(source.reads(), 3);  // nothing is read after the failure
}

TEST(LineReader, TooLongLineReadsNothingFurther) {
  // After 65536 bytes with no newline the verdict is settled, so the newline at offset 65536 must
  // stay unread.
  FakeSource source(std::string(65536, 'a') + "\nrest\n");
  EXPECT_EQ(ReadAll(source).end, ReadEnd::kTooLong);
  EXPECT_EQ(source.offset(), 65536U);
}

// The longest line, after prefixes that put it across every position of a
// block of reads.
TEST(LineReader, LongLineStraddlingBlockBoundaries) {
  const std::string longest(65535, 'x');
  for (const std::size_t block : {std::size_t{4096}, std::size_t{65536}}) {
    // The step is 65 for blocks of 4096 and 1025 for 65536, giving 64 prefixes each. A prefix
    // stays shorter than 65536, so the first line is never the one that is too long.
    for (std::size_t prefix = 0; prefix < block; prefix += block / 64 + 1) {
      const std::string text = std::string(prefix, 'p') + "\n" + longest + "\nlast";
      FakeSource source(text, [block] { return block; });
      ASSERT_EQ(ReadAll(source), ReferenceSplit(text)) << "prefix " << prefix << ", block " << block;
      const std::string tooLong = std::string(prefix, 'p') + "\n" + longest + "y\nlast";
      FakeSource tooLongSource(tooLong, [block] { return block; });
      ASSERT_EQ(ReadAll(tooLongSource).end, ReadEnd::kTooLong) << "prefix " << prefix << ", block " << block;
    }
  }
}

std::string RandomFile(std::mt19937& random) {
  std::uniform_int_distribution<int> pick(0, 99);
  const std::string bytes = "ab \r\n";
  std::string text;
  const int lines = pick(random) / 4;
  for (int i = 0; i < lines; ++i) {
    const int kind = pick(random);
    std::size_t length = static_cast<std::size_t>(pick(random));
    if (kind < 10) {
      length = 65530 + static_cast<std::size_t>(pick(random) % 10);  // around the bound
    } else if (kind < 15) {
      length = static_cast<std::size_t>(pick(random)) * 700;
    }
    for (std::size_t k = 0; k < length; ++k) {
      // Index 5 and every 97th after it get a random one of the five bytes, which may be a newline
      // and split the line. Index 0 is always 'w', the byte DropW looks for.
      text.push_back(k % 97 == 5 ? bytes[static_cast<std::size_t>(pick(random)) % bytes.size()] : 'w');
    }
    // Without an ending, the line runs into the next or leaves the file without a final newline.
    if (pick(random) < 95) {
      text += pick(random) < 30 ? "\r\n" : "\n";
    }
  }
  return text;
}

TEST(LineReader, AgreesWithReferenceOnRandomFilesAndReadSizes) {
  std::mt19937 random(65536);
  std::uniform_int_distribution<std::size_t> size(1, 65536);
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomFile(random);
    // Even rounds read at most 64 bytes at a time, and every third round fails at a random offset,
    // the end of the text included. Read sizes come from the generator that also makes the files,
    // so the number drawn changes the files of later rounds.
    const bool small = round % 2 == 0;
    const std::size_t failAfter =
        round % 3 == 0 ? std::uniform_int_distribution<std::size_t>(0, text.size())(random) : FakeSource::kNever;
    FakeSource source(
        text, [&] { return small ? size(random) % 64 + 1 : size(random); }, failAfter);
    ASSERT_EQ(ReadAll(source), ReferenceSplit(text, failAfter)) << "round " << round;
  }
}

// Drops the unfinished lines that begin with 'w'.
class DropW final : public LineKeeper {
 public:
  // front() needs at least one byte, so Keep must not be called with an empty start.
  bool Keep(std::string_view start) noexcept override { return start.front() != 'w'; }
};

// A dropped line is read through without being kept: it is missing from
// what is handed out, and nothing else is, and the reading ends the same
// way, too long lines included.
TEST(LineReader, DroppedLinesAreSkippedButStillBound) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<std::size_t> size(1, 65536);
  DropW keeper;
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomFile(random);
    const std::size_t failAfter =
        round % 3 == 0 ? std::uniform_int_distribution<std::size_t>(0, text.size())(random) : FakeSource::kNever;
    const bool small = round % 2 == 0;
    FakeSource source(
        text, [&] { return small ? size(random) % 64 + 1 : size(random); }, failAfter);
    const Outcome got = ReadAll(source, &keeper);
    const Outcome expected = ReferenceSplit(text, failAfter);
    ASSERT_EQ(got.end, expected.end) << "round " << round;
    ASSERT_EQ(got.error, expected.error) << "round " << round;
    // Counts the expected lines that were handed out, in order. With "wa", "", "wb" expected and
    // "", "wb" handed out, "wa" is passed over as droppable and next ends at 2.
    std::size_t next = 0;
    for (const std::string& line : expected.lines) {
      if (next < got.lines.size() && got.lines[next] == line) {
        ++next;
      } else {
        ASSERT_TRUE(line.starts_with('w')) << "round " << round << ": a kept line is missing";
      }
    }
    // A line out of place would hold next at its index, leaving the count short.
    ASSERT_EQ(next, got.lines.size()) << "round " << round << ": lines out of order or invented";
  }
}

}  // namespace
}  // namespace define
