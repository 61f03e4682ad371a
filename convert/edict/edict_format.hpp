#pragma once

#include <string_view>

#include "edict/edict_entry.hpp"

namespace define::convert {

// A file's first bytes: EDICT's and EDICT2's first line, `　？？？ /` or
// `　？？？ [？？？] /`, in UTF-8 or EUC-JP; CC-CEDICT's, `# CC-CEDICT`.
// Either after a UTF-8 byte order mark.
bool LooksLikeEdict(std::string_view firstBytes) noexcept;
bool LooksLikeCedict(std::string_view firstBytes) noexcept;

// Names as the files are distributed: `edict`, `edict2` (EDICT has no
// extension); `cedict_ts.u8` (CC-CEDICT's is `.u8`). The path's folders
// are not looked at.
bool IsEdictName(std::string_view path) noexcept;
bool IsCedictName(std::string_view path) noexcept;

// CC-CEDICT when the name or the first bytes say so, else EDICT.
EdictDialect DialectOf(std::string_view path, std::string_view firstBytes) noexcept;

}  // namespace define::convert
