#pragma once

#include <string>
#include <string_view>

namespace define::convert {

// `bytes` (a file's name, or what a file holds) as a message can show it
// on a terminal, in the way of `ls -b`: printable ASCII and well-formed
// UTF-8 as they are, a backslash doubled, the usual control characters as
// \n, \t ..., and every other control character (C0, DEL, C1) and every
// byte that is not UTF-8 as a backslash and three octal digits, so that
// no escape sequence or NUL reaches the terminal.
std::string Quoted(std::string_view bytes);

}  // namespace define::convert
