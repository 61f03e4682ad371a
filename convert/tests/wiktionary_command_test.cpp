// Wiktionary's JSON lines given to the command: known by their names or
// their first line, plain or compressed, their lines looked up with the
// lookup itself.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <string_view>

#include "command.hpp"
#include "files.hpp"

namespace define::convert {
namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;
using testing::Read;
using testing::WithoutInformation;

// Four lines, one for each outcome: a full word, an object without senses, a line cut off in the
// middle of its JSON, and another word after it, which shows that reading goes on. In the first
// line "word" comes after other keys, so neither recognition nor conversion may depend on their
// order.
constexpr std::string_view kWords =
    R"({"pos": "noun", "forms": [{"form": "dogs", "tags": ["plural"]}, {"form": "dawg", "tags": ["alternative"]}],)"
    R"( "sounds": [{"ipa": "/dɒɡ/"}], "word": "dog", "senses": [{"glosses": ["A mammal."], "tags": ["countable"],)"
    R"( "examples": [{"text": "The dog barked."}]}, {"glosses": ["A mammal.", "A male dog."]}]})"
    "\n"
    R"({"word": "nothing", "pos": "noun"})"
    "\n"
    R"({"word": "cut short", "senses": [)"
    "\n"
    R"({"word": "cat", "pos": "verb", "senses": [{"glosses": ["To vomit."], "raw_tags": ["slang"]}]})"
    "\n";

// The alternative form dawg gets all the lines of dog, one for the pronunciation and one for each
// sense, while the plural dogs gets none. That makes 3 + 3 lines and 1 for cat. Nested glosses are
// joined by " > ", and an example follows " | ".
constexpr std::string_view kConverted =
    "cat (verb) [slang] To vomit.\n"
    "dawg (IPA) /dɒɡ/\n"
    "dawg (noun) [countable] A mammal. | The dog barked.\n"
    "dawg (noun) A mammal. > A male dog.\n"
    "dog (IPA) /dɒɡ/\n"
    "dog (noun) [countable] A mammal. | The dog barked.\n"
    "dog (noun) A mammal. > A male dog.\n";

// One gzip member of `text`.
std::string Gzip(std::string_view text) {
  // Zeroed because deflateInit2 reads the allocator fields; null there selects zlib's own
  // allocation.
  z_stream stream{};
  // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer in place of
  // its own.
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The bound depends on the settings above, so it is asked for after the initialisation. With
  // that much room, the one deflate call with Z_FINISH can write everything.
  std::string out(deflateBound(&stream, text.size()) + 64, '\0');
  // next_in is not const in zlib's default interface, but deflate only reads from it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // avail_out now holds the bytes left unused, and cutting them off leaves just the gzip data.
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  return out;
}

TEST(WiktionaryCommandTest, ConvertsAFileKnownByNameCompressedOrByFirstLine) {
  const TempDir dir;
  dir.Write("en.jsonl", kWords);
  dir.Write("en.jsonl.gz", Gzip(kWords));
  dir.Write("words", kWords);
  for (const char* name : {"en.jsonl", "en.jsonl.gz", "words"}) {
    const Result result = Command(dir).Args({"-o", "out.txt", name}).Run();
    ASSERT_TRUE(result.ExitedZero()) << name << ": " << result.err;
    // A single source has no label on its lines, so all three ways of giving the file must produce
    // the same text.
    EXPECT_EQ(Read(dir.path() / "out.txt"), "00-database-short Wiktionary\n" + std::string(kConverted)) << name;
    // The counts are of the source's objects, not of output lines: dog and cat are 2 words with 2
    // + 1 senses, and dawg adds nothing.
    EXPECT_NE(result.err.find("(2 words, 3 senses, "), std::string::npos) << result.err;
    // The object left out is "nothing", which has no gloss; the line that is no JSON is "cut
    // short", the third.
    EXPECT_NE(result.err.find("1 objects without a word or a gloss left out, 1 lines that are no JSON object left "
                              "out, the first line 3)"),
              std::string::npos)
        << result.err;
  }
  // With another source, every line names its own, by the file's name
  // without its endings.
  const Result result = Command(dir).Args({"-o", "out.txt", "en.jsonl.gz", "words"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_NE(Read(dir.path() / "out.txt").find("cat [en] (verb) [slang] To vomit.\ncat [words] (verb)"),
            std::string::npos);
}

TEST(WiktionaryCommandTest, TheConvertedLinesAreLookedUp) {
  const TempDir dir;
  dir.Write("en.jsonl", kWords);
  // The lookup below is given the word alone and not this file, so the output's name is part of
  // the setup.
  ASSERT_TRUE(Command(dir).Args({"-o", "dictionary.txt", "en.jsonl"}).Run().ExitedZero());
  // dawg is only an alternative form in the source. Finding the gloss and the pronunciation under
  // it shows that its lines stand on their own, without a step through dog.
  const Result result = Command(dir).Binary(DEFINE_LOOKUP_BINARY).Args({"dawg"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_NE(result.out.find("A mammal. > A male dog."), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("/dɒɡ/"), std::string::npos) << result.out;
}

TEST(WiktionaryCommandTest, AFileOfObjectsWithoutAWordOnTheFirstLineNeedsItsFormat) {
  const TempDir dir;
  // The first line is a valid object but has no word, so it does not identify the file, although
  // the lines after it would.
  const std::string text = std::string(R"({"pos": "noun"})") + "\n" + std::string(kWords);
  dir.Write("words", text);
  const Result refused = Command(dir).Args({"-o", "out.txt", "words"}).Run();
  EXPECT_FALSE(refused.ExitedZero());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
  const Result result = Command(dir).Args({"-o", "out.txt", "--format", "wiktionary", "words"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  // Once the format is given, the added object is merely left out and the result is that of kWords
  // alone.
  EXPECT_EQ(WithoutInformation(Read(dir.path() / "out.txt")), kConverted);
}

TEST(WiktionaryCommandTest, ALineLongerThanEightMebibytesIsLeftOutAndTheRestConverted) {
  const TempDir dir;
  std::string text = R"({"word": "huge", "senses": [{"glosses": [")";
  // The gloss alone is one byte over 8 MiB, so the line exceeds the limit whatever surrounds it.
  // It is complete JSON with a word and a gloss, so its length is the only reason to leave it out.
  text.append((std::size_t{8} << 20) + 1, 'x');
  text.append("\"]}]}\n").append(kWords);
  dir.Write("en.jsonl", text);
  const Result result = Command(dir).Args({"-o", "out.txt", "en.jsonl"}).Run();
  ASSERT_TRUE(result.ExitedZero()) << result.err;
  EXPECT_EQ(WithoutInformation(Read(dir.path() / "out.txt")), kConverted);
  EXPECT_NE(result.err.find("1 lines longer than 8 MiB left out, the first line 1)"), std::string::npos) << result.err;
}

TEST(WiktionaryCommandTest, AFileNamedAsAnotherFormatsIsThatFormatsWhateverItBeginsWith) {
  const TempDir dir;
  // The content would be recognised as Wiktionary's by its first line, but each of these names
  // belongs to another format.
  for (const char* name : {"words.dsl", "edict", "words.u8"}) {
    dir.Write(name, kWords);
    // The exit status is not checked. What matters is that the messages mention neither Wiktionary
    // nor a file that is both of two formats.
    const Result result = Command(dir).Args({"-o", "out.txt", name}).Run();
    EXPECT_EQ(result.err.find("Wiktionary"), std::string::npos) << name << ": " << result.err;
    EXPECT_EQ(result.err.find(" is both "), std::string::npos) << name << ": " << result.err;
  }
}

TEST(WiktionaryCommandTest, AFileWithNoObjectFailsNamingTheFile) {
  const TempDir dir;
  // The name settles the format, so the failure comes from reading: the only line breaks off
  // inside a string, and no object is left to convert.
  dir.Write("en.jsonl", "{\"word\": \"cut\n");
  const Result result = Command(dir).Args({"-o", "out.txt", "en.jsonl"}).Run();
  EXPECT_FALSE(result.ExitedZero());
  EXPECT_NE(result.err.find("en.jsonl: no line is a JSON object (line 1)"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
}

}  // namespace
}  // namespace define::convert
