#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "byte_input.hpp"
#include "failure.hpp"
#include "gzip_stream.hpp"
#include "read_ahead.hpp"

namespace define::convert {

// The text of a dictd data file, plain or gzip-compressed (as .dict.dz
// is: one gzip member, whose random-access table is not needed when the
// whole member is read in order; or several members one after another,
// whose texts are joined, as gzip -dc joins them), inflated ahead of the
// reader on a thread of its own. The text is read once, front to back,
// and only the part from the last entry asked for onwards is kept, so
// entries must be asked for in order of their offsets.
class DictData {
 public:
  // `compressed` is told by the caller from the file's first bytes.
  DictData(ByteInput& input, bool compressed);
  DictData(const DictData&) = delete;
  DictData& operator=(const DictData&) = delete;
  ~DictData() = default;

  // The bytes [offset, offset + length) of the text, valid until the next
  // call. `offset` must not be less than that of the previous call.
  MaybeFailure Entry(std::uint64_t offset, std::uint64_t length, std::string_view& entry);

  // Drops the text before `from` and reads on until the text up to `upTo`
  // is there or the data has ended.
  MaybeFailure Fill(std::uint64_t from, std::uint64_t upTo);

  // Bytes of the text that are there after a Fill; safe to call from
  // several threads at once.
  [[nodiscard]] std::string_view View(std::uint64_t offset, std::uint64_t length) const noexcept {
    return {text_.data() + (offset - base_), static_cast<std::size_t>(length)};
  }

  // An entry too long for any database, or whose end is past any data.
  static MaybeFailure CheckLength(std::uint64_t offset, std::uint64_t length);

  // The failure of an entry that reaches past the end of the data.
  [[nodiscard]] Failure PastTheEnd(std::uint64_t offset, std::uint64_t length) const;

  // Reads the rest, so that a truncated or corrupt end is found too.
  MaybeFailure Finish();

  // The size of the text read so far.
  [[nodiscard]] std::uint64_t end() const noexcept { return base_ + kept_; }

 private:
  MaybeFailure ReadMore();
  void DropBefore(std::uint64_t offset) noexcept;
  void MakeRoom();

  ByteInput& input_;
  bool compressed_;
  bool ended_ = false;
  GzipStream gzip_;
  ReadAhead inflated_;
  // Text from offset base_ on; kept_ bytes of it are filled.
  std::vector<char> text_;
  std::uint64_t base_ = 0;
  std::size_t kept_ = 0;
};

// Whether bytes begin as a gzip member does.
bool LooksCompressed(std::string_view start) noexcept;

}  // namespace define::convert
