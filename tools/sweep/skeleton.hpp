#pragma once

#include <string>
#include <string_view>

namespace define::sweep {

// Appends the skeleton of `text` to `out`: its letters and digits only,
// each precomposed letter as its base letter (combining marks dropped), in
// the lookup's case folding, as UTF-8. A byte that starts no well-formed
// sequence is U+FFFD, which is neither, as the lookup decodes it.
void AppendSkeleton(std::string_view text, std::string& out);

std::string Skeleton(std::string_view text);

}  // namespace define::sweep
