// The sort in bounded memory: lines that do not fit go to sorted runs in
// a temporary file and are merged as they are written, with the bytes a
// sort in memory gives; the built define-convert run in a temporary
// folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"
#include "memory_size.hpp"

namespace define::convert {
namespace {

namespace fs = std::filesystem;
using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Body;
using testing::Dictzip;
using testing::Failed;
using testing::Files;
using testing::Hooked;
using testing::MakeDatabase;
using testing::Read;

// The start of the name, not the whole of it: the tests look for it in the hook's log and in
// folder listings, and pass it to the hook as the file whose writes are to fail.
constexpr std::string_view kRunsFile = ".define-convert-runs.";

// A database of what makes a merge go wrong: headwords of many lines
// and of lines spread over the whole data, spellings that fold alike, the
// same text under one headword in entries far apart, and texts cut into
// several lines.
testing::Database ManyLines(unsigned seed) {
  // The bodies are kept in a vector because later entries look back at the keys of earlier ones.
  std::vector<Body> bodies;
  std::uint32_t state = seed;
  // A linear congruential step, then a number from 0 to 99999. The low eight bits are dropped
  // because they repeat in short cycles. From seed 1 the state becomes 1103527590, which gives
  // 10654, and so the first word is 10654 % 700 = 154.
  const auto next = [&state] { return state = state * 1103515245U + 12345U, (state >> 8U) % 100000U; };
  // 6000 entries over 700 possible words, so a headword has between eight and nine entries on
  // average, scattered over the data.
  for (unsigned i = 0; i < 6000; ++i) {
    const unsigned word = next() % 700;
    std::string key = "w" + std::to_string(word);
    // A word whose number divides by three gets a capital, so W3 here meets the w3 of the WordNet
    // data when the two are merged.
    if (word % 3 == 0)
      key[0] = 'W';
    std::string text = key + "\n   sense " + std::to_string(next()) + " " + std::string(next() % 120, 'x') + "\n";
    // Each fiftieth entry takes its first line from the key of the entry 40 before it. The first
    // is i = 49, which looks at entry 9, so the index never falls below zero.
    if (i % 50 == 49)
      text = bodies[i - 40].keys[0] + "\n   again\n";
    bodies.push_back({{key}, text});
  }
  // One text of over 200000 bytes, more than three times the smallest memory the tests allow.
  // Blank lines part its paragraphs, and it stands under two headwords, of which w1 can also come
  // from the loop above.
  std::string longText = "long\n";
  for (int i = 0; longText.size() < 200000; ++i)
    longText += "   " + std::to_string(i) + std::string(900, 'y') + "\n\n";
  bodies.push_back({{"long", "w1"}, longText});
  return MakeDatabase(bodies);
}

void WriteDatabase(const TempDir& dir, const std::string& name, const testing::Database& database) {
  dir.Write(name + ".index", database.index);
  dir.Write(name + ".dict.dz", Dictzip(database.text, 4096));
}

void WriteLargeWordNet(const TempDir& dir) {
  fs::create_directory(dir.path() / "wn");
  std::string data = "  1 Licence line\n";
  // The offsets have eight digits, as WordNet's do. The words repeat after 900, so w1 belongs to
  // glosses 1, 901, 1801 and 2701.
  for (int i = 0; i < 3000; ++i)
    data += std::to_string(10000000 + i) + " 03 n 01 w" + std::to_string(i % 900) + " 0 000 | gloss " +
            std::to_string(i) + "\n";
  dir.Write("wn/data.noun", data);
  for (const char* name :
       {"wn/index.noun", "wn/data.verb", "wn/index.verb", "wn/data.adj", "wn/index.adj", "wn/data.adv", "wn/index.adv"})
    dir.Write(name, "");
}

// The writes the hook logged to the runs' file.
std::size_t RunWrites(const fs::path& log) {
  // Counts the log lines that begin with "write " and the start of the runs file's name; writes to
  // other files, such as the output, are left out.
  std::istringstream lines(Read(log));
  std::size_t writes = 0;
  for (std::string line; std::getline(lines, line);)
    writes += line.starts_with("write " + std::string(kRunsFile)) ? 1U : 0U;
  return writes;
}

TEST(ConvertRunsTest, ManyRunsGiveTheBytesAndCountsOfOneSortInMemory) {
  TempDir dir;
  WriteDatabase(dir, "one", ManyLines(1));
  WriteDatabase(dir, "two", ManyLines(2));
  WriteLargeWordNet(dir);
  // One source alone has no labels and three have them, so both forms of line go through the
  // merge.
  const std::vector<std::vector<std::string>> sources = {{"one"}, {"one", "wn", "two"}};
  for (const std::vector<std::string>& given : sources) {
    // The output's name stays at index 1, where the loop below replaces it.
    std::vector<std::string> args = {"-o", "memory.txt"};
    args.insert(args.end(), given.begin(), given.end());
    const Result inMemory = Hooked(dir, {"DEFINE_HOOK_LOG=" + (dir.path() / "memory.log").string()}).Args(args).Run();
    ASSERT_TRUE(inMemory.ExitedZero()) << inMemory.err;
    // No write to the runs shows that this result does come from a sort in memory, and so can
    // stand as the reference.
    EXPECT_EQ(RunWrites(dir.path() / "memory.log"), 0U);
    for (const char* memory : {"64K", "200K", "1M"}) {
      SCOPED_TRACE(std::string(memory) + " " + given.back());
      const fs::path log = dir.path() / "runs.log";
      // Removed so that the count below is of this run alone.
      fs::remove(log);
      args[1] = "runs.txt";
      // The option goes in front after args[1] has been set, since it moves the other arguments by
      // two. Erasing it after the run puts the output's name back at index 1 for the next size.
      args.insert(args.begin(), {"--memory", memory});
      const Result runs = Hooked(dir, {"DEFINE_HOOK_LOG=" + log.string()}).Args(args).Run();
      args.erase(args.begin(), args.begin() + 2);
      ASSERT_TRUE(runs.ExitedZero()) << runs.err;
      // Proves that the limit took effect; otherwise the comparison below would set one sort in
      // memory against another. The larger limit needs fewer writes. Making a std::string compares
      // the text and not the pointers.
      EXPECT_GT(RunWrites(log), memory == std::string("1M") ? 1U : 8U);
      // Compared inside EXPECT_TRUE so that a failure does not print two whole dictionaries.
      EXPECT_TRUE(Read(dir.path() / "runs.txt") == Read(dir.path() / "memory.txt"));
      std::string err = runs.err;
      // The messages name the output file, which differs between the two runs. The loop ends
      // because "memory.txt" does not itself contain "runs.txt".
      for (std::size_t at; (at = err.find("runs.txt")) != std::string::npos;)
        err.replace(at, 8, "memory.txt");
      EXPECT_EQ(err, inMemory.err);
    }
    const std::vector<std::string> files = Files(dir);
    EXPECT_TRUE(std::none_of(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("."); }));
  }
  // The second pass has overwritten this file, so it now holds the three sources merged, with
  // their labels.
  const std::string merged = Read(dir.path() / "memory.txt");
  EXPECT_NE(merged.find("\nlong [one] "), std::string::npos);
  EXPECT_NE(merged.find("\nw1 [wordnet] (n.) gloss 1\n"), std::string::npos);
}

TEST(ConvertRunsTest, RunsOfStandardOutputGoToTmpdir) {
  TempDir dir;
  WriteDatabase(dir, "one", ManyLines(3));
  fs::create_directory(dir.path() / "tmp");
  const fs::path log = dir.path() / "hook.log";
  const Result expected = Command(dir).Args({"-o", "expected.txt", "one"}).Run();
  ASSERT_TRUE(expected.ExitedZero()) << expected.err;
  // There is no output file here whose folder could take the runs, so the folder comes from
  // TMPDIR.
  const Result result = Hooked(dir, {"DEFINE_HOOK_LOG=" + log.string(), "TMPDIR=" + (dir.path() / "tmp").string()})
                            .Args({"--memory=64K", "one"})
                            .Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_GT(RunWrites(log), 8U);
  EXPECT_TRUE(result.out == Read(dir.path() / "expected.txt"));
  // The log has shown that runs were written, so an empty folder means that they were removed.
  EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
  // A TMPDIR that does not exist ends the conversion with a message that names it. This also
  // covers the short option with its size joined.
  const Result nowhere = Command(dir).Env({"TMPDIR=" + (dir.path() / "gone").string()}).Args({"-S64K", "one"}).Run();
  EXPECT_TRUE(Failed(nowhere));
  EXPECT_EQ(nowhere.err, "define-convert: " + (dir.path() / "gone").string() +
                             "/: cannot create a file for the sort's runs here: No such file or directory\n");
}

// A full disk while the runs are written ends the conversion, naming the
// folder, and leaves the folder as it was.
TEST(ConvertRunsTest, AFullDiskWhileSpillingFailsNamingTheFolder) {
  TempDir dir;
  fs::create_directory(dir.path() / "out");
  WriteDatabase(dir, "one", ManyLines(4));
  dir.Write("out/dictionary.txt", "old\n");
  // Taken after the old dictionary is in place, so that both cases compare with the same state.
  const std::vector<std::string> before = Files(dir);
  // The runs go beside the output, so the message names the output's folder; an output without a
  // folder gives a dot.
  const struct {
    const char* output;
    const char* folder;
  } cases[] = {{"out/dictionary.txt", "out/"}, {"dictionary.txt", "."}};
  for (const auto& c : cases) {
    const Result result = Hooked(dir, {"DEFINE_HOOK_FULL=" + std::string(kRunsFile)})
                              .Args({"--memory", "64K", "-o", c.output, "one"})
                              .Run();
    EXPECT_TRUE(Failed(result)) << result.status;
    EXPECT_EQ(result.err, "define-convert: " + std::string(c.folder) +
                              ": cannot write the sort's runs here: write: No space left on device\n");
    EXPECT_EQ(Files(dir), before);
    // One entry in the folder means that neither runs nor a partial output stayed beside the old
    // dictionary, whose text must be unchanged too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out"), fs::directory_iterator()), 1);
    EXPECT_EQ(Read(dir.path() / "out/dictionary.txt"), "old\n");
  }
}

// The hook holds the first write to a file, which is to the runs, until
// the signal has come.
TEST(ConvertRunsTest, ASignalWhileRunsExistRemovesThem) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    WriteDatabase(dir, "one", ManyLines(5));
    const std::vector<std::string> before = Files(dir);
    int told[2];
    // Both ends close on exec. The converter keeps just the copy made below as descriptor 9, since
    // dup2 does not pass the flag on.
    ASSERT_EQ(pipe2(told, O_CLOEXEC), 0);
    bool runsThere = false;
    const Result result = Hooked(dir, {"DEFINE_HOOK_HOLD_FD=9"})
                              .Args({"--memory", "64K", "-o", "dictionary.txt", "one"})
                              .Before([&] {
                                dup2(told[1], 9);
                                // A signal mask and ignored signals survive exec. Without this
                                // reset, a test started with SIGHUP ignored, as under nohup, could
                                // hand that on to the converter.
                                sigset_t none;
                                sigemptyset(&none);
                                sigprocmask(SIG_SETMASK, &none, nullptr);
                                for (const int each : {SIGINT, SIGTERM, SIGHUP})
                                  (void)std::signal(each, SIG_DFL);
                              })
                              .Started([&](pid_t child) {
                                // The parent's own write end must go first: while it is open, the
                                // read below would wait for ever if the child ended without
                                // writing.
                                close(told[1]);
                                char byte = 0;
                                // One byte tells that the first write is being held, so the runs
                                // file can be looked for. If the read gives none, no signal is
                                // sent and runsThere stays false, which fails the test.
                                if (read(told[0], &byte, 1) == 1) {
                                  const std::vector<std::string> files = Files(dir);
                                  runsThere = std::any_of(files.begin(), files.end(), [](const std::string& f) {
                                    return f.starts_with(kRunsFile);
                                  });
                                  // Sent after the listing, since the signal is what makes the
                                  // file disappear.
                                  kill(child, signal);
                                }
                                close(told[0]);
                              })
                              .Run();
    EXPECT_TRUE(runsThere);
    // The process must die of the signal itself; an ordinary exit with an error status does not
    // pass.
    EXPECT_TRUE(WIFSIGNALED(result.status) && WTERMSIG(result.status) == signal)
        << "signal " << signal << ": status " << result.status << " " << result.err;
    EXPECT_EQ(Files(dir), before) << "signal " << signal;
  }
}

// Each source's lines come after those of the sources before it, however
// many there are.
TEST(ConvertRunsTest, KeepsTheOrderOfManySources) {
  TempDir dir;
  std::vector<std::string> args = {"-o", "out.txt"};
  std::string expected;
  // 260 sources are more than one byte can number. Adding 1000 and dropping the first digit pads
  // the names to three digits: 7 gives s007. They all share the headword a, so the order of the
  // sources decides the order of the lines.
  for (int i = 0; i < 260; ++i) {
    const std::string name = "s" + std::to_string(1000 + i).substr(1);
    WriteDatabase(dir, name, MakeDatabase({{{"a"}, "a\n   from " + name + "\n"}}));
    args.push_back(name);
    expected.append("a [").append(name).append("] from ").append(name).append("\n");
  }
  // The same lines are expected under a roomy limit and under a tight one.
  for (const char* memory : {"32M", "64K"}) {
    args.insert(args.begin(), {"--memory", memory});
    const Result result = Command(dir).Args(args).Run();
    args.erase(args.begin(), args.begin() + 2);
    ASSERT_TRUE(result.ExitedZero()) << result.err;
    EXPECT_EQ(Read(dir.path() / "out.txt"), expected) << memory;
  }
}

TEST(ConvertRunsTest, ReadsASizeAsSortDoes) {
  // A number without a unit counts kibibytes, so 1 is 1024, while b counts single bytes. The unit
  // is one letter, which rules out 12MB. The last two cases are about overflow: twenty nines do
  // not fit in 64 bits even before a unit, and 17179869184T is 2 to the 34th times 2 to the 40th.
  const struct {
    const char* text;
    std::optional<std::size_t> size;
  } cases[] = {
      {"1", 1024},
      {"64K", 64 * 1024},
      {"64k", 64 * 1024},
      {"100b", 100},
      {"3M", 3 * 1024 * 1024},
      {"2G", std::size_t{2} << 30},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"M", std::nullopt},
      {"12MB", std::nullopt},
      {"-1", std::nullopt},
      {"1.5M", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"17179869184T", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseMemorySize(c.text), c.size) << c.text;
  TempDir dir;
  // A size that cannot be read and a missing one give the same message, which repeats the option
  // as it was typed, and both end with status 2.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--memory", "lots", "x"}, {"-S"}}) {
    const Result result = Command(dir).Args(args).Run();
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 2);
    EXPECT_TRUE(result.err.starts_with("define-convert: option " + args[0] + " needs a size such as 64M\n"))
        << result.err;
  }
}

}  // namespace
}  // namespace define::convert
