/*
 * Both sources hand out bytes front to back and may give fewer than asked for, so a caller reads
 * on until 0.
 */
#include "byte_input.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace define::convert {

long FileInput::Read(std::span<char> into) noexcept {
  for (;;) {
    const ssize_t got = read(fd_, into.data(), into.size());
    // A signal that came before any byte is no failure: the read is tried again.
    if (got >= 0 || errno != EINTR)
      return static_cast<long>(got);
  }
}

long MemoryInput::Read(std::span<char> into) noexcept {
  const std::size_t count = std::min(into.size(), rest_.size());
  std::memcpy(into.data(), rest_.data(), count);
  rest_.remove_prefix(count);
  return static_cast<long>(count);
}

}  // namespace define::convert
