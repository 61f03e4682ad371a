// The XDXF source over a large generated dictionary of each layout, read
// from memory into a line store as a conversion does (the bytes per second
// are the file's); and StarDict's XDXF fields, each read as XML, beside
// the stripping of their tags that a malformed one gets.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "byte_input.hpp"
#include "line_store.hpp"
#include "stardict_markup.hpp"
#include "xdxf_convert.hpp"
#include "xdxf_field.hpp"

namespace {

using define::convert::LineStore;
using define::convert::MemoryInput;
using define::convert::XdxfCounts;

// A dictionary of `articles` articles, each of two keys (one with an
// optional part), a transcription, senses and examples.
std::string Dictionary(std::int64_t articles, bool logical) {
  std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xdxf lang_from=\"ENG\" lang_to=\"RUS\" format=\"";
  file += logical ? "logical\" revision=\"033\">\n<meta_info><title>Bench</title></meta_info>\n<lexicon>\n"
                  : "visual\">\n<full_name>Bench</full_name>\n";
  for (std::int64_t i = 0; i < articles; ++i) {
    const std::string word = "word" + std::to_string(i);
    file.append("<ar><k>").append(word).append("</k><k>").append(word).append("<opt>s</opt></k>\n");
    if (logical) {
      file.append("<def><gr><abbr>n</abbr></gr><tr>wɜːd</tr><def><deftext>слово, речь</deftext><ex><ex_orig>a ")
          .append(word)
          .append(
              " of advice</ex_orig><ex_tran>совет</ex_tran></ex></def><def><co>(обещание)</co> "
              "<dtrn>обещание</dtrn> <sr><kref>promise</kref></sr></def></def></ar>\n");
    } else {
      file.append(" <tr>wɜːd</tr> <abr>n.</abr>\n 1) слово, речь <ex>a ")
          .append(word)
          .append(" of advice — совет</ex>\n 2) <i>(обещание)</i> обещание; <kref>promise</kref></ar>\n");
    }
  }
  file += logical ? "</lexicon>\n</xdxf>\n" : "</xdxf>\n";
  return file;
}

void Convert(benchmark::State& state, bool logical) {
  const std::string file = Dictionary(state.range(0), logical);
  for (auto _ : state) {
    MemoryInput input(file);
    LineStore store;
    XdxfCounts counts;
    if (define::convert::MakeXdxfLines(input, false, store, counts))
      state.SkipWithError("refused");
    benchmark::DoNotOptimize(store.Held().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

BENCHMARK_CAPTURE(Convert, visual, false)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, logical, true)->Arg(200000)->Unit(benchmark::kMillisecond);

constexpr std::string_view kField =
    "<k>word</k>\n<tr>wɜːd</tr> <abr>n.</abr>\n 1) слово, речь <ex>a word of advice — совет</ex>\n"
    " 2) <i>(обещание)</i> обещание; <kref>promise</kref>";

void Field(benchmark::State& state) {
  define::convert::XdxfFieldCounts counts;
  for (auto _ : state)
    benchmark::DoNotOptimize(define::convert::RenderXdxfField(kField, counts));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kField.size()));
}
BENCHMARK(Field);

void FieldStripped(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(define::convert::RenderMarkup(kField, define::convert::Markup::kXdxf));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kField.size()));
}
BENCHMARK(FieldStripped);

}  // namespace
