#pragma once

#include <string>

#include "failure.hpp"

namespace define::convert {

// Reads a whole file into `text`.
MaybeFailure ReadWholeFile(const std::string& path, std::string& text);

// Opens a file for reading; -1 with the failure told when it cannot be.
int OpenForReading(const std::string& path, MaybeFailure& failure);

}  // namespace define::convert
