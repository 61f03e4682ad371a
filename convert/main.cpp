// define-convert: turns a dictd database or WordNet's data files into a
// dictionary.txt for define.

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "line_store.hpp"
#include "outputs.hpp"
#include "processors.hpp"
#include "read_file.hpp"
#include "signals.hpp"
#include "source_information.hpp"
#include "sources.hpp"
#include "stardict_convert.hpp"
#include "wordnet.hpp"

namespace define::convert {
namespace {

constexpr std::string_view kUsage =
    "Usage: define-convert [--output FILE] [--label SOURCE=NAME]... SOURCE...\n"
    "Turns dictionaries into the lines of one dictionary.txt for define, sorted.\n"
    "\n"
    "SOURCE is a dictd database (NAME.index with NAME.dict.dz or NAME.dict\n"
    "beside it; give the index or NAME), a StarDict dictionary (NAME.ifo with\n"
    "NAME.idx or NAME.idx.gz and NAME.dict.dz or NAME.dict beside it; give the\n"
    ".ifo or NAME) or a folder of WordNet 3.0's data files (Debian's\n"
    "wordnet-base: /usr/share/wordnet). With several, every line\n"
    "names its source after the headword, as \"chat [fra-eng] ...\", and the\n"
    "lines of one headword come in the order of the sources.\n"
    "\n"
    "  -o, --output FILE  write FILE (and, for WordNet, LICENSE.WordNet beside\n"
    "                     it) instead of standard output, which is also what\n"
    "                     FILE - means; FILE is replaced only when the whole\n"
    "                     conversion has worked\n"
    "  -l, --label SOURCE=NAME\n"
    "                     label the lines of SOURCE, as given, with NAME (by\n"
    "                     default the database's name without freedict-, or\n"
    "                     wordnet); with a single source, label it at all\n"
    "  -h, --help         show this help\n"
    "  -V, --version      show the version\n"
    "\n"
    "Example: define-convert -o dictionary.txt /usr/share/dictd/freedict-deu-eng.index\n";

constexpr std::string_view kWhatSourceIs =
    "SOURCE is a dictd index (NAME.index, with NAME.dict.dz or NAME.dict beside it), a StarDict dictionary "
    "(NAME.ifo, with NAME.idx and NAME.dict or NAME.dict.dz beside it) or a folder of WordNet's data and index "
    "files (data.noun ... data.adv, index.noun ... index.adv)";

struct Options {
  std::vector<std::string> sources;
  std::vector<std::string> labels;    // SOURCE=NAME, as given
  std::optional<std::string> output;  // nothing for standard output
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

int Fail(const NamedFailure& failure) {
  return Fail(failure.file, failure.failure);
}

int UsageError(std::string_view what) {
  Tell(std::string("define-convert: ").append(what).append("\nTry 'define-convert --help'.\n"));
  return 2;
}

// The option as the user wrote it, for a message about it: getopt_long
// has just stepped past a long one, or stopped at a letter of a short one.
std::string OptionText(int argc, char** argv) {
  const std::string_view text = optind > 0 && optind <= argc ? argv[optind - 1] : "";
  if (text.starts_with("--") || optopt == 0)
    return std::string(text.substr(0, text.find('=')));
  return std::string("-") + static_cast<char>(optopt);
}

// What the options say together, once they are all read.
std::optional<std::string> CheckedOptions(Options& options) {
  if (!options.help && !options.version && options.sources.empty())
    return "no source given";
  if (std::any_of(options.sources.begin(), options.sources.end(), [](const std::string& s) { return s.empty(); }))
    return "a source name is empty";
  if (options.output && options.output->empty())
    return "the output file name is empty";
  if (options.output == "-")
    options.output.reset();
  return std::nullopt;
}

// Options may come before or after the source, abbreviated where that is
// unambiguous (--out), with their value joined (-oFILE, --output=FILE).
std::optional<std::string> ParseArguments(int argc, char** argv, Options& options) {
  static constexpr std::array<option, 5> kOptions = {{{"help", no_argument, nullptr, 'h'},
                                                      {"label", required_argument, nullptr, 'l'},
                                                      {"output", required_argument, nullptr, 'o'},
                                                      {"version", no_argument, nullptr, 'V'},
                                                      {nullptr, 0, nullptr, 0}}};
  opterr = 0;
  for (;;) {
    optopt = 0;
    const int option = getopt_long(argc, argv, ":hl:o:V", kOptions.data(), nullptr);
    if (option == -1)
      break;
    switch (option) {
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case 'o':
        options.output = std::string(optarg);
        break;
      case 'l':
        options.labels.emplace_back(optarg);
        break;
      case ':':
        return "option " + OptionText(argc, argv) + (optopt == 'l' ? " needs SOURCE=NAME" : " needs a file name");
      default:
        return "unknown option " + OptionText(argc, argv);
    }
  }
  options.sources.assign(argv + optind, argv + argc);
  return CheckedOptions(options);
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool HasDictdSuffix(std::string_view path) {
  return path.ends_with(".index") || path.ends_with(".dict") || path.ends_with(".dict.dz");
}

// Writes the sorted lines (and, where there is one, the extra file beside
// them, such as the licence).
int Write(Outputs& outputs, const LineStore& store, std::string_view extra) {
  if (auto failure = outputs.Write(store.Lines(), extra))
    return Fail(*failure);
  return 0;
}

// What the source is; a failure when it is plainly neither kind, rather
// than one about a file it does not have.
std::optional<SourceKind> KindOf(const std::string& source) {
  if (IsFolder(source) && !HasDictdSuffix(source)) {
    for (const WordNetPart& part : kWordNetParts) {
      if (PathExists(source + "/" + std::string(part.file)) || PathExists(source + "/" + std::string(part.index)))
        return SourceKind::kWordNet;
    }
    Fail(source, Failure{"is a folder without WordNet's data files; " + std::string(kWhatSourceIs)});
    return std::nullopt;
  }
  if (source.ends_with(".ifo"))
    return SourceKind::kStarDict;
  if (!HasDictdSuffix(source) && PathExists(source + ".ifo")) {
    if (!PathExists(source + ".index"))
      return SourceKind::kStarDict;
    Fail(source, Failure{"is both a dictd database (" + source + ".index) and a StarDict dictionary (" + source +
                         ".ifo); give the one to read"});
    return std::nullopt;
  }
  if (PathExists(source) && !IsFolder(source) && !HasDictdSuffix(source) && !PathExists(source + ".index")) {
    Fail(source, Failure{"is not a dictd index; " + std::string(kWhatSourceIs)});
    return std::nullopt;
  }
  return SourceKind::kDictd;
}

// Makes the lines of WordNet's files in `folder` into `store`, sorted, and
// its licence.
int MakeWordNetLines(const std::string& folder, LineStore& store, std::string& licence) {
  for (unsigned number = 0; number < std::size(kWordNetParts); ++number) {
    const WordNetPart& part = kWordNetParts[number];
    const std::string indexPath = folder + "/" + std::string(part.index);
    std::string index;
    if (auto failure = ReadWholeFile(indexPath, index))
      return Fail(indexPath, *failure);
    SenseRanks ranks;
    if (auto failure = ParseSenseRanks(index, ranks))
      return Fail(indexPath, *failure);
    const std::string path = folder + "/" + std::string(part.file);
    std::string data;
    if (auto failure = ReadWholeFile(path, data))
      return Fail(path, *failure);
    if (licence.empty())
      licence = WordNetLicence(data);
    if (auto failure = AddWordNetLines(data, ranks, number, part.label, store))
      return Fail(path, *failure);
  }
  AddWordNetInformation(licence, store);
  store.Sort();
  return 0;
}

// What a source gave, for the user's report.
struct Report {
  std::string text;  // the counts, in brackets
  std::size_t rows = 0;
  std::size_t lines = 0;
  std::string licence;  // where the data's licence is, told once the lines are written
};

// Appended piece by piece: g++ 12 at -O3 warns falsely of overlapping
// copies in a chain of string additions.
std::string DictdDetails(const DictdCounts& counts, std::size_t repeats) {
  std::string text = "(";
  text.append(std::to_string(counts.linesSplit)).append(" lines split for length, ");
  text.append(std::to_string(repeats)).append(" repeated lines merged, ");
  text.append(std::to_string(counts.escapesMapped)).append(" escapes mapped, ");
  text.append(std::to_string(counts.bytesReplaced)).append(" bytes replaced by U+FFFD, ");
  text.append(std::to_string(counts.serverEntriesSkipped)).append(" server entries left out, ");
  text.append(std::to_string(counts.rowsWithoutHeadword)).append(" rows without a headword)");
  return text;
}

// Debian's data packages are named after the database, with "dict-" in
// front; their licences are in their copyright files.
std::string LicenceNote(const DictdPaths& paths) {
  const std::string base = paths.index.substr(0, paths.index.size() - 6);
  const std::size_t slash = base.rfind('/');
  const std::string copyright =
      "/usr/share/doc/dict-" + base.substr(slash == std::string::npos ? 0 : slash + 1) + "/copyright";
  if (access(copyright.c_str(), R_OK) == 0)
    return "define-convert: the data's licence is in " + copyright + " (and in define 00-database-info)\n";
  return "define-convert: the data's licence is in the copyright file of the package that installed " + paths.index +
         " (dpkg -S tells which)\n";
}

// The threads that convert a window of entries: as many as the processors
// this process may use, up to a number past which the reading is all that
// counts.
unsigned Threads() {
  constexpr unsigned kMostThreads = 8;
  return std::clamp(UsableProcessors(), 1U, kMostThreads);
}

// Makes the lines of a dictd database into `store`, sorted, its repeats
// dropped.
int MakeDictdSource(const std::string& source, LineStore& store, std::string& reading, Report& report) {
  const DictdPaths paths = FindDictdFiles(source);
  reading = paths.index;
  std::string indexText;
  if (auto failure = ReadWholeFile(paths.index, indexText))
    return Fail(paths.index, *failure);
  reading = paths.data;
  MaybeFailure failure;
  const ReadOnlyFile file(OpenForReading(paths.data, failure));
  if (file.fd() < 0)
    return Fail(paths.data, *failure);
  FileInput input(file.fd());
  // The data is inflated from here on, while the index is parsed.
  DictData data(input, paths.compressed);
  reading = paths.index;
  std::vector<IndexRow> rows;
  failure = ParseIndex(indexText, rows);
  if (failure)
    return Fail(paths.index, *failure);
  reading = paths.data;
  DictdCounts counts;
  failure = MakeDictdLines(rows, data, HasGcideKeys(rows), Threads(), store, counts);
  if (failure)
    return Fail(paths.data, *failure);
  const std::size_t repeats = store.DropRepeats() + counts.repeatsSkipped;
  report = {DictdDetails(counts, repeats), counts.rows, store.size(), LicenceNote(paths)};
  return 0;
}

std::string StarDictDetails(const StarDictCounts& counts, std::size_t repeats) {
  std::string text = "(";
  text.append(std::to_string(counts.words)).append(" words, ");
  text.append(std::to_string(counts.synonyms)).append(" synonyms, ");
  text.append(std::to_string(counts.linesSplit)).append(" lines split for length, ");
  text.append(std::to_string(repeats)).append(" repeated lines merged, ");
  text.append(std::to_string(counts.bytesReplaced)).append(" bytes replaced by U+FFFD, ");
  text.append(std::to_string(counts.resourcesLeftOut)).append(" fields that are no text left out)");
  return text;
}

// Makes the lines of a StarDict dictionary into `store`, sorted, its
// repeats dropped.
int MakeStarDictSource(const std::string& source, LineStore& store, std::string& reading, Report& report) {
  const StarDictPaths paths = FindStarDictFiles(source);
  reading = paths.data;
  StarDictCounts counts;
  if (auto failure = ConvertStarDict(paths, store, counts))
    return Fail(failure->file, failure->failure);
  const std::size_t repeats = store.DropRepeats();
  report.text = StarDictDetails(counts, repeats);
  report.lines = store.size();
  return 0;
}

// Makes one source's lines, labelled and ordered after the sources before
// it, into `store`.
int MakeSourceLines(const Source& source, LineStore& store, std::string& licence, std::string& reading,
                    Report& report) {
  reading = source.path;
  if (source.kind == SourceKind::kDictd)
    return MakeDictdSource(source.path, store, reading, report);
  if (source.kind == SourceKind::kStarDict)
    return MakeStarDictSource(source.path, store, reading, report);
  if (const int status = MakeWordNetLines(source.path, store, licence); status != 0)
    return status;
  std::string text = "(";
  text.append(std::to_string(store.DropRepeats())).append(" repeated lines merged)");
  report = {std::move(text), 0, store.size(), {}};
  return 0;
}

void TellReport(const Report& report, std::string_view what) {
  std::string text = "define-convert: ";
  if (report.rows > 0)
    text += std::to_string(report.rows) + " index rows, ";
  Tell(text + std::to_string(report.lines) + " lines " + std::string(what) + " " + report.text + "\n");
}

// Each source's lines, made one after the other and merged in their
// order, then written.
int ConvertSources(const std::vector<Source>& sources, Outputs& outputs, std::string& reading) {
  // The bits of an order above the ones a source uses tell the sources
  // apart.
  constexpr unsigned kSourceShift = 56;
  LineStore all;
  std::string licence;
  std::vector<Report> reports(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    LineStore store(sources[i].label, static_cast<std::uint64_t>(i) << kSourceShift);
    if (const int status = MakeSourceLines(sources[i], store, licence, reading, reports[i]); status != 0)
      return status;
    if (i == 0) {
      all = std::move(store);
    } else {
      all.Merge(store);
    }
  }
  if (const int status = Write(outputs, all, licence); status != 0)
    return status;
  if (sources.size() == 1) {
    TellReport(reports[0], "written to " + outputs.Where());
  } else {
    for (std::size_t i = 0; i < sources.size(); ++i)
      TellReport(reports[i], "from " + sources[i].path);
    Tell("define-convert: " + std::to_string(all.size()) + " lines written to " + outputs.Where() + "\n");
  }
  for (const Report& report : reports)
    Tell(report.licence);
  return 0;
}

// A standard stream that was closed is opened on /dev/null, so that no
// file opened later takes its number; gives whether it was closed.
bool WasClosed(int fd) {
  if (fcntl(fd, F_GETFD) >= 0)
    return false;
  const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (null >= 0 && null != fd) {
    dup2(null, fd);
    close(null);
  }
  return true;
}

int Convert(const Options& options) {
  std::vector<Source> sources;
  for (const std::string& path : options.sources) {
    const std::optional<SourceKind> kind = KindOf(path);
    if (!kind)
      return 1;
    sources.push_back({path, *kind, {}});
  }
  if (auto problem = AssignLabels(options.labels, sources))
    return UsageError(*problem);
  const bool wordnet =
      std::any_of(sources.begin(), sources.end(), [](const Source& s) { return s.kind == SourceKind::kWordNet; });
  Outputs outputs(options.output, wordnet ? "LICENSE.WordNet" : "");
  if (auto failure = outputs.Open())
    return Fail(*failure);
  std::string reading = sources.front().path;
  // Running out of memory ends the conversion as any failure does, the
  // temporary files removed as the outputs go.
  try {
    return ConvertSources(sources, outputs, reading);
  } catch (const std::bad_alloc&) {
    return Fail(reading, Failure{"out of memory"});
  } catch (const std::length_error&) {
    return Fail(reading, Failure{"out of memory"});
  }
}

int Run(int argc, char** argv) {
  RemoveTemporariesOnSignal();
  WasClosed(STDIN_FILENO);
  WasClosed(STDERR_FILENO);
  const bool stdoutClosed = WasClosed(STDOUT_FILENO);
  Options options;
  if (auto problem = ParseArguments(argc, argv, options))
    return UsageError(*problem);
  if (stdoutClosed && (options.help || options.version || !options.output))
    return Fail("standard output", Failure{"is closed"});
  if (options.help) {
    (void)std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);  // fflush below tells
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::printf("define-convert %s\n", DEFINE_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return Convert(options);
}

}  // namespace
}  // namespace define::convert

int main(int argc, char** argv) {
  return define::convert::Run(argc, argv);
}
