// define-complete PREFIX DICTIONARY: the headwords of DICTIONARY that begin
// with PREFIX, for the shells' completion of define.
// define-complete --similar WORD DICTIONARY: the headwords that are WORD
// but for case, accents, punctuation and ß, for the shell files' lookup
// that found nothing.
#include <unistd.h>

#include <span>
#include <string_view>

#include "batch_sink.hpp"
#include "byte_source.hpp"
#include "headwords.hpp"
#include "regular_file.hpp"
#include "similar.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: define-complete PREFIX DICTIONARY\n"
    "       define-complete --similar WORD DICTIONARY\n";

}  // namespace

int main(int argc, char** argv) {
  const std::span arguments(argv, static_cast<std::size_t>(argc));
  const bool similar = arguments.size() == 4 && std::string_view(arguments[1]) == "--similar";
  if (arguments.size() != 3 && !similar) {
    // Nothing to do if even the usage cannot be written.
    if (write(STDERR_FILENO, kUsage.data(), kUsage.size()) < 0) {
      return 2;
    }
    return 2;
  }
  // A completion offers nothing rather than print into the command line,
  // and waits for nothing but a file.
  const int file = define::OpenRegularFile(arguments.back());
  if (file < 0) {
    return 1;
  }
  define::FdSource source(file);
  define::BatchSink out;
  const define::ReadEnd end =
      similar ? define::ListSimilar(arguments[2], source, out) : define::ListHeadwords(arguments[1], source, out);
  out.Flush();
  close(file);
  return end == define::ReadEnd::kFailure || end == define::ReadEnd::kTooLong ? 1 : 0;
}
