#include <unistd.h>

#include <string>
#include <string_view>

#include "byte_source.hpp"
#include "output.hpp"
#include "scan.hpp"
#include "typed_word.hpp"

namespace {

constexpr std::string_view kPrompt = "Please enter the word you wish to define:\n";

// Asks for the word on standard input; the prompt is out before the read.
std::string PromptForWord(define::LineSink& out) {
  out.Line(kPrompt);
  define::FdSource input(STDIN_FILENO);
  return define::ReadTypedWord(input);
}

}  // namespace

int main(int argc, char** argv) {
  define::StdoutSink out;
  if (argc >= 2) {
    define::LookUp(argv[1], out);
    return 0;
  }
  const std::string userword = PromptForWord(out);
  define::LookUp(userword, out);
  return 0;
}
