// The first process of the emulated machine: runs /test with the arguments
// and environment that the kernel gave this process, on the serial line,
// reports how it ended in one line, and powers the machine off, so that the
// emulator on the host ends as soon as the test does.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kConsole = "/dev/ttyS0";
constexpr const char* kTest = "/test";

// What went wrong: the step, and errno when it failed; none when
// `step` is null.
struct Failure {
  const char* step = nullptr;
  int error = 0;
};

bool Failed(const Failure& failure) {
  return failure.step != nullptr;
}

Failure Because(const char* step) {
  return {step, errno};
}

void Report(const Failure& failure) {
  std::printf("guest: %s failed: %s\n", failure.step, std::strerror(failure.error));
}

Failure MountKernelFileSystems() {
  if (mount("devtmpfs", "/dev", "devtmpfs", 0, nullptr) != 0 && errno != EBUSY) {
    return Because("mounting devtmpfs on /dev");
  }
  if (mount("proc", "/proc", "proc", 0, nullptr) != 0) {
    return Because("mounting proc on /proc");
  }
  return {};
}

// The first serial port, made by hand when /dev has no node for it.
int OpenConsole() {
  const int fd = open(kConsole, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) {
    return fd;
  }
  constexpr unsigned kTtyMajor = 4;
  constexpr unsigned kFirstSerialMinor = 64;
  if (mknod(kConsole, S_IFCHR | 0600, makedev(kTtyMajor, kFirstSerialMinor)) != 0) {
    return -1;
  }
  return open(kConsole, O_RDWR | O_NOCTTY | O_CLOEXEC);
}

// The test's bytes reach the host as written: no carriage return is added
// before each newline.
Failure WriteUntranslated(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) {
    return Because("reading the console's settings");
  }
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(fd, TCSANOW, &settings) != 0) {
    return Because("setting the console's output untranslated");
  }
  return {};
}

// Makes the serial line standard input, output and error.
Failure UseConsole() {
  const int fd = OpenConsole();
  if (fd < 0) {
    return Because("opening the serial console");
  }
  for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard) {
    if (dup2(fd, standard) != standard) {
      return Because("making the serial console a standard stream");
    }
  }
  if (close(fd) != 0) {
    return Because("closing the serial console's first descriptor");
  }
  return WriteUntranslated(STDOUT_FILENO);
}

// The child's exec; on failure it says why and exits, with its output
// flushed, with the status of a shell that cannot run a command.
[[noreturn]] void RunTest(char** argv, char** envp) {
  argv[0] = const_cast<char*>(kTest);
  execve(kTest, argv, envp);
  Report(Because("running /test"));
  std::exit(127);
}

// Waits for the test; any other child is an orphan that this first
// process inherited, and is reaped with it.
Failure AwaitTest(pid_t test, int& status) {
  for (;;) {
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended == test) {
      return {};
    }
    if (ended < 0 && errno != EINTR) {
      return Because("waiting for /test");
    }
  }
}

// Said before the test runs, so that the host can tell a run of the
// AVX-512 code from a run where the kernel turned the vector units off.
void TellVectorUnits() {
  __builtin_cpu_init();
  const bool runs = __builtin_cpu_supports("avx512bw") != 0;
  std::printf("guest: the processor %s AVX-512BW\n", runs ? "runs" : "does not run");
}

Failure Test(char** argv, char** envp) {
  TellVectorUnits();
  std::printf("guest: running %s\n", kTest);
  if (std::fflush(stdout) != 0) {
    return Because("writing to the serial console");
  }
  const pid_t test = fork();
  if (test < 0) {
    return Because("starting /test");
  }
  if (test == 0) {
    RunTest(argv, envp);
  }
  int status = 0;
  if (const Failure failure = AwaitTest(test, status); Failed(failure)) {
    return failure;
  }
  if (WIFSIGNALED(status)) {
    std::printf("guest: test killed by signal %d\n", WTERMSIG(status));
  } else {
    std::printf("guest: test exited with status %d\n", WEXITSTATUS(status));
  }
  return {};
}

// Waits until the serial line has sent everything written to it: the
// power-off does not wait for the line, and would cut the last lines.
void Drain() {
  if (std::fflush(stdout) != 0 || tcdrain(STDOUT_FILENO) != 0) {
    Report(Because("sending the last output"));
  }
}

// Every failure ends here too: a first process that returned would leave
// the kernel in a panic and the emulator running.
[[noreturn]] void PowerOff() {
  Drain();
  sync();
  reboot(RB_POWER_OFF);
  Report(Because("powering off"));
  Drain();
  for (;;) {
    pause();
  }
}

Failure Run(char** argv, char** envp) {
  // Without /dev the console cannot be opened, nor can the failure be told.
  const Failure mounted = MountKernelFileSystems();
  if (const Failure failure = UseConsole(); Failed(failure)) {
    return failure;
  }
  if (Failed(mounted)) {
    return mounted;
  }
  return Test(argv, envp);
}

}  // namespace

int main(int /*argc*/, char** argv, char** envp) {
  if (const Failure failure = Run(argv, envp); Failed(failure)) {
    Report(failure);
  }
  PowerOff();
}
