// FreeDict's TEI sources against Debian's dictd builds of the same
// dictionaries: the TEI conversion must have the headwords that the dictd
// conversion has, compared as the lookup compares them. Skipped where the
// Debian package is not installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>

#include "case_fold.hpp"
#include "compare.hpp"
#include "formats.hpp"
#include "line_store.hpp"
#include "read_file.hpp"

namespace define::convert {
namespace {

// The share of the dictd conversion's headwords that the TEI conversion
// must have: the two are built from different versions of the source, and
// the dictd build adds forms of its own.
constexpr double kLeastShare = 0.80;

// A line's headword, each character case-folded.
std::u32string FoldedHeadword(std::string_view line) {
  std::string_view headword = line.substr(0, line.find(' '));
  std::u32string folded;
  while (!headword.empty()) {
    const DecodedChar decoded = DecodeChar(headword);
    folded.push_back(SimpleFold(decoded.code));
    headword.remove_prefix(decoded.length);
  }
  return folded;
}

struct U32Hash {
  std::size_t operator()(const std::u32string& text) const noexcept { return std::hash<std::u32string>{}(text); }
};
using Headwords = std::unordered_set<std::u32string, U32Hash>;

// The headwords of a source's lines, but those of its information
// entries.
Headwords ConvertFreeDict(std::string_view format, const std::string& path) {
  LineStore store;
  SourceResult result;
  const auto failure = FormatNamed(format)->make(path, store, result);
  EXPECT_FALSE(failure) << path << ": " << (failure ? failure->failure.what : "");
  Headwords headwords;
  for (const std::string_view line : store.Lines()) {
    if (!line.starts_with("00-database-"))
      headwords.insert(FoldedHeadword(line));
  }
  return headwords;
}

class TeiFreeDictTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TeiFreeDictTest, HasTheHeadwordsOfTheDictdBuild) {
  const std::string name = GetParam();
  const std::string index = "/usr/share/dictd/freedict-" + name + ".index";
  if (!PathExists(index))
    GTEST_SKIP() << index << " is not installed (Debian's dict-freedict-" << name << ")";
  const Headwords dictd = ConvertFreeDict("dictd", index);
  const Headwords tei = ConvertFreeDict("tei", std::string(DEFINE_TEI_DATA) + "/" + name + ".tei.gz");
  ASSERT_FALSE(dictd.empty());
  std::size_t found = 0;
  for (const std::u32string& headword : dictd)
    found += tei.contains(headword) ? 1U : 0U;
  const double share = static_cast<double>(found) / static_cast<double>(dictd.size());
  std::printf("freedict-%s: %zu of the dictd build's %zu headwords (%.1f%%) are headwords of the TEI source's %zu\n",
              name.c_str(), found, dictd.size(), share * 100, tei.size());
  EXPECT_GE(share, kLeastShare) << found << " of " << dictd.size();
}

INSTANTIATE_TEST_SUITE_P(FreeDict, TeiFreeDictTest, ::testing::Values("lat-deu", "kha-deu", "eng-lat"));

}  // namespace
}  // namespace define::convert
