// The reader of dictd data on any bytes, plain or as a gzip member, and on
// gzip members that zlib makes of the fuzzer's text (in chunks flushed
// apart, as .dict.dz files are; or the text cut in two members one after
// the other): every entry it gives is the text's own bytes, and a failure
// is a failure, never a crash.

#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"

namespace {

std::string Gzip(const std::string& text, std::size_t chunk) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, text.size()) + 64 + text.size() / chunk * 8, '\0');
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  for (std::size_t at = 0;; at += chunk) {
    const std::size_t count = at < text.size() ? std::min(chunk, text.size() - at) : 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + std::min(at, text.size())));
    stream.avail_in = static_cast<uInt>(count);
    const bool last = at + chunk >= text.size();
    deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    if (last)
      break;
  }
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fuzz(data, size);
  // 0 plain, 1 any bytes as gzip, 2 one member, 3 two members.
  const int mode = fuzz.ConsumeIntegralInRange(0, 3);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> entries(fuzz.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (auto& [offset, length] : entries) {
    offset = fuzz.ConsumeIntegralInRange<std::uint64_t>(0, 1U << 20U);
    length = fuzz.ConsumeIntegralInRange<std::uint64_t>(0, 1U << 18U);
  }
  std::sort(entries.begin(), entries.end());
  const std::size_t chunk = fuzz.ConsumeIntegralInRange<std::size_t>(1, 70000);
  const std::size_t cut = fuzz.ConsumeIntegral<std::size_t>();
  const std::string text = fuzz.ConsumeRemainingBytesAsString();
  std::string bytes = text;
  if (mode == 2)
    bytes = Gzip(text, chunk);
  if (mode == 3) {
    const std::size_t at = cut % (text.size() + 1);
    bytes = Gzip(text.substr(0, at), chunk) + Gzip(text.substr(at), chunk);
  }
  define::convert::MemoryInput input(bytes);
  define::convert::DictData reader(input, mode != 0);
  for (const auto& [offset, length] : entries) {
    std::string_view entry;
    if (reader.Entry(offset, length, entry))
      return 0;
    if (entry.size() != length)
      std::abort();
    if (mode != 1 && (offset + length > text.size() || entry != std::string_view(text).substr(offset, length)))
      std::abort();
  }
  const bool failed = reader.Finish().has_value();
  if (mode != 1 && (failed || reader.end() != text.size()))
    std::abort();
  return 0;
}
