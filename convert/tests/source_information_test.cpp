// The information entries of the sources that have no dictd index.

#include "source_information.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_store.hpp"
#include "stardict_ifo.hpp"

namespace define::convert {
namespace {

// Sorts the store in place before reading it, so expected lists must be in headword order:
// 00-database-info before 00-database-short, whichever was added first. The views are copied into
// strings to compare with them.
std::vector<std::string> SortedLines(LineStore& store) {
  store.Sort();
  const std::vector<std::string_view> lines = store.Lines();
  return {lines.begin(), lines.end()};
}

TEST(SourceInformationTest, NamesAStarDictDictionaryAndTellsWhatItsIfoTells) {
  const struct {
    const char* fields;
    // A field the ifo lacks leaves no part behind: with bookname alone there is no info line at
    // all, and without bookname the short line falls back to a fixed name. The lone byte E9 is not
    // valid UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
    std::vector<std::string> lines;
  } cases[] = {
      {"bookname=Tiny &amp; Co\ndescription=Words<br>and more\nauthor=A. N. Author\nwebsite=https://example\n"
       "date=2017.11.17\n",
       {"00-database-info Words | and more | Author: A. N. Author | Website: https://example | Date: 2017.11.17",
        "00-database-short Tiny & Co"}},
      {"bookname=Slovn\xC3\xADk\nauthor=Stardicter\n",
       {"00-database-info Author: Stardicter", "00-database-short Slovn\xC3\xADk"}},
      {"description=caf\xE9\n", {"00-database-info caf\xEF\xBF\xBD", "00-database-short StarDict dictionary"}},
      {"bookname=Bare\n", {"00-database-short Bare"}},
  };
  for (const auto& c : cases) {
    StarDictInfo info;
    // A true result means failure here, and the assertion then ends the test before info is used.
    ASSERT_FALSE(
        ParseIfo(std::string("StarDict's dict ifo file\nversion=2.4.2\nwordcount=1\nidxfilesize=9\n") + c.fields, info))
        << c.fields;
    LineStore store("", 0);
    AddStarDictInformation(info, store);
    EXPECT_EQ(SortedLines(store), c.lines) << c.fields;
  }
}

TEST(SourceInformationTest, NamesWordNetAndGivesItsLicence) {
  LineStore store("wordnet", 0);
  // The blank line becomes the separator, while the single newline inside the paragraph becomes a
  // space.
  AddWordNetInformation("WordNet Release 3.0\n\nThis software and database\nis provided.\n", store);
  EXPECT_EQ(SortedLines(store),
            (std::vector<std::string>{
                "00-database-info [wordnet] WordNet Release 3.0 | This software and database is provided.",
                "00-database-short [wordnet] WordNet 3.0"}));
}

}  // namespace
}  // namespace define::convert
