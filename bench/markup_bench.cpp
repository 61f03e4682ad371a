// The rendering of StarDict's markups over texts of growing size, among
// them the ones that once made the tag search read to the end of the text
// again for every '<' without a '>': the time per byte must stay flat.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "stardict_markup.hpp"

namespace {

using define::convert::Markup;

// `lead`, then `piece` again and again to `size` bytes.
std::string Repeated(std::string_view lead, std::string_view piece, std::int64_t size) {
  std::string text(lead);
  text.reserve(static_cast<std::size_t>(size) + piece.size());
  while (text.size() < static_cast<std::size_t>(size))
    text.append(piece);
  return text;
}

void Render(benchmark::State& state, Markup markup, std::string_view lead, std::string_view piece) {
  const std::string text = Repeated(lead, piece, state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(define::convert::RenderMarkup(text, markup));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

// From 64 KiB to 4 MiB: the sizes at which a search to the end for each
// '<' took from a tenth of a second to most of a minute.
void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(4)->Range(std::int64_t{64} << 10, std::int64_t{4} << 20);
  benchmark->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Render, html_unclosed_tags, Markup::kHtml, "", "<a")->Apply(Sizes);
BENCHMARK_CAPTURE(Render, pango_unclosed_tags, Markup::kPango, "", "<a")->Apply(Sizes);
BENCHMARK_CAPTURE(Render, xdxf_unclosed_tags, Markup::kXdxf, "", "<a")->Apply(Sizes);
BENCHMARK_CAPTURE(Render, html_less_than_signs, Markup::kHtml, "", "<")->Apply(Sizes);
BENCHMARK_CAPTURE(Render, html_closing_tags_in_a_script, Markup::kHtml, "<script>", "</a")->Apply(Sizes);
BENCHMARK_CAPTURE(Render, html_unclosed_comments, Markup::kHtml, "", "<!--<a")->Apply(Sizes);
BENCHMARK_CAPTURE(Render, html_entry, Markup::kHtml, "",
                  "<p><b>word</b> <i>n.</i> a sense &amp; its <a href=\"x\">example</a></p>\n")
    ->Apply(Sizes);
BENCHMARK_CAPTURE(Render, xdxf_entry, Markup::kXdxf, "", "<k>word</k> <abr>n.</abr> a sense &lt;x&gt;<br/>\n")
    ->Apply(Sizes);

}  // namespace
