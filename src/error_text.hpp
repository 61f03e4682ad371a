#pragma once

#include <string>

namespace define {

// The system's description of error number err, its first letter in lower
// case unless it begins an abbreviation in capitals; "errno N" when the
// system has none for it.
std::string DescribeError(int err);

// The same through strerror_r alone, the route of C libraries without
// strerrordesc_np; where both exist they must agree.
std::string DescribeErrorPortably(int err);

}  // namespace define
