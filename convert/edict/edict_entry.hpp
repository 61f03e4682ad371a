#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

// The two kinds of line: EDICT's and EDICT2's `漢字;かんじ [かな] /gloss/`,
// CC-CEDICT's `繁體 简体 [pin1 yin1] /gloss/`.
enum class EdictDialect : unsigned char { kEdict, kCedict };

// One line of a dictionary, its parts pointing into the line. The
// spellings and readings are without their markers (`(P)`, `(iK)`, and a
// reading's `(漢字)` that ties it to some spellings); the glosses are the
// fields between slashes, without the empty ones and EDICT2's entry number
// (`EntL1234567X`).
struct EdictEntry {
  std::vector<std::string_view> spellings;
  std::vector<std::string_view> readings;  // CC-CEDICT: the pinyin, one
  std::vector<std::string_view> glosses;
  bool cutShort = false;  // the last gloss has no closing slash
};

enum class EdictLineKind : unsigned char { kEntry, kBlank, kComment, kMalformed };

// Reads one line, without its line end. A line is malformed when it has no
// slash, nothing before its first one, a `[` with no `]`, or (CC-CEDICT)
// not two spellings.
EdictLineKind ParseEdictLine(std::string_view line, EdictDialect dialect, EdictEntry& entry);

// The headwords of an entry, each once: every spelling and reading; for
// CC-CEDICT both scripts and the pinyin joined (PinyinKeys).
std::vector<std::string> EntryHeadwords(const EdictEntry& entry, EdictDialect dialect);

// Pinyin as one types it: lower case, without spaces or the marks between
// syllables, `u:` as `ü`; with the tone numbers and without them
// (`Zhong1 guo2` gives zhong1guo2 and zhongguo). One key when the two are
// the same, none when nothing is left.
std::vector<std::string> PinyinKeys(std::string_view pinyin);

// The line's text under `headword`: the entry's spellings and readings as
// the file writes them, then its glosses. The spellings are left out when
// the headword is all of them. Glosses are joined by "; ", and a gloss
// that begins a numbered sense (`(n) (2) sum`) comes after the separator.
std::string EntryText(const EdictEntry& entry, EdictDialect dialect, std::string_view headword);

}  // namespace define::convert
