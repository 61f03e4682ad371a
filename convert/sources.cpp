/*
 * Gives sources the labels that tell their lines apart, and refuses labels that could not be used.
 * Default labels are cleaned by replacing bad characters, whereas a label the user gives is kept
 * as typed. Both then pass through the same checks, since cleaning does not shorten a name or make
 * it unique.
 */
#include "sources.hpp"

#include <algorithm>

#include "formats.hpp"
#include "line_store.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

bool IsBadByte(char c) noexcept {
  // Where char is signed, bytes from 0x80 up are negative and would pass the test against ' ', so
  // every non-ASCII letter would count as bad without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7F || c == '[' || c == ']';
}

// A C1 control character, U+0080 to U+009F, in UTF-8.
bool IsC1At(std::string_view text, std::size_t at) noexcept {
  // In valid UTF-8, 0xC2 occurs only as a lead byte, so this cannot match in the middle of another
  // character.
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

bool HasBadCharacter(std::string_view label) noexcept {
  for (std::size_t at = 0; at < label.size(); ++at) {
    if (IsBadByte(label[at]) || IsC1At(label, at))
      return true;
  }
  return false;
}

// A name from a file's name as a label can hold it.
std::string Repaired(std::string_view name) {
  std::string repaired;
  AppendRepairedUtf8(name, repaired);
  std::string out;
  for (std::size_t at = 0; at < repaired.size(); ++at) {
    if (IsC1At(repaired, at)) {
      out.push_back('_');
      // Skips the second byte, so the two bytes of a C1 control become one '_'; "a b[1]" becomes
      // "a_b_1_".
      ++at;
    } else {
      out.push_back(IsBadByte(repaired[at]) ? '_' : repaired[at]);
    }
  }
  return out;
}

}  // namespace

std::string DefaultLabel(const Source& source) {
  return Repaired(source.format->defaultLabel(source.path));
}

std::optional<std::string> LabelProblem(std::string_view label) {
  if (label.empty())
    return "an empty label";
  if (label.size() > kLongestLabel)
    return "a label longer than " + std::to_string(kLongestLabel) + " bytes: " + std::string(label);
  // Comes before the character check, because IsC1At relies on well-formed UTF-8.
  if (!IsValidUtf8(label))
    return "a label that is not valid UTF-8: " + std::string(label);
  if (HasBadCharacter(label))
    return "a label with white space, a bracket or a control character: " + std::string(label);
  return std::nullopt;
}

std::optional<std::string> AssignLabels(const std::vector<std::string>& given, std::vector<Source>& sources) {
  const bool labelled = sources.size() > 1 || !given.empty();
  for (Source& source : sources)
    source.label = labelled ? DefaultLabel(source) : std::string();
  for (const std::string& pair : given) {
    // The last '=' divides the pair, so a path may hold one but a label may not: "a=b=c" labels
    // the source "a=b" as "c".
    const std::size_t equals = pair.rfind('=');
    if (equals == std::string::npos)
      return "--label takes SOURCE=NAME, not " + pair;
    const std::string_view path = std::string_view(pair).substr(0, equals);
    const auto named = std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.given == path; });
    if (named == sources.end())
      return "--label names no source given: " + std::string(path);
    named->label = pair.substr(equals + 1);
  }
  for (auto source = sources.begin(); source != sources.end(); ++source) {
    // An unlabelled single source has an empty label, which LabelProblem would refuse.
    if (!labelled)
      break;
    if (auto problem = LabelProblem(source->label))
      return problem;
    const auto same = [&](const Source& other) { return other.label == source->label; };
    // Looks only at earlier sources, so a label is not compared with itself.
    if (std::any_of(sources.begin(), source, same))
      return "two sources are labelled " + source->label + "; give one another with --label SOURCE=NAME";
  }
  return std::nullopt;
}

}  // namespace define::convert
