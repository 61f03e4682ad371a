/*
 * Records output lines in memory, in call order.
 */
#pragma once

#include <string>
#include <vector>

#include "output.hpp"

namespace define::testing {

class CollectingSink final : public LineSink {
 public:
  // Stores a copy, so text need not outlive the call.
  void Line(std::string_view text) noexcept override { lines.emplace_back(text); }

  std::vector<std::string> lines;
};

}  // namespace define::testing
