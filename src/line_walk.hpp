#pragma once

// The vector walk over line starts, shared by the SSE2, AVX2 and NEON
// paths. It is compiled once for each, in files built for different
// instruction sets, so everything here has internal linkage: the linker
// must never pick an AVX2 copy for a processor without AVX2.
//
// Every test is a test for zero: a byte b fits a pattern exactly when
// (b | ignore) ^ value is zero, several patterns combine by a byte-wise
// minimum (zero when any fits), and the newline before a line start is
// ORed in the same way (zero only when both are). A window then reduces
// with minima to a single test for a zero byte.

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include "lead_bytes.hpp"

namespace define {
namespace {  // NOLINT(cert-dcl59-cpp,google-build-namespaces): one copy per instruction set

inline bool IsCandidate(std::string_view lines, std::size_t at, const LeadBytes& lead) noexcept {
  return (at == 0 || lines[at - 1] == '\n') && lead.Fits(lines.substr(at));
}

// Where the walk tests the second byte of a line start. kNever: no pattern
// asks for it. kOnHit: only in a group of vectors that holds a line whose
// first byte fits, since most lines of a word's first letter differ in the
// second (apple among the a...). kAlways: in every window, for a first byte
// that a whole script shares (the lead byte of Cyrillic).
enum class SecondByte : unsigned char { kNever, kOnHit, kAlways };

// What a vector test looks at of each line start: the first byte, both
// bytes, or only the low four bits of a first byte below 0x80 (every byte
// from 0x80 up passing), which one table lookup tests for all patterns at
// once, where the vectors have one: enough to pass over a window.
enum class Test : unsigned char { kFirst, kBoth, kRough };

// Zero in the lanes of a vector that begin a line (follow a newline) and
// whose start passes test T of the first P patterns. Vec supplies the
// operations for one vector width.
template <typename Vec, std::size_t P>
struct Misses {
  using V = typename Vec::V;

  explicit Misses(const LeadBytes& lead) noexcept : newline(Vec::Splat('\n')) {
    for (std::size_t i = 0; i < P; ++i) {
      const LeadPattern pattern = lead.pattern(i);
      patterns[i] = {Vec::Splat(pattern.first.ignore), Vec::Splat(pattern.first.value),
                     Vec::Splat(pattern.second.ignore), Vec::Splat(pattern.second.value)};
    }
    if constexpr (Vec::kLookup) {
      std::array<unsigned char, 16> table{};
      table.fill(0xFF);
      for (unsigned byte = 0; byte < 0x80; ++byte) {
        for (std::size_t i = 0; i < P; ++i) {
          if (lead.pattern(i).first.Fits(static_cast<unsigned char>(byte))) {
            table[byte & 0xFU] = 0;
          }
        }
      }
      lowBits = Vec::Table(table);
    }
  }

  template <Test T>
  [[gnu::always_inline]] V At(const char* at) const noexcept {
    const V bytes = Vec::Load(at);
    const V newlines = Vec::Xor(Vec::Load(at - 1), newline);
    if constexpr (T == Test::kRough) {
      return Vec::Or(Vec::Lookup(lowBits, bytes), newlines);
    }
    constexpr bool kSecond = T == Test::kBoth;
    const V next = kSecond ? Vec::Load(at + 1) : bytes;
    V misses = Misfit<kSecond>(0, bytes, next);
    for (std::size_t i = 1; i < P; ++i) {
      misses = Vec::Min(misses, Misfit<kSecond>(i, bytes, next));
    }
    return Vec::Or(misses, newlines);
  }

  template <bool WithSecond>
  [[gnu::always_inline]] V Misfit(std::size_t i, V bytes, V next) const noexcept {
    const Pattern& pattern = patterns[i];
    const V first = Vec::Xor(Vec::Or(bytes, pattern.firstIgnore), pattern.firstValue);
    if (!WithSecond) {
      return first;
    }
    return Vec::Or(first, Vec::Xor(Vec::Or(next, pattern.secondIgnore), pattern.secondValue));
  }

  struct Pattern {
    V firstIgnore;
    V firstValue;
    V secondIgnore;
    V secondValue;
  };
  std::array<Pattern, P> patterns{};
  V newline;
  V lowBits{};
};

// The candidates found so far, in a span that the caller gave.
class Found {
 public:
  explicit Found(std::span<std::size_t> room) noexcept : room_(room) {}

  // False, and nothing kept, when there is no more room.
  bool Add(std::size_t at) noexcept {
    if (count_ == room_.size()) {
      return false;
    }
    room_[count_++] = at;
    return true;
  }

  // The positions of the set bits of `mask`, bit 0 standing for `base`.
  bool AddBits(std::size_t base, std::uint64_t mask) noexcept {
    for (; mask != 0; mask &= mask - 1) {
      if (!Add(base + static_cast<std::size_t>(std::countr_zero(mask)))) {
        return false;
      }
    }
    return true;
  }

  [[nodiscard]] std::size_t count() const noexcept { return count_; }

 private:
  std::span<std::size_t> room_;
  std::size_t count_ = 0;
};

// Byte by byte, from `at` to `end`: for what the vectors leave. False when
// found is full.
inline bool AddBytes(std::string_view lines, std::size_t at, std::size_t end, const LeadBytes& lead,
                     Found& found) noexcept {
  for (; at < end; ++at) {
    if (IsCandidate(lines, at, lead) && !found.Add(at)) {
      return false;
    }
  }
  return true;
}

// The misses of `count` vectors from `at` on, reduced by minimum: a zero
// byte wherever one of them has one.
template <typename Vec, Test T, typename M>
[[gnu::always_inline]] inline typename Vec::V LeastOf(const M& misses, const char* at, std::size_t count) noexcept {
  typename Vec::V least = misses.template At<T>(at);
  for (std::size_t i = 1; i < count; ++i) {
    least = Vec::Min(least, misses.template At<T>(at + i * Vec::kWidth));
  }
  return least;
}

// Adds the candidates of `count` vectors from `at` on, tested whole;
// false when found is full.
template <typename Vec, Test T, typename M>
bool AddVectors(const M& misses, std::string_view lines, std::size_t at, std::size_t count, Found& found) noexcept {
  for (std::size_t i = 0; i < count; ++i, at += Vec::kWidth) {
    if (!found.AddBits(at, Vec::ZeroMask(misses.template At<T>(lines.data() + at)))) {
      return false;
    }
  }
  return true;
}

// The candidates of a group of `count` vectors from `at` on, in which the
// window found a line that may fit; first tested whole by test T when
// Again, for a window that tested less. Out of line, so that the window's
// loop keeps none of its values for it: that would cost a store of each
// on every window.
template <typename Vec, Test T, bool Again, typename M>
[[gnu::noinline]] bool AddGroup(const M& misses, std::string_view lines, std::size_t at, std::size_t count,
                                Found& found) noexcept {
  if (Again && !Vec::AnyZero(LeastOf<Vec, T>(misses, lines.data() + at, count))) {
    return true;
  }
  return AddVectors<Vec, T>(misses, lines, at, count, found);
}

// One walk over a run of lines, from a position on, for P patterns, with
// the second byte tested where S says. Its steps go in order, each false
// once found is full.
//
// The windows take twenty-four vectors at a time, in four groups of six,
// tested together, so that the loop takes one well-predicted branch per
// window and does no work per line. Few windows hold a line that fits: for
// a group that does, the tests are made again, with the second byte when
// the window left it out, and then vector by vector, since keeping them
// from the window's test would cost a store of each on every window. What
// is left after the last window goes a group at a time, then a vector at a
// time, and the last few bytes one by one.
template <typename Vec, std::size_t P, SecondByte S>
class Walker {
 public:
  Walker(std::string_view lines, std::size_t from, const LeadBytes& lead, std::span<std::size_t> room) noexcept
      : misses_(lead), lead_(lead), at_(from), lines_(lines), found_(room) {}

  // How many candidates it wrote.
  std::size_t Run() noexcept {
    if (Begin() && Windows()) {
      Rest();
    }
    return found_.count();
  }

 private:
  using V = typename Vec::V;
  // The windows' test, and the whole test of a line start.
  static constexpr Test kHot = S == SecondByte::kAlways ? Test::kBoth : Vec::kLookup ? Test::kRough : Test::kFirst;
  static constexpr Test kWhole = S == SecondByte::kNever ? Test::kFirst : Test::kBoth;
  static constexpr std::size_t kGroup = 6;
  static constexpr std::size_t kGroupBytes = kGroup * Vec::kWidth;
  static constexpr std::size_t kWindow = 4 * kGroupBytes;

  // Position 0, which has no byte before it, then one vector up to the
  // next address that is a whole number of vectors, so that no load of
  // the bytes themselves straddles two cache lines; its lanes from there
  // on are left to the vectors that follow.
  bool Begin() noexcept {
    if (at_ == 0 && !lines_.empty()) {
      if (IsCandidate(lines_, 0, lead_)) {
        found_.Add(0);
      }
      at_ = 1;
    }
    const auto misalign = reinterpret_cast<std::uintptr_t>(lines_.data() + at_) % Vec::kWidth;
    if (at_ + Vec::kWidth >= lines_.size() || misalign == 0) {
      return true;
    }
    const std::size_t ahead = Vec::kWidth - misalign;
    const std::uint64_t mask = Vec::ZeroMask(misses_.template At<kWhole>(lines_.data() + at_));
    if (!found_.AddBits(at_, mask & ((std::uint64_t{1} << ahead) - 1))) {
      return false;
    }
    at_ += ahead;
    return true;
  }

  // Invariant: found holds every candidate before at. A vector reads one
  // byte before and one after itself.
  bool Windows() noexcept {
    std::size_t at = at_;  // a local, which no store to found can change
    for (; at + kWindow < lines_.size(); at += kWindow) {
      const char* window = lines_.data() + at;
      const V a = LeastOf<Vec, kHot>(misses_, window, kGroup);
      const V b = LeastOf<Vec, kHot>(misses_, window + kGroupBytes, kGroup);
      const V c = LeastOf<Vec, kHot>(misses_, window + 2 * kGroupBytes, kGroup);
      const V d = LeastOf<Vec, kHot>(misses_, window + 3 * kGroupBytes, kGroup);
      if (!Vec::AnyZero(Vec::Min(Vec::Min(a, b), Vec::Min(c, d)))) [[likely]] {
        continue;
      }
      if (!AddFlagged(at, kGroup, a) || !AddFlagged(at + kGroupBytes, kGroup, b) ||
          !AddFlagged(at + 2 * kGroupBytes, kGroup, c) || !AddFlagged(at + 3 * kGroupBytes, kGroup, d)) {
        return false;
      }
    }
    at_ = at;
    return true;
  }

  void Rest() noexcept {
    for (; at_ + kGroupBytes < lines_.size(); at_ += kGroupBytes) {
      if (!AddFlagged(at_, kGroup, LeastOf<Vec, kHot>(misses_, lines_.data() + at_, kGroup))) {
        return;
      }
    }
    for (; at_ + Vec::kWidth < lines_.size(); at_ += Vec::kWidth) {
      if (!AddFlagged(at_, 1, misses_.template At<kHot>(lines_.data() + at_))) {
        return;
      }
    }
    AddBytes(lines_, at_, lines_.size(), lead_, found_);
  }

  // The candidates of `count` vectors from `at` on, whose window test gave
  // `least`.
  bool AddFlagged(std::size_t at, std::size_t count, V least) noexcept {
    return !Vec::AnyZero(least) || AddGroup<Vec, kWhole, kHot != kWhole>(misses_, lines_, at, count, found_);
  }

  // The vectors first, which are aligned to their width, so that no
  // padding is needed after them.
  const Misses<Vec, P> misses_;
  const LeadBytes& lead_;
  std::size_t at_;
  std::string_view lines_;
  Found found_;
};

// The walk for the number of patterns that the word needs.
template <typename Vec, SecondByte S>
std::size_t WalkByCount(std::string_view lines, std::size_t from, const LeadBytes& lead,
                        std::span<std::size_t> found) noexcept {
  switch (lead.patternCount()) {
    case 1:
      return Walker<Vec, 1, S>(lines, from, lead, found).Run();
    case 2:
      return Walker<Vec, 2, S>(lines, from, lead, found).Run();
    case 3:
      return Walker<Vec, 3, S>(lines, from, lead, found).Run();
    default:
      return Walker<Vec, 4, S>(lines, from, lead, found).Run();
  }
}

// Whether any pattern asks for a second byte at all.
inline bool AnySecond(const LeadBytes& lead) noexcept {
  for (std::size_t i = 0; i < lead.patternCount(); ++i) {
    if (lead.pattern(i).second.ignore != 0xFF) {
      return true;
    }
  }
  return false;
}

// The walk for the word: where vectors test the second byte, and how many
// patterns.
template <typename Vec>
std::size_t WalkFor(std::string_view lines, std::size_t from, const LeadBytes& lead,
                    std::span<std::size_t> found) noexcept {
  if (!AnySecond(lead)) {
    return WalkByCount<Vec, SecondByte::kNever>(lines, from, lead, found);
  }
  return lead.secondMatters() ? WalkByCount<Vec, SecondByte::kAlways>(lines, from, lead, found)
                              : WalkByCount<Vec, SecondByte::kOnHit>(lines, from, lead, found);
}

}  // namespace
}  // namespace define
