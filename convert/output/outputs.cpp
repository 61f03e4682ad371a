/*
 * Carries a conversion's output from opening to the final rename, for standard output or for one
 * or two files. Open must succeed before Write when a path is given, since Write picks its route
 * by whether the lines' file object exists. A failed step returns at once, and the file objects'
 * destructors remove temporaries not yet renamed.
 */
#include "outputs.hpp"

#include <unistd.h>

#include <cstdlib>

#include "signals.hpp"

namespace define::convert {

namespace {

MaybeNamedFailure Named(const OutputFile& file, MaybeFailure failure) {
  if (!failure)
    return std::nullopt;
  return NamedFailure{file.path(), std::move(*failure)};
}

}  // namespace

Outputs::Outputs(std::optional<std::string> path, std::string_view extraName)
    : path_(std::move(path)), extraName_(extraName) {}

MaybeNamedFailure Outputs::Open() {
  if (!path_)
    return std::nullopt;
  lines_.emplace(*path_);
  if (auto failure = Named(*lines_, lines_->Open()))
    return failure;
  if (extraName_.empty())
    return std::nullopt;
  // folder() is filled in by the first file's Open, so this comes after it: out/a.txt with extra
  // name B gives out/B.
  extra_.emplace(lines_->folder() + extraName_);
  return Named(*extra_, extra_->Open());
}

MaybeNamedFailure Outputs::Write(const LinesWriter& lines, std::string_view extra) {
  if (!lines_) {
    if (auto failure = lines(STDOUT_FILENO)) {
      // A name already set is kept: a merge that cannot read its runs names their file.
      if (failure->file.empty())
        failure->file = "standard output";
      return failure;
    }
    return std::nullopt;
  }
  return WriteFiles(*lines_, lines, extra);
}

std::string Outputs::TemporaryFolder() const {
  if (lines_)
    return lines_->folder();
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  if (!path.ends_with('/'))
    path.push_back('/');
  return path;
}

// A crash after the first rename leaves the new lines beside the old
// second file; the signals wait until both renames are done.
MaybeNamedFailure Outputs::WriteFiles(OutputFile& linesFile, const LinesWriter& lines, std::string_view extra) {
  if (auto failure = lines(linesFile.fd())) {
    if (failure->file.empty())
      failure->file = linesFile.path();
    return failure;
  }
  if (extra_) {
    if (auto failure = Named(*extra_, WriteAll(extra_->fd(), extra)))
      return failure;
  }
  // Both files are synced before either is renamed, so a failure here leaves the old ones
  // untouched.
  for (const OutputFile* file : {&linesFile, extra_ ? &*extra_ : nullptr}) {
    if (file == nullptr)
      continue;
    if (auto failure = Named(*file, file->Sync()))
      return failure;
    if (auto failure = Named(*file, SyncFolder(file->folder())))
      return failure;
  }
  {
    // Each Commit restores the mask it found, so this outer hold keeps signals pending between the
    // two.
    const SignalsHeld held;
    if (auto failure = Named(linesFile, linesFile.Commit()))
      return failure;
    if (extra_) {
      if (auto failure = Named(*extra_, extra_->Commit()))
        return failure;
    }
  }
  if (auto failure = Named(linesFile, SyncFolder(linesFile.folder())))
    return failure;
  if (extra_)
    return Named(*extra_, SyncFolder(extra_->folder()));
  return std::nullopt;
}

std::string Outputs::Where() const {
  return path_ ? *path_ : "standard output";
}

}  // namespace define::convert
