/*
 * Checks that ReadTypedWord returns the bytes before the first newline, with blanks and a carriage
 * return kept, however the input is split into reads and also when a read fails.
 */
#include "typed_word.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fake_source.hpp"

namespace define {
namespace {

using testing::FakeSource;

struct TypedWordCase {
  std::string typed;
  std::string userword;
};

TEST(ReadTypedWord, TakesTheFirstLineWithoutItsNewline) {
  const std::string longLine(10000, 'q');
  const std::vector<TypedWordCase> cases = {
      {"apple\n", "apple"},
      {"apple", "apple"},
      {"", ""},
      {"\n", ""},
      {"apple\r\n", "apple\r"},
      {" \tapple \n", " \tapple "},
      {"first\nsecond\n", "first"},
      {longLine + "\nmore", longLine},
      {longLine, longLine},
  };
  for (const TypedWordCase& c : cases) {
    // Single bytes split each longer line across reads; with 4096 a short input comes at once,
    // while the 10000-byte line still takes several reads.
    for (const std::size_t size : {std::size_t{1}, std::size_t{4096}}) {
      FakeSource input(c.typed, [size] { return size; });
      EXPECT_EQ(ReadTypedWord(input), c.userword) << ::testing::PrintToString(c.typed);
    }
  }
}

TEST(ReadTypedWord, FailedReadKeepsWhatCameBefore) {
  FakeSource input(
      "app", [] { return std::size_t{1}; }, 2);
  EXPECT_EQ(ReadTypedWord(input), "ap");
}

TEST(ReadTypedWord, ReadsInBlocksOfAtMost4096) {
  std::size_t largest = 0;
  class Recording final : public ByteSource {
   public:
    explicit Recording(std::size_t& largest) : largest_(largest) {}
    // Gives no bytes and no error, so the reading ends once the size asked for is noted.
    ReadResult Read(std::span<char> into) noexcept override {
      largest_ = std::max(largest_, into.size());
      return {0, 0};
    }

   private:
    std::size_t& largest_;
  } input(largest);
  ReadTypedWord(input);
  EXPECT_EQ(largest, 4096U);
}

}  // namespace
}  // namespace define
