/*
 * Turns a bare dictionary name into the file names to look for, in the current folder or under the
 * system's folders.
 */
#include "installed_sources.hpp"

#include "read_file.hpp"

namespace define::convert {

bool IsHere(const std::string& name) {
  return PathExists(name) || PathExists(name + ".index") || PathExists(name + ".ifo");
}

std::vector<std::string> InstalledPlaces(std::string_view name, std::string_view root) {
  const bool index = name.ends_with(".index");
  const bool ifo = name.ends_with(".ifo");
  // Both flags are set before any trimming, so only one ending goes: "x.ifo.index" becomes "x.ifo"
  // and counts as an index.
  if (index)
    name.remove_suffix(std::string_view(".index").size());
  if (ifo)
    name.remove_suffix(std::string_view(".ifo").size());
  const std::string dictd = std::string(root) + "/usr/share/dictd/";
  std::vector<std::string> places;
  if (!ifo) {
    places.push_back(dictd + std::string(name) + ".index");
    places.push_back(dictd + "freedict-" + std::string(name) + ".index");
  }
  if (!index)
    places.push_back(std::string(root) + "/usr/share/stardict/dic/" + std::string(name) + ".ifo");
  return places;
}

}  // namespace define::convert
