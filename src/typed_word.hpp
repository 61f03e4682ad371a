#pragma once

#include <string>

#include "byte_source.hpp"

namespace define {

// One line from input, read in blocks of up to 4096 bytes, without its
// newline and with nothing else removed. When the input ends or fails first,
// the bytes read until then. Bytes after the newline are dropped.
std::string ReadTypedWord(ByteSource& input);

}  // namespace define
