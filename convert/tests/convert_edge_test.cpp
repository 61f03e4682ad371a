// The built define-convert on inputs and outputs that are not the plain
// files of a plain run, and interrupted, in a temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "files.hpp"
#include "processors.hpp"

namespace define::convert {
namespace {

namespace fs = std::filesystem;
using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Dictzip;
using testing::Failed;
using testing::Files;
using testing::Hooked;
using testing::MakeDatabase;
using testing::Read;

// Three entries with one headword each, none of them empty, so each index row gives one line of
// output.
const testing::Database& SmallWithInformation() {
  static const testing::Database database = MakeDatabase({
      {{"00-database-info"}, "00-database-info\n   A small test database.\n"},
      {{"kluge"}, "kluge\n /klooj/\n\n    1. n. A device.\n"},
      {{"café"}, "café\n    A place.\n"},
  });
  return database;
}

// What every successful run on SmallWithInformation must write, byte for byte, whatever form its
// files were in.
constexpr const char* kConvertedWithInformation =
    "00-database-info A small test database.\n"
    "café A place.\n"
    "kluge /klooj/ | 1. n. A device.\n";

// Turns "a\nb\n" into "a\r\nb\r\n". The text must have bare line feeds, as one that already
// follows a CR would get a second.
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (const char c : text)
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Makes the folder wn, so it is called once for each TempDir. The noun file is good and gives the
// one entry a; `verb` is the whole of data.verb, empty for a run that should work or a bad line
// for one that should fail. The index files stay empty, so the words come from the data files
// alone.
void WriteWordNetWithVerbs(const TempDir& dir, const std::string& verb) {
  fs::create_directory(dir.path() / "wn");
  dir.Write("wn/data.noun", "  1 Licence line\n00001740 03 n 01 a 0 000 | gloss\n");
  dir.Write("wn/data.verb", verb);
  dir.Write("wn/data.adj", "");
  dir.Write("wn/data.adv", "");
  for (const char* part : {"noun", "verb", "adj", "adv"})
    dir.Write(std::string("wn/index.") + part, "");
}

TEST(ConvertEdgeTest, ReadsEveryValidFormOfADatabase) {
  const std::string& text = SmallWithInformation().text;
  const std::string& index = SmallWithInformation().index;
  // Cuts the text where kluge first appears, so that the two halves can be compressed apart. Gzip
  // data may be several members end to end, and the reader must go on after the first. The empty
  // member checks that a member giving no bytes is not taken for the end of the data.
  const std::size_t cut = text.find("kluge");
  const struct {
    const char* what;
    std::string index;
    std::string data;
  } cases[] = {
      {"CR LF", WithCrLf(index), Dictzip(text, 32)},
      {"no final newline", index.substr(0, index.size() - 1), Dictzip(text, 32)},
      {"CR LF, no final newline", WithCrLf(index).substr(0, WithCrLf(index).size() - 2), Dictzip(text, 32)},
      {"two gzip members", index, Dictzip(text.substr(0, cut), 16) + Dictzip(text.substr(cut), 16)},
      {"an empty member between", index,
       Dictzip(text.substr(0, cut), 16) + Dictzip("", 16) + Dictzip(text.substr(cut), 16)},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("small.index", c.index);
    dir.Write("small.dict.dz", c.data);
    const Result result = Command(dir).Args({"small.index"}).Run();
    EXPECT_TRUE(result.ExitedZero()) << c.what << ": " << result.err;
    // The forms differ only in how the same rows and text are stored, so all of them must give the
    // same output.
    EXPECT_EQ(result.out, kConvertedWithInformation) << c.what;
  }
}

TEST(ConvertEdgeTest, RefusesWhatIsNotARegularFileAtOnce) {
  // The messages are compared from their first character, but only as far as given here, since
  // some go on with advice.
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"data /dev/zero", {"small.index"}, "define-convert: small.dict: is a device, not a regular file\n"},
      {"data a FIFO", {"fifo.index"}, "define-convert: fifo.dict: is a FIFO, not a regular file\n"},
      {"index /dev/zero", {"zero.index"}, "define-convert: zero.index: is a device, not a regular file\n"},
      {"index a folder", {"folder.index"}, "define-convert: folder.index: is a folder\n"},
      {"a folder", {"."}, "define-convert: .: is a folder without WordNet's data files; SOURCE is a dictd index"},
      {"not an index", {"notes"}, "define-convert: notes: is not a dictd index; SOURCE is a dictd index"},
      {"output a folder", {"-o", "sub", "small.index"}, "define-convert: sub: is a folder\n"},
      {"output a folder's name", {"-o", "new/", "small.index"}, "define-convert: new/: names a folder"},
      {"output a FIFO",
       {"-o", "fifo.dict", "small.index"},
       "define-convert: fifo.dict: is a FIFO, not a regular file\n"},
      {"output a device",
       {"-o", "/dev/null", "small.index"},
       "define-convert: /dev/null: is a device, not a regular file\n"},
      {"output in no folder",
       {"-o", "none/out.txt", "small.index"},
       "define-convert: none/out.txt: cannot create a file beside it: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("small.index", SmallWithInformation().index);
    // Reading /dev/zero would never come to an end, so a run that did not check first would hang
    // here. The cases of a bad output use small.index too, and expect the output's fault and not
    // this one: the output is checked before the data.
    fs::create_symlink("/dev/zero", dir.path() / "small.dict");
    dir.Write("fifo.index", SmallWithInformation().index);
    // Opening a FIFO for reading waits until somebody writes to it, and nobody does, so the kind
    // of file must be known before a blocking open.
    ASSERT_EQ(mkfifo((dir.path() / "fifo.dict").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero.index");
    fs::create_directory(dir.path() / "folder.index");
    fs::create_directory(dir.path() / "sub");
    dir.Write("notes", "not an index\n");
    // Taken after the whole folder is set up, to show that a refused run neither adds nor removes
    // a name.
    const std::vector<std::string> before = Files(dir);
    const Result result = Command(dir).Args(c.args).Run();
    EXPECT_TRUE(Failed(result)) << c.what << ": status " << result.status;
    EXPECT_TRUE(result.err.starts_with(c.message)) << c.what << ": " << result.err;
    EXPECT_EQ(Files(dir), before) << c.what;
    // A run with enough rights could rename its output over the device itself, which would harm
    // the whole system; this makes sure it is still one.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

TEST(ConvertEdgeTest, TakesOptionsInEveryUsualForm) {
  // The value may be joined to the short option or stand apart, the long name may be cut short as
  // long as it is clear, options may follow the source, and -- ends them.
  const std::vector<std::vector<std::string>> forms = {
      {"-oout.txt", "small"},     {"--output=out.txt", "small"}, {"--out", "out.txt", "small"},
      {"small", "-o", "out.txt"}, {"--outp=out.txt", "small"},   {"-o", "out.txt", "--", "small"},
  };
  for (const std::vector<std::string>& args : forms) {
    TempDir dir;
    dir.Write("small.index", SmallWithInformation().index);
    dir.Write("small.dict.dz", Dictzip(SmallWithInformation().text, 32));
    const Result result = Command(dir).Args(args).Run();
    EXPECT_TRUE(result.ExitedZero()) << args[0] << ": " << result.err;
    EXPECT_EQ(Read(dir.path() / "out.txt"), kConvertedWithInformation) << args[0];
  }
}

// A symbolic link is replaced by the new file, as mv and sed -i replace
// it, wherever it points (a file, nothing, a folder, itself, a long chain
// of links), and what it points to stays as it was; the licence goes
// beside the link. A regular file replaced keeps its mode.
TEST(ConvertEdgeTest, ReplacesALinkItselfAndLeavesWhatItNames) {
  // Linux gives up on a path after following 40 links, so a chain of 41 cannot be opened through
  // its first link. The run works only if it replaces chain0 without resolving it.
  constexpr int kChain = 41;
  TempDir dir;
  WriteWordNetWithVerbs(dir, "");
  fs::create_directory(dir.path() / "real");
  dir.Write("real/dictionary.txt", "old\n");
  dir.Write("plain.txt", "old\n");
  // Set by chmod, which the umask does not touch, and to a mode that a newly made file is unlikely
  // to have by chance.
  ASSERT_EQ(chmod((dir.path() / "plain.txt").c_str(), 0640), 0);
  fs::create_symlink("real/dictionary.txt", dir.path() / "link.txt");
  fs::create_symlink("real/new.txt", dir.path() / "dangling.txt");
  fs::create_symlink("real", dir.path() / "folder.txt");
  fs::create_symlink("loop.txt", dir.path() / "loop.txt");
  // Links chain0 to chain1 and so on up to chain40, which names chain41, a file that does not
  // exist.
  for (int link = 0; link < kChain; ++link)
    fs::create_symlink("chain" + std::to_string(link + 1), dir.path() / ("chain" + std::to_string(link)));
  const std::vector<std::string> outputs = {"link.txt", "dangling.txt", "folder.txt",
                                            "loop.txt", "chain0",       "plain.txt"};
  for (const std::string& output : outputs) {
    const Result result = Command(dir).Args({"-o", output, "wn"}).Run();
    EXPECT_TRUE(result.ExitedZero()) << output << ": " << result.err;
    // symlink_status does not follow the last link, so this holds only if the link itself has
    // become a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / output))) << output;
    EXPECT_EQ(Read(dir.path() / output), "00-database-info Licence line\n00-database-short WordNet 3.0\na (n.) gloss\n")
        << output;
  }
  EXPECT_EQ(Read(dir.path() / "real/dictionary.txt"), "old\n");
  struct stat status {};
  ASSERT_EQ(stat((dir.path() / "plain.txt").c_str(), &status), 0);
  // The mask leaves out the file type bits and keeps the permissions with the set-id and sticky
  // bits.
  EXPECT_EQ(status.st_mode & 07777U, 0640U);
  EXPECT_EQ(Read(dir.path() / "LICENSE.WordNet"), "Licence line\n");
  // The folder still holds dictionary.txt alone: nothing was made through dangling.txt or
  // folder.txt, and no temporary file was left where a link points.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 1);
  // Only the first link of the chain was replaced; the next one is still a link.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "chain1"));
}

TEST(ConvertEdgeTest, AFailedWordNetRunLeavesTheOldLicence) {
  TempDir dir;
  // The line has no " | " before its gloss, so the run fails in the verbs, after a noun file that
  // is good.
  WriteWordNetWithVerbs(dir, "00001741 03 v 01 B 0 000 no gloss\n");
  dir.Write("LICENSE.WordNet", "old licence\n");
  const Result result = Command(dir).Args({"-o", "dictionary.txt", "wn"}).Run();
  EXPECT_TRUE(Failed(result)) << result.err;
  EXPECT_EQ(Read(dir.path() / "LICENSE.WordNet"), "old licence\n");
  // Neither the dictionary nor a temporary file of either output may be there.
  EXPECT_EQ(Files(dir), (std::vector<std::string>{"LICENSE.WordNet", "wn"}));
}

TEST(ConvertEdgeTest, WritesStandardOutputOrSaysWhyItCannot) {
  TempDir dir;
  dir.Write("small.index", SmallWithInformation().index);
  dir.Write("small.dict.dz", Dictzip(SmallWithInformation().text, 32));
  // A lone dash means standard output, so no file of that name may appear.
  const Result dash = Command(dir).Args({"-o", "-", "small"}).Run();
  EXPECT_TRUE(dash.ExitedZero()) << dash.err;
  EXPECT_EQ(dash.out, kConvertedWithInformation);
  EXPECT_FALSE(fs::exists(dir.path() / "-"));
  // With descriptor 1 closed, the next file the program opened would take that number and could
  // receive the output, so the closed descriptor has to be noticed and reported.
  const Result closed = Command(dir).Args({"small"}).Before([] { close(STDOUT_FILENO); }).Run();
  EXPECT_TRUE(Failed(closed));
  EXPECT_EQ(closed.err, "define-convert: standard output: is closed\n");
  // Every write to /dev/full fails as on a full disk. The output here is small enough to sit in a
  // buffer, so the failure must be caught even if it shows only at the final flush.
  const Result full = Command(dir).Args({"small"}).StdoutTo("/dev/full").Run();
  EXPECT_TRUE(Failed(full));
  EXPECT_EQ(full.err, "define-convert: standard output: write: No space left on device\n");
}

// The hook holds the first write to the new file until the signal has
// come; the signals start as they would from a shell, neither ignored
// nor blocked.
TEST(ConvertEdgeTest, ASignalRemovesTheNewFilesAndEndsTheRun) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // The WordNet run has two new files to remove, the dictionary and the licence; the dictd run
    // has one.
    for (const bool wordNet : {true, false}) {
      TempDir dir;
      WriteWordNetWithVerbs(dir, "");
      dir.Write("small.index", SmallWithInformation().index);
      dir.Write("small.dict.dz", Dictzip(SmallWithInformation().text, 32));
      dir.Write("dictionary.txt", "old\n");
      dir.Write("LICENSE.WordNet", "old licence\n");
      const std::vector<std::string> before = Files(dir);
      int told[2];
      // Closed on exec, so that the program inherits neither end under its own number; the one it
      // needs is passed on purpose below.
      ASSERT_EQ(pipe2(told, O_CLOEXEC), 0);
      const Result result = Hooked(dir, {"DEFINE_HOOK_HOLD_FD=9"})
                                .Args({"-o", "dictionary.txt", wordNet ? "wn" : "small"})
                                .Before([&] {
                                  // The copy made by dup2 is not closed on exec, so the program
                                  // keeps the write end as 9, the number the hook was told.
                                  dup2(told[1], 9);
                                  sigset_t none;
                                  sigemptyset(&none);
                                  // The signal mask and ignored signals pass through exec, so a
                                  // test started under nohup, say, would otherwise hand on an
                                  // ignored SIGHUP and the run would not end.
                                  sigprocmask(SIG_SETMASK, &none, nullptr);
                                  for (const int each : {SIGINT, SIGTERM, SIGHUP})
                                    std::signal(each, SIG_DFL);
                                })
                                .Started([&](pid_t child) {
                                  // With this end closed here, the child holds the last write end.
                                  // If it dies before the hook writes, read returns 0 instead of
                                  // waiting for ever, and no signal is sent.
                                  close(told[1]);
                                  char byte = 0;
                                  // The byte says that the new file exists and its first write is
                                  // being held, so the signal arrives in the middle of the work
                                  // and not before or after it.
                                  if (read(told[0], &byte, 1) == 1)
                                    kill(child, signal);
                                  close(told[0]);
                                })
                                .Run();
      // The run must die of the signal itself and not exit with a status of its own, so that the
      // shell or make that started it can see it was interrupted.
      EXPECT_TRUE(WIFSIGNALED(result.status) && WTERMSIG(result.status) == signal)
          << "signal " << signal << ": status " << result.status << " " << result.err;
      // Equal to the list taken before the run, so the temporary files are gone and the old
      // outputs are still there.
      EXPECT_EQ(Files(dir), before) << "signal " << signal;
      EXPECT_EQ(Read(dir.path() / "dictionary.txt"), "old\n");
      EXPECT_EQ(Read(dir.path() / "LICENSE.WordNet"), "old licence\n");
    }
  }
}

// Both new files and their folder are on the disk before the first
// rename, and the licence follows the dictionary.
TEST(ConvertEdgeTest, SyncsBeforeTheRenamesAndRenamesTheDictionaryFirst) {
  TempDir dir;
  WriteWordNetWithVerbs(dir, "");
  const fs::path log = dir.path() / "hook.log";
  // Filled in while the program runs, because the names of its temporary files contain its process
  // id.
  pid_t pid = 0;
  const Result result = Hooked(dir, {"DEFINE_HOOK_LOG=" + log.string()})
                            .Args({"-o", "dictionary.txt", "wn"})
                            .Started([&](pid_t child) { pid = child; })
                            .Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  // For process 1234 the dictionary is first written as .dictionary.txt.1234.0.
  const std::string suffix = "." + std::to_string(pid) + ".0";
  std::vector<std::string> calls;
  std::istringstream lines(Read(log));
  for (std::string line; std::getline(lines, line);)
    calls.push_back(line);
  // Gives the place of the first such call, or calls.size() if there is none, so a call that was
  // never made compares as later than every call in the log.
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  const auto firstRename = at("rename .dictionary.txt" + suffix + " dictionary.txt");
  const auto secondRename = at("rename .LICENSE.WordNet" + suffix + " LICENSE.WordNet");
  // This has to come first. Once the second rename is known to be in the log, each "less than"
  // below also proves that its earlier call was made: a missing one would be at calls.size(),
  // which is not less.
  ASSERT_LT(secondRename, static_cast<std::ptrdiff_t>(calls.size())) << Read(log);
  EXPECT_LT(firstRename, secondRename);
  EXPECT_LT(at("fsync .dictionary.txt" + suffix), firstRename);
  EXPECT_LT(at("fsync .LICENSE.WordNet" + suffix), firstRename);
  // Finds the first sync of the folder, which must come before the renames.
  EXPECT_LT(at("fsync folder"), firstRename);
  // A second sync of the folder after the renames puts the new names on the disk too.
  EXPECT_EQ(calls.back(), "fsync folder");
}

// Whether this build has AddressSanitizer, which keeps the memory and the
// allocator to itself.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // Asked in an #if of its own, since a preprocessor without __has_feature could not parse the
    // call even behind a defined() test in the same condition.
    true;
#else
    false;
#endif
#else
    false;
#endif

// A data file whose one entry is more than the process may have.
TEST(ConvertEdgeTest, RunningOutOfMemoryIsAFailureLikeAnyOther) {
  if (kSanitized || Command::Emulated() || Command::Wrapped())
    GTEST_SKIP() << "a sanitizer, an emulator or valgrind needs more memory than the limit";
  // The entry's 255 MiB are far above the 96 MiB the process may have, which still leaves room for
  // the program and its libraries to load.
  constexpr std::size_t kEntry = std::size_t{255} * 1024 * 1024;
  constexpr rlim_t kLimit = rlim_t{96} * 1024 * 1024;
  // The zeros deflated a piece at a time, so that the test needs little
  // memory itself.
  z_stream stream{};
  // 15 is the largest window, and the 16 added to it asks zlib for a gzip header and trailer in
  // place of its own. Level 1 is the quickest, and zeros shrink well at any level.
  ASSERT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string zeros(std::size_t{1} << 20U, '\0');
  std::string member;
  for (std::size_t done = 0; done < kEntry; done += zeros.size()) {
    // deflateBound gives room for the worst case, so one call to deflate takes the whole piece and
    // no inner loop is needed.
    std::string out(deflateBound(&stream, zeros.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // The sizes divide evenly into 255 rounds. In the last one done is 254 MiB, and with the piece
    // added it reaches kEntry, so Z_FINISH ends the stream and writes its trailer.
    deflate(&stream, done + zeros.size() >= kEntry ? Z_FINISH : Z_NO_FLUSH);
    // Only the bytes written are kept: out.size() less what is still free. That may be none, as
    // zlib can hold output back until a later round.
    member.append(out.data(), out.size() - stream.avail_out);
  }
  deflateEnd(&stream);
  TempDir dir;
  // One row whose entry starts at A, which is 0, and is as long as the whole text.
  dir.Write("huge.index", "huge\tA\t" + testing::IndexNumber(kEntry) + "\n");
  dir.Write("huge.dict.dz", member);
  const Result result = Command(dir)
                            .Args({"-o", "out.txt", "huge"})
                            .Before([] {
                              // Set in the child before the program starts, so the test itself is
                              // not limited. RLIMIT_AS counts address space, so a large allocation
                              // fails at once instead of when its pages are touched.
                              const rlimit limit{kLimit, kLimit};
                              setrlimit(RLIMIT_AS, &limit);
                            })
                            .Run();
  EXPECT_TRUE(Failed(result)) << "status " << result.status;
  // Compared whole: the failure must name the data file and be the only thing said, not a message
  // from an abort.
  EXPECT_EQ(result.err, "define-convert: huge.dict.dz: out of memory\n");
  EXPECT_EQ(Files(dir), (std::vector<std::string>{"huge.dict.dz", "huge.index"}));
}

// Enough rows for every thread, and memory that runs out on all but the
// first: the converting threads' with plain data, the inflating one's with
// compressed data.
TEST(ConvertEdgeTest, RunningOutOfMemoryOnAnotherThreadIsAFailureToo) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizer's allocator cannot be replaced";
  // With a single processor there is no second thread on which the memory could run out, so the
  // case cannot arise.
  if (UsableProcessors() < 2)
    GTEST_SKIP() << "one processor: the conversion runs on one thread";
  std::vector<testing::Body> bodies;
  // Gives w0 to w39999, each with a short body of its own.
  for (int i = 0; i < 40000; ++i)
    bodies.push_back({{"w" + std::to_string(i)}, "w" + std::to_string(i) + "\n a word\n"});
  const testing::Database database = MakeDatabase(bodies);
  for (const bool compressed : {false, true}) {
    const std::string data = compressed ? "many.dict.dz" : "many.dict";
    TempDir dir;
    dir.Write("many.index", database.index);
    dir.Write(data, compressed ? Dictzip(database.text, 65536) : database.text);
    const Result result =
        Command(dir).Args({"-o", "out.txt", "many"}).Env({"LD_PRELOAD=" DEFINE_THREAD_MEMORY_LIBRARY}).Run();
    // An exception that leaves a thread's function ends the process through std::terminate. An
    // ordinary failure with its message shows that the other thread's exception was caught and
    // passed on to the reporting code.
    EXPECT_TRUE(Failed(result)) << data << ": status " << result.status;
    EXPECT_EQ(result.err, "define-convert: " + data + ": out of memory\n");
    EXPECT_EQ(Files(dir), (std::vector<std::string>{data, "many.index"}));
  }
}

// On a thread held to one processor; the count of all of them is no
// answer under taskset or a container's cpuset.
TEST(ProcessorsTest, CountsOnlyTheProcessorsThisProcessMayUse) {
  cpu_set_t all;
  // With 0 the call is about the calling thread, whose mask the new thread will inherit.
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  unsigned mine = 0;
  unsigned alone = 0;
  bool pinned = false;
  // On Linux the mask belongs to a thread, so it is narrowed on one made for this purpose, and the
  // tests that follow keep all their processors.
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      // The processor is picked from the allowed ones, because the kernel refuses a mask that has
      // none of them; processor 0 need not be among them in a container.
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    mine = UsableProcessors();
    // Pinning may be refused, so the result is kept, and the count taken afterwards is checked
    // only where it worked.
    pinned = sched_setaffinity(0, sizeof one, &one) == 0;
    alone = UsableProcessors();
  });
  // The thread writes mine, pinned and alone without a lock; they may be read only after join,
  // which puts its writes before the reads below.
  held.join();
#if defined(DEFINE_HAVE_SCHED_GETAFFINITY)
  // CPU_COUNT is the number of bits set in the mask: a process held to processors 2 and 5 must get
  // 2, however many the machine has.
  EXPECT_EQ(mine, static_cast<unsigned>(CPU_COUNT(&all)));
  if (pinned) {
    EXPECT_EQ(alone, 1U);
  }
#else
  EXPECT_EQ(mine, std::thread::hardware_concurrency());
  if (pinned) {
    EXPECT_EQ(alone, mine);  // all of them, whatever the mask
  }
#endif
}

}  // namespace
}  // namespace define::convert
