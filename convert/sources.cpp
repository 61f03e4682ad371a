#include "sources.hpp"

#include <algorithm>

#include "dictd_convert.hpp"
#include "line_store.hpp"
#include "stardict_convert.hpp"

namespace define::convert {

std::string DefaultLabel(const std::string& path, SourceKind kind) {
  if (kind == SourceKind::kWordNet)
    return "wordnet";
  if (kind == SourceKind::kStarDict) {
    const StarDictPaths paths = FindStarDictFiles(path);
    std::string_view name = paths.info;
    name.remove_suffix(std::string_view(".ifo").size());
    name.remove_prefix(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    return std::string(name);
  }
  const DictdPaths paths = FindDictdFiles(path);
  std::string_view name = paths.index;
  name.remove_suffix(std::string_view(".index").size());
  name.remove_prefix(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
  if (name.starts_with("freedict-"))
    name.remove_prefix(std::string_view("freedict-").size());
  return std::string(name);
}

std::optional<std::string> LabelProblem(std::string_view label) {
  if (label.empty())
    return "an empty label";
  if (label.size() > kLongestLabel)
    return "a label longer than " + std::to_string(kLongestLabel) + " bytes: " + std::string(label);
  const bool bad = std::any_of(label.begin(), label.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F || c == '[' || c == ']';
  });
  if (bad)
    return "a label with white space, a bracket or a control character: " + std::string(label);
  return std::nullopt;
}

std::optional<std::string> AssignLabels(const std::vector<std::string>& given, std::vector<Source>& sources) {
  const bool labelled = sources.size() > 1 || !given.empty();
  for (Source& source : sources)
    source.label = labelled ? DefaultLabel(source.path, source.kind) : std::string();
  for (const std::string& pair : given) {
    const std::size_t equals = pair.rfind('=');
    if (equals == std::string::npos)
      return "--label takes SOURCE=NAME, not " + pair;
    const std::string_view path = std::string_view(pair).substr(0, equals);
    const auto named = std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.path == path; });
    if (named == sources.end())
      return "--label names no source given: " + std::string(path);
    named->label = pair.substr(equals + 1);
  }
  for (auto source = sources.begin(); source != sources.end(); ++source) {
    if (!labelled)
      break;
    if (auto problem = LabelProblem(source->label))
      return problem;
    const auto same = [&](const Source& other) { return other.label == source->label; };
    if (std::any_of(sources.begin(), source, same))
      return "two sources are labelled " + source->label + "; give one another with --label SOURCE=NAME";
  }
  return std::nullopt;
}

}  // namespace define::convert
