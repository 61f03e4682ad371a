#pragma once

#include <optional>
#include <string>

namespace define::convert {

// What went wrong, in words for the user; the caller puts the file's name
// in front.
struct Failure {
  std::string what;
};

using MaybeFailure = std::optional<Failure>;

}  // namespace define::convert
