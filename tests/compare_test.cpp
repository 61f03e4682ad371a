/*
 * Checks CompareStrings, DecodeChar and SimpleFold against hand-written cases, in sweeps over code
 * points and fold classes, and against a plain reference on random texts. ClassesOfData groups
 * kFoldPairs by fold target, and both the neighbour test and TextMaker take their characters from
 * those groups. An error in the pairs would thus change what these tests expect as well, so the
 * counts of pairs and classes are pinned by a test of their own. CompareStrings is tried with its
 * arguments in both orders throughout.
 */
#include "compare.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "case_data.hpp"
#include "case_fold.hpp"
#include "test_text.hpp"

namespace define {
namespace {

using testing::IsScalar;
using testing::ReferenceCompare;
using testing::ReferenceDecode;
using testing::Utf8;

// Joins the UTF-8 forms of the given code points, so that a case can name characters by number
// instead of by their bytes.
std::string U(std::initializer_list<char32_t> chars) {
  std::string out;
  for (const char32_t c : chars) {
    out += Utf8(c);
  }
  return out;
}

struct CompareCase {
  std::string a;
  std::string b;
  bool match;
};

TEST(CompareStrings, CasesInBothOrders) {
  // Folding maps one character to one character, so U+00DF matches U+1E9E but not "ss". Each byte
  // of a broken sequence counts as one U+FFFD, and all U+FFFD are equal: E2 82 41 reads as two of
  // them and 'A', so it matches FF FF 41 but not FF 41. Likewise a lone E9 matches a lone C9, yet
  // not C3 A9, which is a whole character. "@" and "`" differ by bit 0x20 just as letters do, but
  // are not a case pair.
  const std::vector<CompareCase> cases = {
      {"HELLO", "hello", true},
      {"HeLLo", "hELLO", true},
      {"K", "k", true},
      {"K", U({0x212A}), true},
      {"k", U({0x212A}), true},
      {"S", "s", true},
      {"S", U({0x17F}), true},
      {"s", U({0x17F}), true},
      {U({0xDF}), U({0x1E9E}), true},
      {U({0xDF}), "ss", false},
      {U({0xDF}), "SS", false},
      {U({0x1E9E}), "ss", false},
      {U({0x3A3}), U({0x3C3}), true},
      {U({0x3A3}), U({0x3C2}), true},
      {U({0x3C3}), U({0x3C2}), true},
      {U({0x130}), "I", false},
      {U({0x130}), "i", false},
      {U({0x130}), U({0x131}), false},
      {U({0x131}), "I", false},
      {U({0x131}), "i", false},
      {"I", "i", true},
      {U({0x1C4}), U({0x1C5}), true},
      {U({0x1C4}), U({0x1C6}), true},
      {U({0x1C5}), U({0x1C6}), true},
      {U({0xB5}), U({0x3BC}), true},
      {U({0xB5}), U({0x39C}), true},
      {U({0x345}), U({0x399}), true},
      {U({0x345}), U({0x3B9}), true},
      {U({0x345}), U({0x1FBE}), true},
      {U({0x345}), "I", false},
      {U({0x345}), "i", false},
      {U({0x1E9B}), U({0x1E60}), true},
      {U({0x1E9B}), U({0x1E61}), true},
      {U({0x1E9B}), "s", false},
      {U({0x1E9B}), U({0x17F}), false},
      {U({0x1F88}), U({0x1F80}), true},
      {U({0xFB00}), "ff", false},
      {U({0x149}), U({0x2BC, 'n'}), false},
      {U({0xE9}), U({'e', 0x301}), false},
      {U({0xC9}), U({0xE9}), true},
      {U({0xA7C7}), U({0xA7C8}), true},
      {U({0xA7C0}), U({0xA7C1}), false},
      {U({0x2C2F}), U({0x2C5F}), false},
      {"", "", true},
      {"", "a", false},
      {"", std::string(1, '\0'), false},
      {"abc", "ab", false},
      {"\xFF", "\xFE", true},
      {"\xFF", U({0xFFFD}), true},
      {"\xFE", U({0xFFFD}), true},
      {"caf\xE9", "caf\xC9", true},
      {"caf\xE9", "CAF\xC9", true},
      {"caf\xE9", "caf\xC3\xA9", false},
      {"\xE2\x82\x41", "\xFF\xFF\x41", true},
      {"\xE2\x82\x41", "\xE2\x82\x61", true},
      {"\xE2\x82\x41", "\xFF\x41", false},
      {"\xC0\xAF", "/", false},
      {"\xC0\xAF", "\xFF\xFF", true},
      {"\xED\xA0\x80", "\xFF\xFF\xFF", true},
      {"\xED\xA0\x80", "\xFF\xFF", false},
      {"\xF4\x90\x80\x80", "\xFF\xFF\xFF\xFF", true},
      {"\xF4\x90\x80\x80", "\xFF\xFF\xFF", false},
      {std::string(1, '\0'), std::string(1, '\0'), true},
      {std::string(1, '\0'), " ", false},
      {std::string(1, '\0'), "@", false},
      {"@", "`", false},
      {"[", "{", false},
      {"apple", "APPLE", true},
      {"apple", "apples", false},
      {"ice cream", "ICE CREAM", true},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(CompareStrings(c.a, c.b), c.match) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(CompareStrings(c.b, c.a), c.match) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

// Sequences that the end of the text cuts short, and bytes that start none:
// each byte is one U+FFFD, and decoding resumes at the next byte.
TEST(DecodeChar, BrokenSequencesAreOneByteEach) {
  const std::vector<std::string> broken = {
      "\x80",
      "\xBF",
      "\xC0\x80",
      "\xC1\xBF",
      "\xC2",
      "\xE0\xA0",
      "\xE0\x9F\x80",
      "\xE1\x80",
      "\xED\xA0\x80",
      "\xEF\xBF",
      "\xF0\x90\x80",
      "\xF0\x8F\x80\x80",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xE2\x82\x41",
  };
  for (const std::string& text : broken) {
    // Only the first character is decoded: F4 90 80 80 must give length 1, not 4, and E2 82 41
    // must not swallow the 'A'.
    const DecodedChar got = DecodeChar(text);
    EXPECT_EQ(got.code, kReplacementChar) << ::testing::PrintToString(text);
    EXPECT_EQ(got.length, 1U) << ::testing::PrintToString(text);
  }
  // The accepted side of the limits above: E0 A0 80 is the lowest three-byte form where E0 9F 80
  // is overlong, ED 9F BF is the last before the surrogates, and F4 8F BF BF is the highest code
  // point.
  EXPECT_EQ(DecodeChar("\xC2\x80").length, 2U);
  EXPECT_EQ(DecodeChar("\xE0\xA0\x80").code, 0x800U);
  EXPECT_EQ(DecodeChar("\xED\x9F\xBF").code, 0xD7FFU);
  EXPECT_EQ(DecodeChar("\xF0\x90\x80\x80").code, 0x10000U);
  EXPECT_EQ(DecodeChar("\xF4\x8F\xBF\xBF").code, 0x10FFFFU);
}

TEST(DecodeChar, EveryScalarValueRoundTrips) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!IsScalar(c)) {
      continue;
    }
    const std::string text = Utf8(c);
    const DecodedChar got = DecodeChar(text);
    ASSERT_EQ(got.code, c);
    ASSERT_EQ(got.length, text.size());
    // Every proper prefix must be refused one byte at a time, so E2 82 cut from E2 82 AC has
    // length 1, not 2. A one-byte character has no such prefix and skips the loop.
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
      const DecodedChar prefix = DecodeChar(std::string_view(text).substr(0, cut));
      ASSERT_EQ(prefix.code, kReplacementChar);
      ASSERT_EQ(prefix.length, 1U);
    }
  }
}

std::map<char32_t, std::set<char32_t>> ClassesOfData() {
  std::map<char32_t, std::set<char32_t>> classes;
  for (const FoldPair& pair : kFoldPairs) {
    // The target never needs a pair of its own to be a member, so it is added here; the set
    // absorbs the repeats when several pairs share a target.
    classes[pair.to].insert(pair.to);
    classes[pair.to].insert(pair.from);
  }
  return classes;
}

TEST(CaseData, HasTheFiguresOfUnicode13) {
  const auto classes = ClassesOfData();
  std::map<std::size_t, int> sizes;
  for (const auto& [fold, members] : classes) {
    ++sizes[members.size()];
  }
  // The three figures bear each other out: a class of n members takes n - 1 pairs, so 1357 + 24 *
  // 2 + 3 * 3 = 1414 pairs, and 1357 + 24 + 3 = 1384 classes.
  EXPECT_EQ(kFoldPairs.size(), 1414U);
  EXPECT_EQ(classes.size(), 1384U);
  EXPECT_EQ(sizes, (std::map<std::size_t, int>{{2, 1357}, {3, 24}, {4, 3}}));
}

// The page table against the plain list of entries, for every code point.
TEST(CaseData, TableAgreesWithEntries) {
  // Starts as the identity, so a code point without a pair, surrogates included, must fold to
  // itself.
  std::vector<char32_t> expected(0x110000);
  for (char32_t c = 0; c < expected.size(); ++c) {
    expected[c] = c;
  }
  for (const FoldPair& pair : kFoldPairs) {
    expected[pair.from] = pair.to;
  }
  for (char32_t c = 0; c < expected.size(); ++c) {
    ASSERT_EQ(SimpleFold(c), expected[c]) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(CompareStrings, EveryClassMatchesWithinAndNotWithItsNeighbours) {
  for (const auto& [fold, members] : ClassesOfData()) {
    for (const char32_t a : members) {
      for (const char32_t b : members) {
        ASSERT_TRUE(CompareStrings(Utf8(a), Utf8(b)))
            << std::hex << static_cast<unsigned>(a) << ' ' << static_cast<unsigned>(b);
      }
      // A neighbour may belong to the same class, as U+01C5 does beside U+01C4, and is then left
      // out, since it ought to match.
      for (const char32_t near : {a - 1, a + 1}) {
        if (IsScalar(near) && members.count(near) == 0) {
          ASSERT_FALSE(CompareStrings(Utf8(a), Utf8(near))) << std::hex << static_cast<unsigned>(a);
          ASSERT_FALSE(CompareStrings(Utf8(near), Utf8(a))) << std::hex << static_cast<unsigned>(a);
        }
      }
    }
  }
}

// Random texts built from class members, their neighbours, ASCII and broken
// or cut sequences, so that matches are frequent enough to be tested.
class TextMaker {
 public:
  // The seed fixes the sequence of choices, so a failing pair comes up again on the next run with
  // the same standard library.
  explicit TextMaker(unsigned seed) : random_(seed) {
    for (const auto& [fold, members] : ClassesOfData()) {
      for (const char32_t c : members) {
        // The class is appended only after this loop, so the current size is the index it will
        // get.
        classOf_[c] = classes_.size();
      }
      classes_.emplace_back(members.begin(), members.end());
    }
  }

  std::pair<std::string, std::string> Pair() {
    std::string a;
    std::string b;
    const int count = Below(6);
    for (int i = 0; i < count; ++i) {
      const std::string piece = Piece();
      a += piece;
      // Three times in four b gets a partner of a's piece, which keeps matches frequent; otherwise
      // it gets an unrelated piece. With a count of 0 both texts are empty and match.
      b += Below(4) == 0 ? Piece() : Partner(piece);
    }
    return {a, b};
  }

 private:
  // Uniform from 0 to n - 1; n must be at least 1, or the distribution's range is invalid.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string Piece() {
    switch (Below(5)) {
      case 0:
        return std::string(1, static_cast<char>(Below(128)));
      case 1:
        return std::string(1, static_cast<char>(0x80 + Below(128)));
      case 2: {
        const std::string whole = Utf8(Member());
        // Keeps 1 to all of the bytes, so the piece is never empty and is sometimes still whole.
        return whole.substr(0, 1 + static_cast<std::size_t>(Below(static_cast<int>(whole.size()))));
      }
      default:
        return Utf8(Member());
    }
  }

  char32_t Member() {
    const auto& members = classes_[static_cast<std::size_t>(Below(static_cast<int>(classes_.size())))];
    const char32_t c = members[static_cast<std::size_t>(Below(static_cast<int>(members.size())))];
    // Steps to c - 1, c or c + 1. The result may lie outside every class, which tests characters
    // just beside those that fold; if it is no scalar value, c itself is used.
    const char32_t near = c + static_cast<char32_t>(Below(3)) - 1;
    return IsScalar(near) ? near : c;
  }

  // Another member of the class of the piece's first character, if any.
  std::string Partner(const std::string& piece) {
    const std::vector<char32_t> chars = ReferenceDecode(piece);
    // A sequence cut to two or three bytes decodes to as many U+FFFD, so it has no single class to
    // pick from and is repeated as it is.
    if (chars.size() != 1) {
      return piece;
    }
    const auto found = classOf_.find(chars[0]);
    if (found == classOf_.end()) {
      return piece;
    }
    const auto& members = classes_[found->second];
    // The pick may be the piece's own character, so partners are sometimes identical.
    return Utf8(members[static_cast<std::size_t>(Below(static_cast<int>(members.size())))]);
  }

  std::mt19937 random_;
  std::vector<std::vector<char32_t>> classes_;
  // Maps a character to the index of its class in classes_.
  std::map<char32_t, std::size_t> classOf_;
};

TEST(CompareStrings, AgreesWithPlainReferenceOnRandomTexts) {
  TextMaker maker(20261220);
  int matches = 0;
  for (int i = 0; i < 200000; ++i) {
    const auto [a, b] = maker.Pair();
    // The reference judges the joined texts, not the pieces, because joining can make new
    // characters: a cut C3 followed by a stray A9 reads as U+00E9.
    const bool expected = ReferenceCompare(a, b);
    ASSERT_EQ(CompareStrings(a, b), expected) << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
    ASSERT_EQ(CompareStrings(b, a), expected);
    matches += expected ? 1 : 0;
  }
  EXPECT_GT(matches, 20000);  // the generator must produce matches, not only misses
}

}  // namespace
}  // namespace define
