// The built binary, run as a user would: in a temporary directory holding
// dictionary.txt, with its standard streams wired by the test.

#include "command.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using define::testing::Command;
using define::testing::Drain;
using define::testing::Result;
using define::testing::TempDir;

constexpr std::string_view kPrompt = "Please enter the word you wish to define:\n\n";
constexpr std::string_view kNotOpening = "Error! Dictionary file not opening!\nNo definition found\ninvalid argument\n";

constexpr std::string_view kFruit = "apple a red fruit\nBanana a long fruit\nAPPLE the company\n";
constexpr std::string_view kApples = "apple a red fruit\nAPPLE the company\n";

// Reads the command's output until the whole prompt has come.
void ReadPrompt(int out, std::string& got) {
  while (got.size() < kPrompt.size()) {
    char block[64];
    const ssize_t n = read(out, block, sizeof block);
    if (n <= 0) {
      return;
    }
    got.append(block, static_cast<std::size_t>(n));
  }
}

class CommandTest : public ::testing::Test {
 protected:
  // Runs the command and checks what every run must hold: exit status 0
  // and nothing on standard error.
  std::string Output(Command& command) {
    const Result result = command.Run();
    EXPECT_TRUE(result.ExitedZero()) << "status " << result.status;
    EXPECT_EQ(result.err, "");
    return result.out;
  }

  TempDir dir_;
};

TEST_F(CommandTest, WordFromTheFirstArgument) {
  dir_.Write("dictionary.txt", kFruit);
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"apple"}, std::string(kApples)},     {{"APPLE", "banana", "more"}, std::string(kApples)},
      {{"banana"}, "Banana a long fruit\n"}, {{"bANANA"}, "Banana a long fruit\n"},
      {{"pear"}, "No definition found\n"},   {{""}, "No definition found\n"},
      {{"--help"}, "No definition found\n"}, {{"apple a"}, "No definition found\n"},
  };
  for (const Case& c : cases) {
    Command command(dir_);
    EXPECT_EQ(Output(command.Args(c.args)), c.out) << ::testing::PrintToString(c.args);
  }
}

TEST_F(CommandTest, HyphenArgumentIsAWord) {
  dir_.Write("dictionary.txt", "-v a flag\n--help a plea\n");
  Command command(dir_);
  EXPECT_EQ(Output(command.Args({"--HELP"})), "--help a plea\n");
}

TEST_F(CommandTest, WordFromThePrompt) {
  dir_.Write("dictionary.txt", kFruit);
  struct Case {
    std::string typed;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"apple\n", std::string(kApples)},
      {"apple", std::string(kApples)},
      {"apple\nbanana\n", std::string(kApples)},
      {"apple\r\n", "No definition found\n"},
      {"", "No definition found\n"},
      {std::string(5000, 'a') + "\n", "No definition found\n"},
  };
  for (const Case& c : cases) {
    Command command(dir_);
    EXPECT_EQ(Output(command.Stdin(c.typed)), std::string(kPrompt) + c.after) << ::testing::PrintToString(c.typed);
  }
  Command closed(dir_);
  EXPECT_EQ(Output(closed.StdinClosed()), std::string(kPrompt) + "No definition found\n");
}

// This kernel hands an empty argument list over as one empty argument
// (argc 1, the program's name ""), so this is the path of a name alone;
// older kernels pass argc 0, which the same argc >= 2 test sends to the
// prompt too.
TEST_F(CommandTest, EmptyProgramNameAlonePrompts) {
  if (Command::Wrapped()) {
    GTEST_SKIP() << "a wrapped command always has an argument list";
  }
  dir_.Write("dictionary.txt", kFruit);
  Command noArgv(dir_);
  EXPECT_EQ(Output(noArgv.NoArgv().Stdin("banana\n")), std::string(kPrompt) + "Banana a long fruit\n");
}

// The word is typed only once the whole prompt has been read, as a person
// would, so the prompt must be out before the command waits.
TEST_F(CommandTest, PromptComesBeforeTheRead) {
  dir_.Write("dictionary.txt", kFruit);
  Command command(dir_);
  command.Converse([](int in, int out, std::string& got) {
    ReadPrompt(out, got);
    EXPECT_EQ(got, kPrompt);
    EXPECT_EQ(write(in, "apple\n", 6), 6);
    Drain(out, got);
  });
  EXPECT_EQ(Output(command), std::string(kPrompt) + std::string(kApples));
}

TEST_F(CommandTest, NonBlockingStdinIsWaitedOn) {
  dir_.Write("dictionary.txt", kFruit);
  Command command(dir_);
  command.Before([] { fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK); });
  // Nothing is typed before the prompt is out, so the command's first read
  // finds no data; the word then comes in two pieces.
  command.Converse([](int in, int out, std::string& got) {
    ReadPrompt(out, got);
    EXPECT_EQ(write(in, "app", 3), 3);
    EXPECT_EQ(write(in, "le\n", 3), 3);
    Drain(out, got);
  });
  EXPECT_EQ(Output(command), std::string(kPrompt) + std::string(kApples));
}

TEST_F(CommandTest, NoPromptAndNoDictionaryStillReadsTheWord) {
  Command command(dir_);
  EXPECT_EQ(Output(command.Stdin("apple\n")), std::string(kPrompt) + std::string(kNotOpening));
}

TEST_F(CommandTest, DictionaryThatCannotBeRead) {
  Command missing(dir_);
  EXPECT_EQ(Output(missing.Args({"apple"})), kNotOpening);

  fs::create_symlink("nowhere.txt", dir_.path() / "dictionary.txt");
  Command dangling(dir_);
  EXPECT_EQ(Output(dangling.Args({"apple"})), kNotOpening);
  fs::remove(dir_.path() / "dictionary.txt");

  fs::create_directory(dir_.path() / "dictionary.txt");
  Command directory(dir_);
  EXPECT_EQ(Output(directory.Args({"apple"})), "No definition found\nread dictionary.txt: is a directory\n");
}

TEST_F(CommandTest, DictionaryWithoutReadPermission) {
  dir_.Write("dictionary.txt", kFruit);
  fs::permissions(dir_.path() / "dictionary.txt", fs::perms::none);
  Command command(dir_);
  if (geteuid() == 0) {
    // Root reads any file, so the run drops to an ordinary user first.
    command.Before([] {
      if (setgid(65534) != 0 || setuid(65534) != 0) {
        _exit(126);
      }
    });
  }
  const Result result = command.Args({"apple"}).Run();
  if (WIFEXITED(result.status) && WEXITSTATUS(result.status) == 126) {
    GTEST_SKIP() << "cannot drop privileges to test a file that may not be read";
  }
  EXPECT_TRUE(result.ExitedZero());
  EXPECT_EQ(result.out, kNotOpening);
  EXPECT_EQ(result.err, "");
}

TEST_F(CommandTest, DictionaryFormatEndToEnd) {
  dir_.Write("dictionary.txt", std::string("\xEF\xBB\xBF") + "apple bom\r\napple\tx\napple\r\n" +
                                   std::string(65535, 'a') +
                                   "\nStra\xC3\x9F"
                                   "e y\napple  z\r");
  Command apple(dir_);
  EXPECT_EQ(Output(apple.Args({"APPLE"})), "apple\napple  z\n");
  Command sharp(dir_);
  EXPECT_EQ(Output(sharp.Args({"STRA\xE1\xBA\x9E"
                               "E"})),
            "Stra\xC3\x9F"
            "e y\n");

  dir_.Write("dictionary.txt", "apple 1\n" + std::string(65536, 'a') + "\napple 2\n");
  Command tooLong(dir_);
  EXPECT_EQ(Output(tooLong.Args({"apple"})), "apple 1\nlinereader: token too long\n");
}

// The read buffer is not on the stack: a 64 KiB stack limit leaves the
// lookup as it is, with the word as an argument and at the prompt.
TEST_F(CommandTest, SmallStackLimit) {
  if (Command::Wrapped()) {
    GTEST_SKIP() << "valgrind itself needs more stack than that";
  }
  dir_.Write("dictionary.txt", kFruit);
  const auto smallStack = [] {
    const rlimit limit{.rlim_cur = 64 * 1024, .rlim_max = 64 * 1024};
    setrlimit(RLIMIT_STACK, &limit);
  };
  Command argument(dir_);
  EXPECT_EQ(Output(argument.Args({"apple"}).Before(smallStack)), kApples);
  Command prompted(dir_);
  EXPECT_EQ(Output(prompted.Stdin("apple\n").Before(smallStack)), std::string(kPrompt) + std::string(kApples));
}

TEST_F(CommandTest, BrokenPipeEndsBySigpipeEvenWhenIgnoredAndBlocked) {
  dir_.Write("dictionary.txt", kFruit);
  for (const bool argument : {true, false}) {
    Command command(dir_);
    command.Before([] {
      signal(SIGPIPE, SIG_IGN);
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      sigprocmask(SIG_BLOCK, &pipe, nullptr);
    });
    command.StdoutReaderGone();
    if (argument) {
      command.Args({"apple"});
    }
    const Result result = command.Run();
    EXPECT_TRUE(WIFSIGNALED(result.status) && WTERMSIG(result.status) == SIGPIPE) << "status " << result.status;
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CommandTest, FullStdoutIsNotReported) {
  dir_.Write("dictionary.txt", kFruit);
  Command command(dir_);
  EXPECT_EQ(Output(command.Args({"apple"}).StdoutTo("/dev/full")), "");
  Command prompted(dir_);
  EXPECT_EQ(Output(prompted.Stdin("apple\n").StdoutTo("/dev/full")), "");
}

TEST_F(CommandTest, ClosedStdoutIsNotReported) {
  dir_.Write("dictionary.txt", kFruit);
  Command command(dir_);
  command.Before([] { close(STDOUT_FILENO); });
  EXPECT_EQ(Output(command.Args({"apple"})), "");
}

// Megabytes of matches into a non-blocking pipe of one page: the command
// meets EAGAIN over and over, and every byte arrives, in order.
TEST_F(CommandTest, NonBlockingStdoutReadSlowly) {
  std::string dictionary;
  std::string expected;
  for (int i = 0; i < 150000; ++i) {
    const std::string line = (i % 2 == 0 ? "apple " : "APPLE ") + std::to_string(i) + " of a long run of lines";
    dictionary += line + (i % 3 == 0 ? "\r\n" : "\n") + "pear x\n";
    expected += line + "\n";
  }
  dir_.Write("dictionary.txt", dictionary);
  Command command(dir_);
  command.Before([] {
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 4096);
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
  });
  command.Converse([](int in, int out, std::string& got) {
    close(in);
    char block[1024];
    for (;;) {
      const ssize_t n = read(out, block, sizeof block);
      if (n <= 0) {
        return;
      }
      got.append(block, static_cast<std::size_t>(n));
    }
  });
  const std::string got = Output(command.Args({"apple"}));
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

}  // namespace
