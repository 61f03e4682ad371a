/*
 * Gathers one line block by block into a string, stopping at the first newline, at a read of zero
 * bytes, or when the string cannot grow.
 */
#include "typed_word.hpp"

#include <array>
#include <cstring>
#include <new>
#include <stdexcept>

namespace define {

std::string ReadTypedWord(ByteSource& input) {
  std::string userword;
  std::array<char, 4096> reader;
  for (;;) {
    const ReadResult got = input.Read(reader);
    if (got.bytes == 0) {
      return userword;
    }
    const auto* newline = static_cast<const char*>(std::memchr(reader.data(), '\n', got.bytes));
    const std::size_t keep = newline == nullptr ? got.bytes : static_cast<std::size_t>(newline - reader.data());
    try {
      // An append that throws leaves userword unchanged, so the blocks gathered earlier are
      // returned whole.
      userword.append(reader.data(), keep);
    } catch (const std::bad_alloc&) {
      return userword;  // a line larger than memory: look up what fitted
    } catch (const std::length_error&) {
      return userword;
    }
    if (newline != nullptr) {
      return userword;
    }
  }
}

}  // namespace define
