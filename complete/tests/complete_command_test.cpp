// define-complete as the shells start it: on dictionary.txt of a
// temporary folder, which is sometimes not a file at all.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "command.hpp"

namespace define::testing {
namespace {

TEST(CompleteCommandTest, ListsPrefixesAndSimilarWords) {
  TempDir dir;
  dir.Write("dictionary.txt",
            "Apple a\napple b\nStra\xC3\x9F"
            "e c\nbanana d\n");
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"AP", "dictionary.txt"}, "Apple\napple\n"},
      {{"", "dictionary.txt"},
       "Apple\napple\nStra\xC3\x9F"
       "e\nbanana\n"},
      {{"--similar", "strasse", "dictionary.txt"},
       "Stra\xC3\x9F"
       "e\n"},
      {{"--similar", "b-a-n-a-n-a", "dictionary.txt"}, "banana\n"},
      {{"--similar", "pear", "dictionary.txt"}, ""},
      // Three arguments are a prefix and a dictionary, whatever the prefix.
      {{"--similar", "dictionary.txt"}, ""},
  };
  for (const auto& c : cases) {
    const Result result = Command(dir).Args(c.args).Run();
    EXPECT_EQ(result.out, c.out) << c.args[0] << ' ' << c.args[1];
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.ExitedZero());
  }
  const Result usage = Command(dir).Args({"--similar"}).Run();
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("usage: define-complete PREFIX DICTIONARY"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(usage.status), 2);
}

// What is not a regular file is not read: a FIFO without a writer would
// block the open, /dev/urandom would be read for ever. Each run ends at
// once, printing nothing; a run that blocked would hang the test.
TEST(CompleteCommandTest, ReadsRegularFilesOnly) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink("/dev/urandom", dir.path() / "random");
  fs::create_symlink("/dev/null", dir.path() / "null");
  dir.Write("real", "apple a\n");
  fs::create_symlink("real", dir.path() / "link");
  for (const std::string name : {"fifo", "folder", "random", "null", "missing", "link"}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a", name}, std::vector<std::string>{"--similar", "apple", name}}) {
      const Result result = Command(dir).Args(args).Run();
      if (name == "link") {
        EXPECT_EQ(result.out, "apple\n");
        EXPECT_TRUE(result.ExitedZero());
        continue;
      }
      EXPECT_EQ(result.out, "") << name;
      EXPECT_EQ(result.err, "") << name;
      EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 1) << name;
    }
  }
}

}  // namespace
}  // namespace define::testing
