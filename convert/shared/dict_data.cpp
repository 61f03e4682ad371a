#include "dict_data.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace define::convert {

namespace {

constexpr std::size_t kDataReadSize = std::size_t{256} * 1024;
// How far the inflating may run ahead of the reader: a few windows of the
// conversion, so that it fills the time the converting threads leave
// (one that ends its part of a window before the others) and the text of
// the next window is there when they are done. On two processors that
// saves some 6% of the time for 40 MiB more at the peak.
constexpr std::size_t kInflatedAhead = std::size_t{16} * 1024 * 1024;
// No entry of any database comes near this; it keeps a wrong length from
// asking for more memory than a 32-bit process has.
constexpr std::uint64_t kLongestEntry = std::uint64_t{256} * 1024 * 1024;

}  // namespace

bool LooksCompressed(std::string_view start) noexcept {
  return start.size() >= 2 && start[0] == '\x1f' && start[1] == '\x8b';
}

DictData::DictData(ByteInput& input, bool compressed)
    : input_(input), compressed_(compressed), gzip_(input), inflated_(gzip_, kInflatedAhead) {
  if (compressed_)
    inflated_.Start();
}

MaybeFailure DictData::Entry(std::uint64_t offset, std::uint64_t length, std::string_view& entry) {
  if (auto failure = CheckLength(offset, length))
    return failure;
  if (auto failure = Fill(offset, offset + length))
    return failure;
  if (offset + length > end())
    return PastTheEnd(offset, length);
  entry = View(offset, length);
  return std::nullopt;
}

MaybeFailure DictData::Fill(std::uint64_t from, std::uint64_t upTo) {
  if (from < base_)
    return Failure{"entries asked for out of order"};
  for (;;) {
    DropBefore(from);
    if (upTo <= end() || ended_)
      return std::nullopt;
    if (auto failure = ReadMore())
      return failure;
  }
}

MaybeFailure DictData::CheckLength(std::uint64_t offset, std::uint64_t length) {
  if (length > kLongestEntry)
    return Failure{"an entry at offset " + std::to_string(offset) + " is too long"};
  if (offset > std::numeric_limits<std::uint64_t>::max() - length)
    return Failure{"an entry's offset is past any data"};
  return std::nullopt;
}

Failure DictData::PastTheEnd(std::uint64_t offset, std::uint64_t length) const {
  return Failure{"an entry at offset " + std::to_string(offset) + ", length " + std::to_string(length) +
                 ", runs past the end of the text (" + std::to_string(end()) + " bytes)"};
}

MaybeFailure DictData::Finish() {
  while (!ended_) {
    DropBefore(end());
    if (auto failure = ReadMore())
      return failure;
  }
  return std::nullopt;
}

// Moves what is still wanted to the front, once the part before it is
// large, so that each byte is moved about once.
void DictData::DropBefore(std::uint64_t offset) noexcept {
  const std::uint64_t drop = offset - base_;
  if (drop == 0)
    return;
  if (drop >= kept_) {
    base_ += kept_;
    kept_ = 0;
    return;
  }
  if (drop < text_.size() / 2)
    return;
  const auto count = static_cast<std::size_t>(drop);
  std::memmove(text_.data(), text_.data() + count, kept_ - count);
  kept_ -= count;
  base_ += count;
}

void DictData::MakeRoom() {
  if (text_.size() - kept_ < kDataReadSize)
    text_.resize(std::max(text_.size() * 2, kept_ + kDataReadSize));
}

MaybeFailure DictData::ReadMore() {
  MakeRoom();
  const std::span<char> room(text_.data() + kept_, text_.size() - kept_);
  std::size_t got = 0;
  if (compressed_) {
    if (auto failure = inflated_.Read(room, got))
      return failure;
  } else {
    const long read = input_.Read(room);
    if (read < 0)
      return SystemFailure("read");
    got = static_cast<std::size_t>(read);
  }
  ended_ = got == 0;
  kept_ += got;
  return std::nullopt;
}

}  // namespace define::convert
