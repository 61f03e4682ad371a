#pragma once

#include <string>
#include <string_view>

#include "byte_source.hpp"
#include "lead_bytes.hpp"
#include "line_starts.hpp"
#include "output.hpp"

namespace define {

// Print the lines of `lines` (a run from the line reader) whose headword
// matches userword; true when one did. The first examines every line; the
// second, which the lookup uses, only those whose start can begin a match,
// found along `path`, and must print the same.
bool ExamineEveryLine(std::string_view lines, std::string_view userword, LineSink& out) noexcept;
bool ExamineCandidateLines(std::string_view lines, std::string_view userword, const LeadBytes& lead, StartPath path,
                           LineSink& out) noexcept;

// The line that reports the failure with error number err on reading
// dictionary.txt: the system's description, first letter in lower case.
std::string ReadFailureLine(int err);

// Prints every line of file whose headword (the bytes before its first
// space) matches userword, then "No definition found" when none did, then
// the failure that ended the reading, if one did.
void ScanLines(std::string_view userword, ByteSource& file, LineSink& out);

// The whole lookup: opens dictionary.txt in the working directory, scans it
// and closes it, reporting a file that cannot be opened.
void LookUp(std::string_view userword, LineSink& out);

}  // namespace define
