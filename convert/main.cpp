// define-convert: turns a dictd database or WordNet's data files into a
// dictionary.txt for define.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "line_store.hpp"
#include "output_file.hpp"
#include "read_file.hpp"
#include "wordnet.hpp"

namespace define::convert {
namespace {

constexpr std::string_view kUsage =
    "Usage: define-convert [--output FILE] SOURCE\n"
    "Turns a dictionary into the lines of a dictionary.txt for define, sorted.\n"
    "\n"
    "SOURCE is a dictd database (NAME.index with NAME.dict.dz or NAME.dict\n"
    "beside it; give the index or NAME) or a folder of WordNet 3.0's data files\n"
    "(Debian's wordnet-base: /usr/share/wordnet).\n"
    "\n"
    "  -o, --output FILE  write FILE (and, for WordNet, LICENSE.WordNet beside\n"
    "                     it) instead of standard output; it is replaced only\n"
    "                     when the whole conversion has worked\n"
    "  -h, --help         show this help\n"
    "  -V, --version      show the version\n"
    "\n"
    "Example: define-convert -o dictionary.txt /usr/share/dictd/freedict-deu-eng.index\n";

struct Options {
  std::string source;
  std::optional<std::string> output;
  bool help = false;
  bool version = false;
};

void Tell(std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stderr);  // nothing to be done when stderr fails
}

int Fail(std::string_view file, const Failure& failure) {
  Tell(std::string("define-convert: ").append(file).append(": ").append(failure.what).append("\n"));
  return 1;
}

int UsageError(std::string_view what) {
  Tell(std::string("define-convert: ").append(what).append("\nTry 'define-convert --help'.\n"));
  return 2;
}

std::optional<std::string> ParseArguments(const std::vector<std::string_view>& args, Options& options) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      options.help = true;
    } else if (!optionsEnded && (arg == "-V" || arg == "--version")) {
      options.version = true;
    } else if (!optionsEnded && (arg == "-o" || arg == "--output")) {
      if (i + 1 == args.size())
        return "option " + std::string(arg) + " needs a file name";
      options.output = std::string(args[++i]);
    } else if (!optionsEnded && arg.starts_with("--output=")) {
      options.output = std::string(arg.substr(9));
    } else if (!optionsEnded && arg.size() > 1 && arg.starts_with('-')) {
      return "unknown option " + std::string(arg);
    } else if (!options.source.empty()) {
      return "only one source, please";
    } else {
      options.source = std::string(arg);
    }
  }
  if (!options.help && !options.version && options.source.empty())
    return "no source given";
  if (options.output && options.output->empty())
    return "the output file name is empty";
  return std::nullopt;
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes the sorted lines (and an extra file beside them, such as the
// licence) to the output, or the lines to standard output.
int Write(const Options& options, const LineStore& store, std::string_view extraName, std::string_view extra) {
  if (!options.output) {
    if (auto failure = WriteLines(STDOUT_FILENO, store.Lines()))
      return Fail("standard output", *failure);
    return 0;
  }
  OutputFile file(*options.output);
  if (auto failure = file.Open())
    return Fail(file.path(), *failure);
  if (auto failure = WriteLines(file.fd(), store.Lines()))
    return Fail(file.path(), *failure);
  std::optional<OutputFile> beside;
  if (!extraName.empty()) {
    beside.emplace(Folder(*options.output) + std::string(extraName));
    if (auto failure = beside->Open())
      return Fail(beside->path(), *failure);
    if (auto failure = WriteAll(beside->fd(), extra))
      return Fail(beside->path(), *failure);
    if (auto failure = beside->Commit())
      return Fail(beside->path(), *failure);
  }
  if (auto failure = file.Commit())
    return Fail(file.path(), *failure);
  return 0;
}

std::string Where(const Options& options) {
  return options.output ? *options.output : "standard output";
}

int ConvertWordNet(const Options& options) {
  LineStore store;
  std::string licence;
  for (unsigned number = 0; number < std::size(kWordNetParts); ++number) {
    const WordNetPart& part = kWordNetParts[number];
    const std::string indexPath = options.source + "/" + std::string(part.index);
    std::string index;
    if (auto failure = ReadWholeFile(indexPath, index))
      return Fail(indexPath, *failure);
    SenseRanks ranks;
    if (auto failure = ParseSenseRanks(index, ranks))
      return Fail(indexPath, *failure);
    const std::string path = options.source + "/" + std::string(part.file);
    std::string data;
    if (auto failure = ReadWholeFile(path, data))
      return Fail(path, *failure);
    if (licence.empty())
      licence = WordNetLicence(data);
    if (auto failure = AddWordNetLines(data, ranks, number, part.label, store))
      return Fail(path, *failure);
  }
  store.Sort();
  const std::size_t repeats = store.DropRepeats();
  if (const int status = Write(options, store, "LICENSE.WordNet", licence); status != 0)
    return status;
  Tell("define-convert: " + std::to_string(store.size()) + " lines written to " + Where(options) + " (" +
       std::to_string(repeats) + " repeated lines merged)\n");
  return 0;
}

void TellCounts(const Options& options, const DictdCounts& counts, std::size_t lines, std::size_t repeats) {
  Tell("define-convert: " + std::to_string(counts.rows) + " index rows, " + std::to_string(lines) +
       " lines written to " + Where(options) + " (" + std::to_string(counts.linesSplit) + " lines split for length, " +
       std::to_string(repeats) + " repeated lines merged, " + std::to_string(counts.escapesMapped) +
       " escapes mapped, " + std::to_string(counts.bytesReplaced) + " bytes replaced by U+FFFD, " +
       std::to_string(counts.serverEntriesSkipped) + " server entries left out, " +
       std::to_string(counts.rowsWithoutHeadword) + " rows without a headword)\n");
}

// Debian's data packages are named after the database, with "dict-" in
// front; their licences are in their copyright files.
void TellLicence(const DictdPaths& paths) {
  const std::string base = paths.index.substr(0, paths.index.size() - 6);
  const std::size_t slash = base.rfind('/');
  const std::string copyright =
      "/usr/share/doc/dict-" + base.substr(slash == std::string::npos ? 0 : slash + 1) + "/copyright";
  if (access(copyright.c_str(), R_OK) == 0) {
    Tell("define-convert: the data's licence is in " + copyright + " (and in define 00-database-info)\n");
  } else {
    Tell("define-convert: the data's licence is in the copyright file of the package that installed " + paths.index +
         " (dpkg -S tells which)\n");
  }
}

// The threads that convert a window of entries: as many as there are
// processors, up to a number past which the reading is all that counts.
unsigned Threads() {
  constexpr unsigned kMostThreads = 8;
  return std::clamp(std::thread::hardware_concurrency(), 1U, kMostThreads);
}

int ConvertDictd(const Options& options) {
  const DictdPaths paths = FindDictdFiles(options.source);
  std::string indexText;
  if (auto failure = ReadWholeFile(paths.index, indexText))
    return Fail(paths.index, *failure);
  std::vector<IndexRow> rows;
  if (auto failure = ParseIndex(indexText, rows))
    return Fail(paths.index, *failure);
  MaybeFailure failure;
  const int fd = OpenForReading(paths.data, failure);
  if (fd < 0)
    return Fail(paths.data, *failure);
  FileInput input(fd);
  DictData data(input, paths.compressed);
  LineStore store;
  DictdCounts counts;
  failure = MakeDictdLines(rows, data, HasGcideKeys(rows), Threads(), store, counts);
  close(fd);
  if (failure)
    return Fail(paths.data, *failure);
  const std::size_t repeats = store.DropRepeats() + counts.repeatsSkipped;
  if (const int status = Write(options, store, {}, {}); status != 0)
    return status;
  TellCounts(options, counts, store.size(), repeats);
  TellLicence(paths);
  return 0;
}

int Run(const std::vector<std::string_view>& args) {
  Options options;
  if (auto problem = ParseArguments(args, options))
    return UsageError(*problem);
  if (options.help) {
    (void)std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);  // fflush below tells
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::printf("define-convert %s\n", DEFINE_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return IsFolder(options.source) ? ConvertWordNet(options) : ConvertDictd(options);
}

}  // namespace
}  // namespace define::convert

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return define::convert::Run(args);
}
