#pragma once

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace define::convert {

// What went wrong, in words for the user; the caller puts the file's name
// in front.
struct Failure {
  std::string what;
};

using MaybeFailure = std::optional<Failure>;

// What the system said of the call that just failed, after what was
// being done: "read: Input/output error".
inline Failure SystemFailure(const char* doing) {
  return Failure{std::string(doing) + ": " + std::strerror(errno)};
}

}  // namespace define::convert
