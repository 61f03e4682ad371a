// The built define-complete as the shells run it, in a temporary folder:
// the headwords that begin with what was typed, one a line, each once,
// however many batches of writes they take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command.hpp"

namespace define {
namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;

std::string Numbered(const std::string& stem, int count) {
  std::string headwords;
  for (int i = 0; i < count; ++i)
    headwords += stem + std::to_string(100000 + i) + "\n";
  return headwords;
}

// Each headword's lines, in the dictionary's order.
std::string Dictionary(const std::string& headwords, int linesEach) {
  std::string lines;
  for (std::size_t at = 0; at < headwords.size();) {
    const std::size_t end = headwords.find('\n', at);
    for (int i = 0; i < linesEach; ++i)
      lines += headwords.substr(at, end - at) + " sense " + std::to_string(i) + "\n";
    at = end + 1;
  }
  return lines;
}

TEST(CompleteBatchesTest, ListsEveryHeadwordOnceWhateverTheBatches) {
  const std::string many = Numbered("a", 12000);  // several batches of output
  const std::string few = Numbered("b", 3);
  const struct {
    const char* what;
    std::string prefix;
    std::string dictionary;
    std::string out;
  } cases[] = {
      {"a headword of many lines, many headwords", "a", Dictionary(many, 2) + Dictionary(few, 1), many},
      {"the small letters typed as capitals", "A", Dictionary(many, 1) + Dictionary(few, 1), many},
      {"after many that do not begin so", "b", Dictionary(many, 1) + Dictionary(few, 3), few},
      {"nothing begins so", "c", Dictionary(many, 1), ""},
      {"one headword", "b100002", Dictionary(few, 2), "b100002\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("dictionary.txt", c.dictionary);
    const Result result = Command(dir).Args({c.prefix, "dictionary.txt"}).Run();
    EXPECT_TRUE(result.ExitedZero()) << c.what << ": " << result.err;
    EXPECT_TRUE(result.out == c.out) << c.what << ": " << result.out.size() << " bytes, not " << c.out.size();
    EXPECT_EQ(result.err, "") << c.what;
  }
}

}  // namespace
}  // namespace define
