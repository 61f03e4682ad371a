// The readers of the converter's input on the forms that a valid database
// may take beyond the usual one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_fixture.hpp"

namespace define::convert {
namespace {

// Hands out its bytes in reads of at most `most` bytes.
class TrickleInput final : public ByteInput {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the input.
  TrickleInput(std::string_view bytes, std::size_t most) noexcept : rest_(bytes), most_(most) {}
  long Read(std::span<char> into) noexcept override {
    // The smallest of three limits: the room in the buffer, the bytes left and the cap. Once the
    // bytes are used up the count is 0, and so is the result.
    const std::size_t count = std::min({into.size(), rest_.size(), most_});
    std::memcpy(into.data(), rest_.data(), count);
    rest_.remove_prefix(count);
    return static_cast<long>(count);
  }

 private:
  std::string_view rest_;
  std::size_t most_;
};

// Members that end inside a read and at its end: their texts joined.
TEST(GzipMembersTest, ReadsEveryMemberWhereverTheReadsEnd) {
  std::string text;
  for (int i = 0; text.size() < 5000; ++i)
    text += "entry " + std::to_string(i) + "\n";
  // Three members, the middle one empty. The text is cut at byte 1000, so that the entry asked for
  // below lies across the cut.
  const std::string bytes = testing::Dictzip(text.substr(0, 1000), 100) + testing::Dictzip("", 100) +
                            testing::Dictzip(text.substr(1000), 300);
  // With reads of one byte, each header and trailer is split. With the last size, the cap no
  // longer limits a read.
  for (const std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{64}, bytes.size()}) {
    TrickleInput input(bytes, most);
    DictData data(input, true);
    std::string_view entry;
    // Bytes 990 to 1009: ten from the first member and ten from the third, across the empty one. A
    // MaybeFailure that tests false means success.
    ASSERT_FALSE(data.Entry(990, 20, entry)) << most;
    EXPECT_EQ(entry, std::string_view(text).substr(990, 20));
    // The entry ends long before the data does. The end is compared with the whole text after
    // Finish has succeeded.
    EXPECT_FALSE(data.Finish()) << most;
    EXPECT_EQ(data.end(), text.size()) << most;
  }
}

TEST(GzipMembersTest, RefusesWhatFollowsTheLastMemberWhenItIsNone) {
  const std::string member = testing::Dictzip("some text\n", 100);
  // The garbage cannot begin a member, as it lacks gzip's magic bytes. The second case loses three
  // bytes of the eight-byte trailer, so its compressed data are whole and the trailer is not.
  const struct {
    std::string bytes;
    const char* what;
  } cases[] = {
      {member + "garbage", "the gzip stream is corrupt"},
      {member + member.substr(0, member.size() - 3), "the gzip stream is truncated"},
  };
  for (const auto& c : cases) {
    MemoryInput input(c.bytes);
    DictData data(input, true);
    const MaybeFailure failure = data.Finish();
    ASSERT_TRUE(failure) << c.what;
    EXPECT_TRUE(failure->what.starts_with(c.what)) << failure->what;
  }
}

TEST(IndexFormsTest, TakesCrLfAndALastLineWithoutItsNewline) {
  // The last form ends in a carriage return with no newline after it, which must not become part
  // of the length.
  for (const char* text :
       {"a\tB\tC\nb\tD\tE\n", "a\tB\tC\r\nb\tD\tE\r\n", "a\tB\tC\nb\tD\tE", "a\tB\tC\r\nb\tD\tE\r"}) {
    std::vector<IndexRow> rows;
    ASSERT_FALSE(ParseIndex(text, rows)) << text;
    ASSERT_EQ(rows.size(), 2U) << text;
    EXPECT_EQ(rows[1].key, "b");
    // Offsets and lengths are in dictd's base 64 digits, where A is 0: D gives 3 and E gives 4.
    EXPECT_EQ(rows[1].offset, 3U);
    EXPECT_EQ(rows[1].length, 4U);
    EXPECT_EQ(rows[1].lineNumber, 2U);
  }
}

}  // namespace
}  // namespace define::convert
