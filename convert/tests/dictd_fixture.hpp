#pragma once

// Small dictd databases written by the tests themselves: the index's
// base-64 numbers, and the data as a plain file, one gzip member, or a
// member made of separately flushed chunks with a random-access table in
// its header, as .dict.dz files are.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace define::convert::testing {

inline std::string IndexNumber(std::uint64_t value) {
  constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 64]);
    value /= 64;
  } while (value > 0);
  return digits;
}

struct Body {
  std::vector<std::string> keys;
  std::string text;
};

// The text of all bodies one after another, and an index row for each key,
// in the order given.
struct Database {
  std::string index;
  std::string text;
};

inline Database MakeDatabase(const std::vector<Body>& bodies) {
  Database database;
  for (const Body& body : bodies) {
    for (const std::string& key : body.keys) {
      database.index += key + "\t" + IndexNumber(database.text.size()) + "\t" + IndexNumber(body.text.size()) + "\n";
    }
    database.text += body.text;
  }
  return database;
}

inline void PutLittle16(std::string& out, std::size_t value) {
  out.push_back(static_cast<char>(value & 0xFFU));
  out.push_back(static_cast<char>((value >> 8U) & 0xFFU));
}

inline void PutLittle32(std::string& out, std::uint32_t value) {
  PutLittle16(out, value & 0xFFFFU);
  PutLittle16(out, value >> 16U);
}

inline void PutBig32(std::string& out, std::size_t value) {
  for (unsigned shift = 32; shift > 0;) {
    shift -= 8;
    out.push_back(static_cast<char>((value >> shift) & 0xFFU));
  }
}

// The bytes after their size, as StarDict stores a field of binary data.
inline std::string Sized(std::string_view data) {
  std::string out;
  PutBig32(out, data.size());
  return out + std::string(data);
}

// One gzip member whose deflate data is flushed fully every `chunk` bytes
// of text; with an RA extra field listing each chunk's compressed size.
inline std::string Dictzip(std::string_view text, std::size_t chunk) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string deflated;
  std::vector<std::size_t> sizes;
  for (std::size_t at = 0; at < text.size() || sizes.empty(); at += chunk) {
    const std::string_view part = text.substr(std::min(at, text.size()), chunk);
    std::string out(deflateBound(&stream, part.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
    stream.avail_in = static_cast<uInt>(part.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, at + chunk >= text.size() ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(out.size() - stream.avail_out);
    sizes.push_back(out.size());
    deflated += out;
  }
  deflateEnd(&stream);
  std::string extra = "RA";
  PutLittle16(extra, 6 + 2 * sizes.size());
  PutLittle16(extra, 1);
  PutLittle16(extra, chunk);
  PutLittle16(extra, sizes.size());
  for (const std::size_t size : sizes)
    PutLittle16(extra, size);
  std::string member("\x1f\x8b\x08\x04\0\0\0\0\x02\x03", 10);
  PutLittle16(member, extra.size());
  member += extra + deflated;
  PutLittle32(member, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()))));
  PutLittle32(member, static_cast<std::uint32_t>(text.size()));
  return member;
}

}  // namespace define::convert::testing
