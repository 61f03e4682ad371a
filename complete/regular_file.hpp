#pragma once

namespace define {

// Opens path for reading if it is a regular file, or a link to one, and
// gives its descriptor; -1 for anything else. A FIFO, a device or a folder
// is refused at once: the open does not wait for a FIFO's writer, and
// nothing is read from what is not a file of fixed length.
int OpenRegularFile(const char* path) noexcept;

}  // namespace define
