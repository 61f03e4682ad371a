#pragma once

// Runs the built binary as a user would: in a temporary directory holding
// dictionary.txt, with its arguments, environment and standard streams set
// up by the test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace define::testing {

namespace fs = std::filesystem;

struct Result {
  std::string out;
  std::string err;
  int status = 0;
  // Peak resident memory of the run, in KiB.
  long peakKib = 0;

  [[nodiscard]] bool ExitedZero() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "define-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { fs::remove_all(path_); }

  [[nodiscard]] const fs::path& path() const { return path_; }

  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream file(path_ / name, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path path_;
};

// Reads fd to its end into text.
inline void Drain(int fd, std::string& text) {
  char block[65536];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got > 0) {
      text.append(block, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

// Builds one run of the command: its arguments, its standard input and how
// its standard output is wired.
class Command {
 public:
  explicit Command(const TempDir& dir) : dir_(dir.path()) {}

  Command& Args(std::vector<std::string> args) {
    args_ = std::move(args);
    return *this;
  }
  // Runs that binary instead of the one the tests are of (another
  // command of the project, for a test that goes through both).
  Command& Binary(std::string path) {
    binary_ = std::move(path);
    return *this;
  }
  Command& NoArgv() {
    noArgv_ = true;
    return *this;
  }
  // Environment entries, NAME=VALUE; the command otherwise runs with none.
  Command& Env(std::vector<std::string> entries) {
    env_ = std::move(entries);
    return *this;
  }
  Command& Stdin(std::string typed) {
    stdin_ = std::move(typed);
    return *this;
  }
  Command& StdinClosed() {
    stdinClosed_ = true;
    return *this;
  }
  // Runs in the child just before exec, to change what it inherits.
  Command& Before(std::function<void()> step) {
    before_ = std::move(step);
    return *this;
  }
  // Replaces the pipe of standard output by this file.
  Command& StdoutTo(const char* path) {
    stdoutPath_ = path;
    return *this;
  }
  // Closes the read end of standard output before the child starts, so
  // that its first write meets a broken pipe.
  Command& StdoutReaderGone() {
    stdoutReaderGone_ = true;
    return *this;
  }
  // Told the child's process id as soon as it has been started.
  Command& Started(std::function<void(pid_t)> told) {
    started_ = std::move(told);
    return *this;
  }
  // Talks to the running child instead of the plain collection of output:
  // gets the write end of its standard input and the read end of its output.
  Command& Converse(std::function<void(int in, int out, std::string& got)> talk) {
    talk_ = std::move(talk);
    return *this;
  }

  Result Run() {
    // A command that ends early must not end the test with it: its input
    // pipe then gives EPIPE.
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    int err[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    if (stdoutReaderGone_) {
      close(out[0]);
      out[0] = -1;
    }
    // The binary is opened before the child may drop privileges and started
    // from the descriptor, so that no folder on its path need be open to
    // others. A wrapper gets it by the descriptor's name.
    const int binary = open(binary_.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(binary, 0) << binary_;
    std::vector<std::string> argv = Prefix();
    std::vector<std::string> env = env_;
    if (Emulated()) {
      // The emulator hands the environment and an empty argument list to
      // the command; its own loader would try to preload a library built
      // for the other processor.
      for (const std::string& entry : env) {
        argv.insert(argv.end(), {"-E", entry});
      }
      env.clear();
      if (noArgv_) {
        argv.insert(argv.end(), {"-0", ""});
      }
    }
    argv.emplace_back(argv.empty() ? binary_ : "/proc/self/fd/" + std::to_string(binary));
    argv.insert(argv.end(), args_.begin(), args_.end());
    const bool noArgv = noArgv_ && !Emulated();
    std::vector<char*> pointers = Pointers(noArgv ? std::span<std::string>() : std::span(argv));
    std::vector<char*> environment = Pointers(env);
    const pid_t child = fork();
    if (child == 0) {
      StartChild(in[0], out[1], err[1], binary, pointers.data(), environment.data());
    }
    close(binary);
    if (started_) {
      started_(child);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    Result result;
    std::thread errReader([&] { Drain(err[0], result.err); });
    if (talk_) {
      talk_(in[1], out[0], result.out);
    } else if (out[0] < 0) {
      close(in[1]);
      in[1] = -1;
    } else {
      std::thread feeder([&] {
        (void)!write(in[1], stdin_.data(), stdin_.size());
        close(in[1]);
        in[1] = -1;
      });
      Drain(out[0], result.out);
      feeder.join();
    }
    if (in[1] >= 0) {
      close(in[1]);
    }
    if (out[0] >= 0) {
      close(out[0]);
    }
    errReader.join();
    close(err[0]);
    rusage usage{};
    wait4(child, &result.status, 0, &usage);
    result.peakKib = usage.ru_maxrss;
    return result;
  }

  // Set DEFINE_TEST_WRAPPER=valgrind to run every command under memcheck.
  static bool Wrapped() { return std::getenv("DEFINE_TEST_WRAPPER") != nullptr; }
  // Set DEFINE_TEST_EMULATOR to the emulator's command line, blank
  // separated, to run a command built for another processor.
  static bool Emulated() { return std::getenv("DEFINE_TEST_EMULATOR") != nullptr; }

 private:
  // Null-terminated, for exec.
  static std::vector<char*> Pointers(std::span<std::string> words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
      pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
  }

  // Everything that it uses was made before the fork, so the child
  // allocates nothing.
  [[noreturn]] void StartChild(int in, int out, int err, int binary, char** argv, char** environment) {
    if (chdir(dir_.c_str()) != 0) {
      _exit(127);
    }
    signal(SIGPIPE, SIG_DFL);  // the tests themselves ignore it
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (stdinClosed_) {
      close(STDIN_FILENO);
    }
    if (stdoutPath_ != nullptr) {
      const int file = open(stdoutPath_, O_WRONLY);
      if (file < 0) {
        _exit(127);
      }
      dup2(file, STDOUT_FILENO);
    }
    if (before_) {
      before_();
    }
    if (Wrapped() || Emulated()) {
      fcntl(binary, F_SETFD, 0);  // the wrapper opens it after its exec
      execve(argv[0], argv, environment);
    } else {
      fexecve(binary, argv, environment);
    }
    _exit(127);
  }

  // What runs the binary: an emulator, memcheck (an error or a leak fails
  // the run with status 1 and shows on stderr), or nothing.
  static std::vector<std::string> Prefix() {
    std::vector<std::string> words;
    if (const char* emulator = std::getenv("DEFINE_TEST_EMULATOR"); emulator != nullptr) {
      std::istringstream line(emulator);
      for (std::string word; line >> word;) {
        words.push_back(word);
      }
    }
    if (const char* wrapper = std::getenv("DEFINE_TEST_WRAPPER"); wrapper != nullptr) {
      words.insert(words.end(), {wrapper, "-q", "--error-exitcode=1", "--leak-check=full",
                                 "--errors-for-leak-kinds=definite,indirect"});
    }
    return words;
  }

  fs::path dir_;
  std::vector<std::string> args_;
  std::vector<std::string> env_;
  std::string binary_ = DEFINE_BINARY;
  bool noArgv_ = false;
  std::string stdin_;
  bool stdinClosed_ = false;
  bool stdoutReaderGone_ = false;
  const char* stdoutPath_ = nullptr;
  std::function<void()> before_;
  std::function<void(pid_t)> started_;
  std::function<void(int, int, std::string&)> talk_;
};

}  // namespace define::testing
