// define-convert: turns a dictd database or WordNet's data files into a
// dictionary.txt for define.

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats.hpp"
#include "heap_release.hpp"
#include "installed_sources.hpp"
#include "line_runs.hpp"
#include "line_store.hpp"
#include "memory_size.hpp"
#include "outputs.hpp"
#include "quoted.hpp"
#include "read_file.hpp"
#include "signals.hpp"
#include "sorted_output.hpp"
#include "source_files.hpp"
#include "sources.hpp"

namespace define::convert {
namespace {

constexpr std::string_view kUsageHead =
    "Usage: define-convert [--output FILE] [--label SOURCE=NAME]... SOURCE...\n"
    "Turns dictionaries into the lines of one dictionary.txt for define, sorted.\n"
    "\n"
    "SOURCE is a dictionary of one of these formats, told by its name and the\n"
    "files beside it, or set by --format for the sources after it:\n";

constexpr std::string_view kUsage =
    "\n"
    "A NAME without a folder that is no source here is looked for as Debian's\n"
    "packages install it: /usr/share/dictd/NAME.index, then\n"
    "/usr/share/dictd/freedict-NAME.index, then /usr/share/stardict/dic/NAME.ifo;\n"
    "Debian's WordNet 3.0 (wordnet-base) is the folder /usr/share/wordnet.\n"
    "With several, every line names its source after the headword, as\n"
    "\"chat [fra-eng] ...\", and the lines of one headword come in the order\n"
    "of the sources.\n"
    "\n"
    "  -o, --output FILE  write FILE (and, for WordNet, LICENSE.WordNet beside\n"
    "                     it) instead of standard output, which is also what\n"
    "                     FILE - means (not a terminal); FILE is replaced only\n"
    "                     when the whole conversion has worked, a symbolic\n"
    "                     link itself, never the file it names; FILE may not\n"
    "                     be a file of a source\n"
    "  -l, --label SOURCE=NAME\n"
    "                     label the lines of SOURCE, as given, with NAME (by\n"
    "                     default the database's name without freedict-, or\n"
    "                     wordnet); with a single source, label it at all\n"
    "      --format NAME  read the sources after it as of the format NAME\n"
    "  -S, --memory SIZE  sort in about SIZE of memory (default 32M), the rest\n"
    "                     in sorted runs in a temporary file beside FILE (in\n"
    "                     TMPDIR for standard output); SIZE is a number with\n"
    "                     b for bytes or K, M, G, T for powers of 1024 (K if none)\n"
    "  -h, --help         show this help\n"
    "  -V, --version      show the version\n"
    "\n"
    "Example: define-convert -o dictionary.txt /usr/share/dictd/freedict-deu-eng.index\n";

// A source as the command line gives it, with the format that --format
// set before it, if any.
struct SourceArgument {
  std::string name;
  const SourceFormat* format = nullptr;
};

struct Options {
  std::vector<SourceArgument> sources;
  std::vector<std::string> labels;       // SOURCE=NAME, as given
  std::optional<std::string> output;     // nothing for standard output
  const SourceFormat* format = nullptr;  // the last --format's, for the sources after it
  std::size_t memory = kDefaultSortMemory;
  bool help = false;
  bool version = false;
};

void Tell(std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stderr);  // nothing to be done when stderr fails
}

// The file's name and the failure are quoted, since both may hold what
// came from outside.
int Fail(std::string_view file, const Failure& failure) {
  Tell(std::string("define-convert: ").append(Quoted(file)).append(": ").append(Quoted(failure.what)).append("\n"));
  return 1;
}

int Fail(const NamedFailure& failure) {
  return Fail(failure.file, failure.failure);
}

int UsageError(std::string_view what) {
  Tell(std::string("define-convert: ").append(Quoted(what)).append("\nTry 'define-convert --help'.\n"));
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
  if (std::any_of(options.sources.begin(), options.sources.end(),
                  [](const SourceArgument& s) { return s.name.empty(); }))
    return "a source name is empty";
  if (options.output && options.output->empty())
    return "the output file name is empty";
  if (options.output == "-")
    options.output.reset();
  return std::nullopt;
}

// The usage, with the formats the table has.
std::string Usage() {
  constexpr std::size_t kIndent = 14;  // past the longest name
  constexpr std::size_t kWidth = 79;
  std::string text(kUsageHead);
  for (const SourceFormat* format : Formats()) {
    std::string line = "  " + std::string(format->name);
    line.resize(std::max(line.size() + 1, kIndent), ' ');
    // The help a word at a time, wrapped under itself.
    std::string_view rest = format->help;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find(' '), rest.size());
      if (line.size() + end > kWidth && line.size() > kIndent) {
        line.pop_back();
        text.append(line).append("\n");
        line.assign(kIndent, ' ');
      }
      line.append(rest.substr(0, end)).append(" ");
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    line.pop_back();
    text.append(line).append("\n");
  }
  return text.append(kUsage);
}

constexpr int kFormatOption = 256;  // --format, which has no letter
constexpr std::string_view kNeedsASize = " needs a size such as 64M";

// What an option given without its value needs.
std::string NeedsWhat(int option) {
  if (option == 'S')
    return std::string(kNeedsASize);
  if (option == kFormatOption)
    return " needs a format's name";
  return option == 'l' ? " needs SOURCE=NAME" : " needs a file name";
}

// Takes one option (or, as 1, a source) that getopt_long gave; what is
// wrong with it, if anything.
std::optional<std::string> TakeOption(int option, int argc, char** argv, Options& options) {
  switch (option) {
    case 1:
      options.sources.push_back({optarg, options.format});
      return std::nullopt;
    case kFormatOption:
      options.format = FormatNamed(optarg);
      if (options.format == nullptr)
        return "unknown format " + std::string(optarg) + "; the formats are " + FormatNames();
      return std::nullopt;
    case 'h':
      options.help = true;
      return std::nullopt;
    case 'V':
      options.version = true;
      return std::nullopt;
    case 'o':
      options.output = std::string(optarg);
      return std::nullopt;
    case 'l':
      options.labels.emplace_back(optarg);
      return std::nullopt;
    case 'S':
      if (const std::optional<std::size_t> size = ParseMemorySize(optarg)) {
        options.memory = *size;
        return std::nullopt;
      }
      return "option --memory" + std::string(kNeedsASize);
    case ':':
      return "option " + OptionText(argc, argv) + NeedsWhat(optopt);
    default:
      return "unknown option " + OptionText(argc, argv);
  }
}

// Options may come before or after the source, abbreviated where that is
// unambiguous (--out), with their value joined (-oFILE, --output=FILE);
// they are read in order ("-" first), so that --format applies to the
// sources after it.
std::optional<std::string> ParseArguments(int argc, char** argv, Options& options) {
  static constexpr std::array<option, 7> kOptions = {{{"format", required_argument, nullptr, kFormatOption},
                                                      {"help", no_argument, nullptr, 'h'},
                                                      {"label", required_argument, nullptr, 'l'},
                                                      {"memory", required_argument, nullptr, 'S'},
                                                      {"output", required_argument, nullptr, 'o'},
                                                      {"version", no_argument, nullptr, 'V'},
                                                      {nullptr, 0, nullptr, 0}}};
  opterr = 0;
  for (;;) {
    optopt = 0;
    const int option = getopt_long(argc, argv, "-:hl:o:S:V", kOptions.data(), nullptr);
    if (option == -1)
      break;
    if (auto problem = TakeOption(option, argc, argv, options))
      return problem;
  }
  for (int i = optind; i < argc; ++i)
    options.sources.push_back({argv[i], options.format});
  return CheckedOptions(options);
}

// What a source gave, for the user's report.
struct Report {
  SourceResult result;
};

// Makes one source's lines, labelled and ordered after the sources before
// it, into `store`; a source that gives none is a failure, not an empty
// dictionary.
int MakeSourceLines(const Source& source, LineStore& store, std::string& reading, Report& report) {
  reading = source.path;
  MaybeNamedFailure failure;
  // Running out of memory is told of the file that was being read.
  try {
    failure = source.format->make(source.path, store, report.result);
  } catch (const std::bad_alloc&) {
    failure = NamedFailure{report.result.reading.empty() ? source.path : report.result.reading, {"out of memory"}};
  } catch (const std::length_error&) {
    failure = NamedFailure{report.result.reading.empty() ? source.path : report.result.reading, {"out of memory"}};
  }
  if (failure)
    return Fail(*failure);
  if (store.size() > report.result.information)
    return 0;
  return Fail(source.format->mainFile(source.path), Failure{"gives no line: it holds no entry with a headword"});
}

void TellReport(const Report& report, const SourceTally& tally, std::string_view what) {
  std::string text = "define-convert: ";
  if (report.result.rows > 0)
    text += std::to_string(report.result.rows) + " index rows, ";
  Tell(text + std::to_string(tally.written) + " lines " + Quoted(what) + " " + report.result.counts(tally.repeats) +
       "\n");
}

void TellReports(const std::vector<Source>& sources, const std::vector<Report>& reports,
                 const std::vector<SourceTally>& tallies, const std::string& where) {
  if (sources.size() == 1) {
    TellReport(reports[0], tallies[0], "written to " + where);
  } else {
    std::size_t written = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      TellReport(reports[i], tallies[i], "from " + sources[i].path);
      written += tallies[i].written;
    }
    Tell("define-convert: " + std::to_string(written) + " lines written to " + Quoted(where) + "\n");
  }
  for (const Report& report : reports)
    Tell(report.result.licence);
}

// Each source's lines, made one after the other in about `memory` bytes:
// what does not fit goes to sorted runs on the disk, merged with what is
// left in memory as the lines are written, with the first file to go
// beside them that a source gave. The lines of earlier sources held in
// memory take at most half of it.
int ConvertSources(const std::vector<Source>& sources, Outputs& outputs, std::size_t memory, std::string& reading) {
  memory = std::max(memory, kLeastSortMemory);
  LineRuns runs(outputs.TemporaryFolder());
  LineStore all;
  std::vector<Report> reports(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (all.bytes() > memory / 2)
      all.Spill(runs);
    // A source's number has 32 bits: more sources than that cannot be
    // given on a command line.
    LineStore store(sources[i].label, static_cast<std::uint32_t>(i));
    store.SpillInto(runs, memory - all.bytes());
    if (const int status = MakeSourceLines(sources[i], store, reading, reports[i]); status != 0)
      return status;
    if (auto failure = runs.failure())
      return Fail(runs.folder(), *failure);
    if (all.Held().empty()) {
      all = std::move(store);
    } else {
      all.Merge(store);
    }
  }
  const auto extra =
      std::find_if(reports.begin(), reports.end(), [](const Report& r) { return !r.result.extra.empty(); });
  std::vector<SourceTally> tallies(sources.size());
  const auto write = [&](int fd) { return WriteSortedLines(fd, all, runs, memory, tallies); };
  if (auto failure = outputs.Write(write, extra == reports.end() ? "" : extra->result.extra))
    return Fail(*failure);
  TellReports(sources, reports, tallies, outputs.Where());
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

// Where a name without a folder that is no source here was found, told;
// nothing, with the places tried told, when it is nowhere.
std::optional<std::string> FindInstalled(const std::string& name, std::string_view root) {
  const std::vector<std::string> places = InstalledPlaces(name, root);
  for (const std::string& place : places) {
    if (PathExists(place)) {
      Tell("define-convert: " + Quoted(name) + ": reading " + Quoted(place) + "\n");
      return place;
    }
  }
  std::string tried;
  for (std::size_t i = 0; i < places.size(); ++i)
    tried.append(i == 0 ? "" : i + 1 == places.size() ? " or " : ", ").append(places[i]);
  Fail(name, Failure{"no such source in the current folder (" + name + ".index, " + name + ".ifo), nor at " + tried});
  return std::nullopt;
}

// The source that a name given on the command line names; a failure told
// when it names none.
std::optional<Source> SourceNamed(const SourceArgument& argument, std::string_view installRoot) {
  const std::string& given = argument.name;
  std::string path = given;
  if (given.find('/') == std::string::npos && !IsHere(given)) {
    std::optional<std::string> found = FindInstalled(given, installRoot);
    if (!found)
      return std::nullopt;
    path = std::move(*found);
  }
  const SourceFormat* format = argument.format;
  if (format == nullptr) {
    std::string problem;
    format = FormatOf(path, problem);
    if (format == nullptr) {
      Fail(path, Failure{problem});
      return std::nullopt;
    }
  }
  return Source{std::move(path), format, {}, given};
}

// The name of the file that goes beside the output (WordNet's licence):
// the first that a source's format has, or empty.
std::string_view ExtraName(const std::vector<Source>& sources) {
  for (const Source& source : sources) {
    if (!source.format->extraName.empty())
      return source.format->extraName;
  }
  return {};
}

// An output that would replace a file of a source (or a file in a
// source's folder) is refused before anything is written.
int CheckOutputs(const std::vector<Source>& sources, const std::optional<std::string>& output,
                 std::string_view extraName) {
  if (!output)
    return 0;
  const std::size_t slash = output->rfind('/');
  const std::string extra = output->substr(0, slash == std::string::npos ? 0 : slash + 1) + std::string(extraName);
  for (const std::string& file : extraName.empty() ? std::vector{*output} : std::vector{*output, extra}) {
    if (auto input = ReplacedInput(file, sources)) {
      const std::string what = *input == file ? std::string("is") : Quoted(*input) + " is";
      Tell("define-convert: " + Quoted(file) + ": " + what + " an input; give another output file\n");
      return 2;
    }
  }
  return 0;
}

int Convert(const Options& options, std::string_view installRoot) {
  std::vector<Source> sources;
  for (const SourceArgument& argument : options.sources) {
    std::optional<Source> source = SourceNamed(argument, installRoot);
    if (!source)
      return 1;
    sources.push_back(std::move(*source));
  }
  if (auto problem = AssignLabels(options.labels, sources))
    return UsageError(*problem);
  const std::string_view extraName = ExtraName(sources);
  if (const int status = CheckOutputs(sources, options.output, extraName); status != 0)
    return status;
  Outputs outputs(options.output, extraName);
  if (auto failure = outputs.Open())
    return Fail(*failure);
  // A misspelt source is told before the others are converted.
  if (auto unreadable = FirstUnreadable(sources))
    return Fail(unreadable->file, Failure{unreadable->what});
  std::string reading = sources.front().path;
  // Running out of memory ends the conversion as any failure does, the
  // temporary files removed as the outputs go.
  try {
    return ConvertSources(sources, outputs, options.memory, reading);
  } catch (const std::bad_alloc&) {
    return Fail(reading, Failure{"out of memory"});
  } catch (const std::length_error&) {
    return Fail(reading, Failure{"out of memory"});
  }
}

int Run(int argc, char** argv) {
  RemoveTemporariesOnSignal();
  GiveBackLargeBlocks();
  WasClosed(STDIN_FILENO);
  WasClosed(STDERR_FILENO);
  const bool stdoutClosed = WasClosed(STDOUT_FILENO);
  Options options;
  if (auto problem = ParseArguments(argc, argv, options))
    return UsageError(*problem);
  if (stdoutClosed && (options.help || options.version || !options.output))
    return Fail("standard output", Failure{"is closed"});
  if (options.help) {
    const std::string usage = Usage();
    (void)std::fwrite(usage.data(), 1, usage.size(), stdout);  // fflush below tells
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::printf("define-convert %s\n", DEFINE_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // As gzip does with what it compresses: a dictionary is no text to read
  // on a screen.
  if (!options.output && isatty(STDOUT_FILENO) != 0) {
    Tell("define-convert: standard output is a terminal; give -o FILE, or redirect it to a file or a pipe\n");
    return 2;
  }
  // Tests put Debian's folders somewhere else.
  const char* installRoot = std::getenv("DEFINE_CONVERT_TEST_ROOT");
  return Convert(options, installRoot == nullptr ? "" : installRoot);
}

}  // namespace
}  // namespace define::convert

int main(int argc, char** argv) {
  return define::convert::Run(argc, argv);
}
