#include "sources.hpp"

#include <algorithm>

#include "dictd_convert.hpp"
#include "line_store.hpp"
#include "stardict_convert.hpp"

namespace define::convert {

namespace {

// A file's name without its folder and its extension.
std::string_view BaseName(std::string_view file, std::string_view extension) {
  if (file.ends_with(extension))
    file.remove_suffix(extension.size());
  const std::size_t slash = file.rfind('/');
  return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

}  // namespace

std::string DefaultLabel(const std::string& path, SourceKind kind) {
  if (kind == SourceKind::kWordNet)
    return "wordnet";
  if (kind == SourceKind::kStarDict)
    return std::string(BaseName(FindStarDictFiles(path).info, ".ifo"));
  const std::string index = FindDictdFiles(path).index;
  std::string_view name = BaseName(index, ".index");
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
