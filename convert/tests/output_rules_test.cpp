// What define-convert does with the files it writes, and with the signals
// that would interrupt it, as the manual states it: run built in a
// temporary folder, its writes, syncs and renames watched by the
// preloaded hook.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"

namespace define::convert {
namespace {

namespace fs = std::filesystem;
using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Failed;
using testing::Files;
using testing::Hooked;
using testing::Read;

constexpr const char* kOneWordLines = "w a word\n";

void WriteOneWordDatabase(const TempDir& dir) {
  const testing::Database database = testing::MakeDatabase({{{"w"}, "w\na word\n"}});
  dir.Write("db.index", database.index);
  dir.Write("db.dict.dz", testing::Dictzip(database.text, 64));
}

void WriteOneSynsetWordNet(const TempDir& dir) {
  fs::create_directory(dir.path() / "wn");
  dir.Write("wn/data.noun", "  1 Licence line\n00001740 03 n 01 a 0 000 | gloss\n");
  for (const char* name :
       {"wn/data.verb", "wn/data.adj", "wn/data.adv", "wn/index.noun", "wn/index.verb", "wn/index.adj", "wn/index.adv"})
    dir.Write(name, "");
}

// The signals of a process that its status file lists in the field
// `field` (SigIgn, SigCgt), as a mask of bit signal - 1.
unsigned long long SignalMask(pid_t pid, const std::string& field) {
  std::istringstream status(Read("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":"))
      return std::stoull(line.substr(field.size() + 1), nullptr, 16);
  }
  return 0;
}

bool Has(unsigned long long mask, int signal) {
  return ((mask >> static_cast<unsigned>(signal - 1)) & 1U) != 0;
}

// A signal ignored when the command starts, as nohup ignores SIGHUP and a
// shell SIGINT for a job in the background, stays ignored; the others
// still remove the new files and end the run.
TEST(SignalRulesTest, ASignalIgnoredAtTheStartStaysIgnored) {
  for (const int ignored : {SIGHUP, SIGINT, SIGTERM}) {
    const int other = ignored == SIGTERM ? SIGHUP : SIGTERM;
    TempDir dir;
    WriteOneWordDatabase(dir);
    dir.Write("dictionary.txt", "old\n");
    const std::vector<std::string> before = Files(dir);
    unsigned long long ignoring = 0;
    unsigned long long catching = 0;
    int told[2];
    ASSERT_EQ(pipe2(told, O_CLOEXEC), 0);
    const Result result = Hooked(dir, {"DEFINE_HOOK_HOLD_FD=9"})
                              .Args({"-o", "dictionary.txt", "db"})
                              .Before([&] {
                                dup2(told[1], 9);
                                sigset_t none;
                                sigemptyset(&none);
                                sigprocmask(SIG_SETMASK, &none, nullptr);
                                for (const int each : {SIGINT, SIGTERM, SIGHUP})
                                  (void)std::signal(each, each == ignored ? SIG_IGN : SIG_DFL);
                              })
                              .Started([&](pid_t child) {
                                close(told[1]);
                                char byte = 0;
                                if (read(told[0], &byte, 1) == 1) {
                                  ignoring = SignalMask(child, "SigIgn");
                                  catching = SignalMask(child, "SigCgt");
                                  (void)kill(child, ignored);
                                  (void)kill(child, other);
                                }
                                close(told[0]);
                              })
                              .Run();
    EXPECT_TRUE(WIFSIGNALED(result.status) && WTERMSIG(result.status) == other)
        << "signal " << ignored << " ignored: status " << result.status << " " << result.err;
    EXPECT_EQ(Files(dir), before) << "signal " << ignored << " ignored";
    EXPECT_EQ(Read(dir.path() / "dictionary.txt"), "old\n");
    // An emulator or valgrind handles every signal itself.
    if (!Command::Emulated() && !Command::Wrapped()) {
      EXPECT_TRUE(Has(ignoring, ignored)) << "signal " << ignored;
      for (const int each : {SIGINT, SIGTERM, SIGHUP}) {
        if (each != ignored) {
          EXPECT_TRUE(Has(catching, each)) << "signal " << each << " with " << ignored << " ignored";
        }
      }
    }
  }
}

// The new file gets every mode bit of the one it replaces, the set-group
// and set-user bits too, whatever the umask; a file that was not there
// gets what the umask leaves. The command runs, as root too, without the
// right to keep those bits through a write, as an ordinary user does.
TEST(FileRulesTest, KeepsEveryModeBitOfTheFileItReplaces) {
  for (const mode_t mode : {02664U, 02775U, 04750U, 06755U, 01644U, 0600U, 0U}) {
    TempDir dir;
    WriteOneWordDatabase(dir);
    mode_t expected = 0640;
    if (mode != 0) {
      dir.Write("dictionary.txt", "old\n");
      ASSERT_EQ(chmod((dir.path() / "dictionary.txt").c_str(), mode), 0);
      struct stat old {};
      ASSERT_EQ(stat((dir.path() / "dictionary.txt").c_str(), &old), 0);
      expected = old.st_mode & 07777U;  // what the system let the test give it
    }
    const Result result = Command(dir)
                              .Args({"-o", "dictionary.txt", "db"})
                              .Before([] {
                                umask(027);
                                (void)prctl(PR_CAPBSET_DROP, CAP_FSETID, 0, 0, 0);
                              })
                              .Run();
    ASSERT_TRUE(result.ExitedZero()) << result.err;
    EXPECT_EQ(Read(dir.path() / "dictionary.txt"), kOneWordLines);
    struct stat now {};
    ASSERT_EQ(stat((dir.path() / "dictionary.txt").c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777U, expected) << std::oct << "old mode " << mode;
  }
}

// The syncs and renames that the hook logged, without the writes.
std::vector<std::string> LogLines(const fs::path& log) {
  std::vector<std::string> calls;
  std::istringstream lines(Read(log));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("write "))
      calls.push_back(line);
  }
  return calls;
}

// A dictionary with no licence beside it is on the disk, with its folder,
// before the rename, and the folder once more after it.
TEST(FileRulesTest, SyncsTheFolderAfterTheRenameWithNoLicenceToo) {
  TempDir dir;
  WriteOneWordDatabase(dir);
  const fs::path log = dir.path() / "hook.log";
  pid_t pid = 0;
  const Result result = Hooked(dir, {"DEFINE_HOOK_LOG=" + log.string()})
                            .Args({"-o", "dictionary.txt", "db"})
                            .Started([&](pid_t child) { pid = child; })
                            .Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  const std::string temporary = ".dictionary.txt." + std::to_string(pid) + ".0";
  EXPECT_EQ(LogLines(log), (std::vector<std::string>{"fsync " + temporary, "fsync folder",
                                                     "rename " + temporary + " dictionary.txt", "fsync folder"}));
  EXPECT_EQ(Read(dir.path() / "dictionary.txt"), kOneWordLines);
}

// Both files are written in full before either is renamed: a write of
// either that fails leaves the old dictionary and the old licence, and no
// other file.
TEST(FileRulesTest, AFailedWriteOfEitherFileLeavesBothOld) {
  for (const char* failing : {".dictionary.txt", ".LICENSE.WordNet"}) {
    TempDir dir;
    WriteOneSynsetWordNet(dir);
    dir.Write("dictionary.txt", "old\n");
    dir.Write("LICENSE.WordNet", "old licence\n");
    const std::vector<std::string> before = Files(dir);
    const Result result =
        Hooked(dir, {std::string("DEFINE_HOOK_FULL=") + failing}).Args({"-o", "dictionary.txt", "wn"}).Run();
    EXPECT_TRUE(Failed(result)) << failing << ": status " << result.status;
    EXPECT_EQ(result.err, "define-convert: " + std::string(failing + 1) + ": write: No space left on device\n");
    EXPECT_EQ(Files(dir), before) << failing;
    EXPECT_EQ(Read(dir.path() / "dictionary.txt"), "old\n") << failing;
    EXPECT_EQ(Read(dir.path() / "LICENSE.WordNet"), "old licence\n") << failing;
  }
}

// A block device that this process may read, if there is one.
std::string ReadableBlockDevice() {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/dev", error)) {
    struct stat status {};
    if (stat(entry.path().c_str(), &status) == 0 && S_ISBLK(status.st_mode) && access(entry.path().c_str(), R_OK) == 0)
      return entry.path().string();
  }
  return {};
}

// A block device is a device, read or written, as a character device is:
// an output is refused before any work, a source once it is opened. The
// output is the test's own node, which names no device, so that no fault
// could write to one; a source is a device of the system, which is only
// read.
TEST(FileRulesTest, RefusesABlockDeviceAsADevice) {
  const std::string device = ReadableBlockDevice();
  const struct {
    const char* node;
    std::vector<std::string> args;
  } cases[] = {
      {"db.dict", {"db"}},
      {"db.index", {"db"}},
      {"out.txt", {"-o", "out.txt", "db"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const testing::Database database = testing::MakeDatabase({{{"w"}, "w\na word\n"}});
    dir.Write("db.index", database.index);
    dir.Write("db.dict", database.text);
    fs::remove(dir.path() / c.node);
    if (std::string_view(c.node) == "out.txt") {
      if (mknod((dir.path() / c.node).c_str(), S_IFBLK | 0600, makedev(240, 254)) != 0) {
        std::printf("no output to a block device tried: cannot make its node: %s\n", std::strerror(errno));
        continue;
      }
    } else if (device.empty()) {
      std::printf("no source that is a block device tried: none can be read\n");
      continue;
    } else {
      fs::create_symlink(device, dir.path() / c.node);
    }
    const std::vector<std::string> before = Files(dir);
    const Result result = Command(dir).Args(c.args).Run();
    EXPECT_TRUE(Failed(result)) << c.node << ": status " << result.status;
    EXPECT_EQ(result.err, "define-convert: " + std::string(c.node) + ": is a device, not a regular file\n");
    EXPECT_EQ(Files(dir), before) << c.node;
  }
}

}  // namespace
}  // namespace define::convert
