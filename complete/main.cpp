// define-complete PREFIX DICTIONARY: the headwords of DICTIONARY that begin
// with PREFIX, for the shells' completion of define.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <string_view>

#include "batch_sink.hpp"
#include "byte_source.hpp"
#include "headwords.hpp"

namespace {

constexpr std::string_view kUsage = "usage: define-complete PREFIX DICTIONARY\n";

int OpenForReading(const char* path) noexcept {
  for (;;) {
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file >= 0 || errno != EINTR) {
      return file;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::span arguments(argv, static_cast<std::size_t>(argc));
  if (arguments.size() != 3) {
    // Nothing to do if even the usage cannot be written.
    if (write(STDERR_FILENO, kUsage.data(), kUsage.size()) < 0) {
      return 2;
    }
    return 2;
  }
  // A completion offers nothing rather than print into the command line.
  const int file = OpenForReading(arguments[2]);
  if (file < 0) {
    return 1;
  }
  define::FdSource source(file);
  define::BatchSink out;
  const define::ReadEnd end = define::ListHeadwords(arguments[1], source, out);
  out.Flush();
  close(file);
  return end == define::ReadEnd::kEndOfFile ? 0 : 1;
}
