#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

// The forms that one word of a StarDict index names, each to be a
// headword of its own. A homograph number at the end is dropped
// (`JASERAN.1`, `A.2`, `A L'ENVI.1.1` name JASERAN, A, A L'ENVI), and a
// word of several parts between commas names each part: a word in
// capitals whose later part is shorter than its first and begins with a
// letter of it names the first part with its ending so replaced
// (`SINGULIER, IÈRE` names SINGULIER and SINGULIÈRE, `ACTEUR, TRICE`
// ACTEUR and ACTRICE); a part in lower case there is a label and names
// nothing (`ONGUÉAL, m`). Any other part names itself (`fax, telefax`).
std::vector<std::string> WordForms(std::string_view word);

}  // namespace define::convert
