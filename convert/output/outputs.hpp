#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure.hpp"
#include "output_file.hpp"

namespace define::convert {

// A failure and the file it happened to.
struct NamedFailure {
  std::string file;
  Failure failure;
};
using MaybeNamedFailure = std::optional<NamedFailure>;

// Writes the lines to a descriptor; a failure that names no file is the
// output's.
using LinesWriter = std::function<MaybeNamedFailure(int fd)>;

// Where a run's lines go: standard output, or a file and, for some
// sources, a second file beside it (WordNet's licence). The files are
// created before the conversion, so that an output that cannot be written
// is told before any work, and are all in place once Write has worked, or
// none is.
class Outputs {
 public:
  // No path for standard output; an empty `extraName` for no second file.
  Outputs(std::optional<std::string> path, std::string_view extraName);

  MaybeNamedFailure Open();

  // Writes the lines, and `extra` to the second file; puts both and their
  // folder on the disk, then renames the lines' file into place and the
  // second one after it.
  MaybeNamedFailure Write(const LinesWriter& lines, std::string_view extra);

  // The folder of the lines' temporary file, with its slash (empty for
  // the current one), where the conversion's other temporary files go:
  // TMPDIR's, or /tmp, for standard output.
  [[nodiscard]] std::string TemporaryFolder() const;

  // Where the lines go, for messages.
  [[nodiscard]] std::string Where() const;

 private:
  MaybeNamedFailure WriteFiles(OutputFile& linesFile, const LinesWriter& lines, std::string_view extra);

  std::optional<std::string> path_;
  std::string extraName_;
  std::optional<OutputFile> lines_;
  std::optional<OutputFile> extra_;
};

}  // namespace define::convert
