#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

// Whether a name given without a folder is a source in the current
// folder: a file or folder of that name, or a dictd index or StarDict
// .ifo of that name with its extension added.
bool IsHere(const std::string& name);

// Where Debian installs a dictionary of that name, in the order to try:
// ROOT/usr/share/dictd/NAME.index, ROOT/usr/share/dictd/freedict-NAME.index
// and ROOT/usr/share/stardict/dic/NAME.ifo, NAME without the .index or
// .ifo that it ends in (and then only the places of that kind). `root` is
// empty but in tests.
std::vector<std::string> InstalledPlaces(std::string_view name, std::string_view root);

}  // namespace define::convert
